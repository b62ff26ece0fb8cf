/*
 * Lays out a report template's bands down the scene, one under another. Each band gets a caption
 * strip and a white area, and each object becomes a DesignerItem parented to its band's area.
 * Edits do not change the template here. Moves, resizes and arrow keys emit objectsMoved with the
 * new rectangles, and Delete emits deleteRequested. A press sets the current band, and that band's
 * caption is highlighted the next time setTemplate runs.
 */
#include "DesignerScene.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QPen>
#include <QTimer>

#include <cmath>

namespace {

constexpr qreal CaptionHeight = 5; // millimetres above each band
constexpr qreal Gap = 2;

} // namespace

DesignerScene::DesignerScene(QObject *parent) : QGraphicsScene(parent) {
    setBackgroundBrush(QColor(0xc8, 0xc8, 0xc8));
}

// clear() deletes every item, so m_bands and m_items are emptied too, or they would point at
// deleted items. y grows by the caption, the band's height and the gap. For bands 20 and 30 high:
// caption 0–5, area 5–25, caption 27–32, area 32–62, and y ends at 64.
void DesignerScene::setTemplate(const ReportTemplate &report) {
    clearSelection();
    clear();
    m_bands.clear();
    m_items.clear();
    const qreal width = report.page.contentWidth();
    qreal y = 0;
    for (const ReportBand &band : report.bands()) {
        auto *caption = new QGraphicsRectItem(0, y, width, CaptionHeight);
        // The highlight reflects m_currentBand at the moment of this call. setCurrentBand itself
        // does not repaint the captions.
        caption->setBrush(band.type == m_currentBand ? QColor(0xb4, 0xcd, 0xf0) : QColor(0xe6, 0xe6, 0xe6));
        caption->setPen(Qt::NoPen);
        addItem(caption);
        auto *title = new QGraphicsSimpleTextItem(caption);
        QString text = ReportTemplate::bandCaption(band.type);
        if (!band.dataSet.isEmpty())
            text += QStringLiteral("：") + band.dataSet;
        title->setText(text);
        QFont f = title->font();
        f.setPointSizeF(8);
        title->setFont(f);
        // The caption's font in points would be ~3 mm tall only at a scale of 1 unit = 1 pt.
        const qreal scale = (CaptionHeight - 1) / title->boundingRect().height();
        title->setScale(scale);
        title->setPos(1, y + 0.5);
        y += CaptionHeight;

        // The area is placed at (0, y) with its rectangle at its own origin, so child items use
        // band-relative millimetres, the same as object.rect.
        auto *area = new QGraphicsRectItem(0, 0, width, band.height);
        area->setPos(0, y);
        area->setBrush(Qt::white);
        QPen pen(QColor(0x90, 0x90, 0x90));
        pen.setCosmetic(true);
        area->setPen(pen);
        area->setFlag(QGraphicsItem::ItemClipsChildrenToShape, false);
        addItem(area);
        // The stored rectangle is in scene coordinates, for use by bandAt.
        m_bands.append({band.type, QRectF(0, y, width, band.height), area});
        for (int i = 0; i < band.objects.size(); ++i) {
            auto *item = new DesignerItem({band.type, i}, band.objects[i], area);
            m_items << item;
        }
        y += band.height + Gap;
    }
    // Adds a 5 mm margin on every side of the bands.
    setSceneRect(QRectF(-5, -5, width + 10, y + 10));
}

// Results come out in m_items order, which is band order and then object index.
QList<ObjectRef> DesignerScene::selectedObjects() const {
    QList<ObjectRef> refs;
    for (DesignerItem *item : m_items)
        if (item->isSelected())
            refs << item->ref();
    return refs;
}

// The band of the first ref becomes current. An empty list only clears the selection.
void DesignerScene::selectObjects(const QList<ObjectRef> &refs) {
    clearSelection();
    for (const ObjectRef &ref : refs)
        if (DesignerItem *i = item(ref))
            i->setSelected(true);
    if (!refs.isEmpty())
        setCurrentBand(refs.first().band);
}

DesignerItem *DesignerScene::item(const ObjectRef &ref) const {
    for (DesignerItem *i : m_items)
        if (i->ref() == ref)
            return i;
    return nullptr;
}

void DesignerScene::setCurrentBand(BandType band) {
    if (m_currentBand == band)
        return;
    m_currentBand = band;
    emit currentBandChanged(band);
}

// With no grid, the value is rounded to 0.01 mm. Otherwise it goes to the nearest multiple: with a
// grid of 2.5, 6.3 / 2.5 = 2.52 rounds to 3, giving 7.5.
qreal DesignerScene::snapped(qreal v) const {
    if (m_grid <= 0)
        return std::round(v * 100) / 100;
    return std::round(v / m_grid) * m_grid;
}

// The caption strip above each area counts as part of the band. A point in the caption gives a
// negative y in inBand.
std::optional<BandType> DesignerScene::bandAt(const QPointF &scenePos, QPointF *inBand) const {
    for (const Band &b : m_bands)
        if (b.area.adjusted(0, -CaptionHeight, 0, 0).contains(scenePos)) {
            if (inBand)
                *inBand = scenePos - b.area.topLeft();
            return b.type;
        }
    return std::nullopt;
}

// The base class handles the press first, so item selection happens before the current band
// changes.
void DesignerScene::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    QGraphicsScene::mousePressEvent(event);
    if (const auto band = bandAt(event->scenePos()))
        setCurrentBand(*band);
}

void DesignerScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
    QGraphicsScene::mouseReleaseEvent(event);
    reportMoves();
}

// Every item whose rectangle differs from its object's is gathered and reported in one signal.
void DesignerScene::reportMoves() {
    QList<ObjectRef> refs;
    QList<QRectF> rects;
    for (DesignerItem *item : m_items)
        if (item->modelRect() != item->object().rect) {
            refs << item->ref();
            rects << item->modelRect();
        }
    if (refs.isEmpty())
        return;
    // After this event: the change rebuilds the items, this one among them.
    QTimer::singleShot(0, this, [this, refs, rects] { emit objectsMoved(refs, rects); });
}

// The item passed in is ignored; every changed item is reported.
void DesignerScene::itemResized(DesignerItem *) {
    reportMoves();
}

// Delete is handled only when something is selected. Other keys, apart from the arrows, go to the
// base class. An arrow with nothing selected is consumed and does nothing.
void DesignerScene::keyPressEvent(QKeyEvent *event) {
    const QList<ObjectRef> refs = selectedObjects();
    if (event->key() == Qt::Key_Delete && !refs.isEmpty()) {
        emit deleteRequested();
        return;
    }
    qreal dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    if (refs.isEmpty())
        return;
    // Arrows move by one grid step (Ctrl: a tenth of a millimetre); with Shift they resize.
    const qreal step = event->modifiers() & Qt::ControlModifier ? 0.1 : (m_grid > 0 ? m_grid : 1);
    QList<QRectF> rects;
    for (const ObjectRef &ref : refs) {
        QRectF r = item(ref)->modelRect();
        if (event->modifiers() & Qt::ShiftModifier) {
            // Resizing is limited to 1 mm for objects other than lines and to 0 for lines, and
            // shrinking stops at that limit.
            r.setWidth(
                qMax<qreal>(item(ref)->object().kind == ObjectKind::Line ? 0 : 1, r.width() + dx * step));
            r.setHeight(
                qMax<qreal>(item(ref)->object().kind == ObjectKind::Line ? 0 : 1, r.height() + dy * step));
        } else {
            r.translate(dx * step, dy * step);
        }
        // Values are rounded to 0.01 mm. Unlike reportMoves, this emits at once, without a timer.
        rects << QRectF(std::round(r.x() * 100) / 100, std::round(r.y() * 100) / 100,
                        std::round(r.width() * 100) / 100, std::round(r.height() * 100) / 100);
    }
    emit objectsMoved(refs, rects);
}
