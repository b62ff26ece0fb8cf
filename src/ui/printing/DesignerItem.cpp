/*
 * Shows one report object on the designer scene and lets the user move or resize it. The item
 * keeps its own copy of the object and its size; its position is pos(), and modelRect joins the
 * two. Painting hands the object to the report renderer in device coordinates, then draws a dotted
 * outline and selection handles on top. Dragging the body moves the item, with the scene snapping
 * each position. A press on a handle sets m_resizing, and each move rebuilds the rectangle from
 * the one saved at the press. On release, the scene is told so it can report the change.
 */
#include "DesignerItem.h"

#include "DesignerScene.h"
#include "ReportDocument.h"
#include "ReportRenderer.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPathStroker>

namespace {

// The handle size in screen pixels. handleSize converts it to millimetres using the view's scale.
constexpr qreal HandlePixels = 5;
constexpr qreal MinimumSize = 1; // millimetres

DesignerScene *designerScene(const QGraphicsItem *item) {
    return static_cast<DesignerScene *>(item->scene());
}

} // namespace

DesignerItem::DesignerItem(const ObjectRef &ref, const ReportObject &object, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_ref(ref), m_object(object), m_size(object.rect.size()) {
    setPos(object.rect.topLeft());
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

// Uses the first view's horizontal scale. For example, a scale of 4 pixels per mm gives 5 / 4 =
// 1.25 mm. Without a view, a scale of 4 is assumed. The 0.1 floor keeps a zero or negative scale
// from dividing badly, which caps the size at 50 mm.
qreal DesignerItem::handleSize() const {
    const QList<QGraphicsView *> views = scene() ? scene()->views() : QList<QGraphicsView *>();
    const qreal scale = views.isEmpty() ? 4 : views.first()->transform().m11();
    return HandlePixels / qMax<qreal>(scale, 0.1);
}

// The box grows by one handle size on every side, so handles drawn half outside the rectangle are
// repainted. normalized keeps the box valid if a size is negative.
QRectF DesignerItem::boundingRect() const {
    const qreal h = handleSize();
    return QRectF(QPointF(0, 0), m_size).normalized().adjusted(-h, -h, h, h);
}

// For a line, the hit area is a stroke two handles wide along the diagonal from the origin to
// (width, height), so a click near a thin line still hits it. Any other object hits across its
// whole rectangle.
QPainterPath DesignerItem::shape() const {
    QPainterPath path;
    if (m_object.kind == ObjectKind::Line) {
        path.moveTo(0, 0);
        path.lineTo(m_size.width(), m_size.height());
        QPainterPathStroker stroker;
        stroker.setWidth(2 * handleSize());
        return stroker.createStroke(path);
    }
    path.addRect(QRectF(QPointF(0, 0), m_size).normalized());
    return path;
}

// The world transform is read before the painter is reset. The renderer then gets the rectangle
// mapped to device coordinates together with the horizontal scale, and draws without any item
// transform.
void DesignerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QTransform t = painter->worldTransform();
    const QRectF rect(QPointF(0, 0), m_size);
    PageItem item;
    item.object = &m_object;
    item.rect = rect;
    item.text = m_object.text;
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing);
    ReportRenderer::drawItem(*painter, item, t.mapRect(rect), t.m11());
    painter->restore();

    // The overlay is drawn in item coordinates with a cosmetic pen, so its lines stay one pixel
    // wide at any zoom.
    painter->save();
    QPen pen(QColor(0x99, 0x99, 0x99));
    pen.setCosmetic(true);
    pen.setStyle(Qt::DotLine);
    // Text without a frame gets a dotted grey outline so its extent can be seen while designing.
    if (m_object.kind == ObjectKind::Text && !m_object.frame) {
        painter->setPen(pen);
        painter->drawRect(rect);
    }
    if (isSelected()) {
        pen.setColor(QColor(0x1e, 0x64, 0xdc));
        pen.setStyle(Qt::SolidLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.normalized());
        const qreal h = handleSize();
        painter->setBrush(QColor(0x1e, 0x64, 0xdc));
        // A line has handles only at its two ends; any other object has one at each corner. Each
        // handle is an h-by-h square centred on its point.
        const QList<QPointF> handles =
            m_object.kind == ObjectKind::Line
                ? QList<QPointF>{rect.topLeft(), rect.bottomRight()}
                : QList<QPointF>{rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
        for (const QPointF &p : handles)
            painter->drawRect(QRectF(p - QPointF(h / 2, h / 2), QSizeF(h, h)));
    }
    painter->restore();
}

// Only ordinary drags are snapped here. During a resize, mouseMoveEvent computes and sets the
// position itself, so that value is passed through unchanged.
QVariant DesignerItem::itemChange(GraphicsItemChange change, const QVariant &value) {
    if (change == ItemPositionChange && scene() && !m_resizing) {
        const QPointF p = value.toPointF();
        return QPointF(designerScene(this)->snapped(p.x()), designerScene(this)->snapped(p.y()));
    }
    return QGraphicsItem::itemChange(change, value);
}

// A line reports edges only within h of its end point, whether or not it is selected. An
// unselected rectangle reports none, so the first press moves or selects it. Left is tested before
// right: with h = 1.25 and a width of 1.5, a point at x = 1 lies within h of both edges, and left
// is chosen.
Qt::Edges DesignerItem::edgesAt(const QPointF &point) const {
    const qreal h = handleSize();
    const QRectF r(QPointF(0, 0), m_size);
    Qt::Edges edges;
    if (m_object.kind == ObjectKind::Line) {
        // A line is resized by its end point.
        if (QLineF(point, r.bottomRight()).length() <= h)
            edges = Qt::RightEdge | Qt::BottomEdge;
        return edges;
    }
    if (!isSelected())
        return edges;
    if (qAbs(point.x() - r.left()) <= h)
        edges |= Qt::LeftEdge;
    else if (qAbs(point.x() - r.right()) <= h)
        edges |= Qt::RightEdge;
    if (qAbs(point.y() - r.top()) <= h)
        edges |= Qt::TopEdge;
    else if (qAbs(point.y() - r.bottom()) <= h)
        edges |= Qt::BottomEdge;
    return edges;
}

// Two diagonal edges give a diagonal cursor and a single edge gives a horizontal or vertical one.
// With no edge under the pointer, the move cursor is shown.
void DesignerItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event) {
    const Qt::Edges e = edgesAt(event->pos());
    if ((e & Qt::LeftEdge && e & Qt::TopEdge) || (e & Qt::RightEdge && e & Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((e & Qt::RightEdge && e & Qt::TopEdge) || (e & Qt::LeftEdge && e & Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (e & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (e & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        setCursor(Qt::SizeAllCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

// Only a left press on an edge starts a resize. Any other press goes to the base class, which
// selects and drags. m_resizeStart is in parent coordinates, the same as the pointer after
// mapToParent.
void DesignerItem::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    m_resizing = event->button() == Qt::LeftButton ? edgesAt(event->pos()) : Qt::Edges();
    if (!m_resizing) {
        QGraphicsItem::mousePressEvent(event);
        return;
    }
    m_resizeStart = modelRect();
    event->accept();
}

void DesignerItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    const DesignerScene *s = designerScene(this);
    const QPointF p = mapToParent(event->pos());
    QRectF r = m_resizeStart;
    const bool line = m_object.kind == ObjectKind::Line;
    if (m_resizing & Qt::LeftEdge)
        r.setLeft(qMin(s->snapped(p.x()), r.right() - MinimumSize));
    if (m_resizing & Qt::RightEdge)
        r.setRight(line ? s->snapped(p.x()) : qMax(s->snapped(p.x()), r.left() + MinimumSize));
    if (m_resizing & Qt::TopEdge)
        r.setTop(qMin(s->snapped(p.y()), r.bottom() - MinimumSize));
    if (m_resizing & Qt::BottomEdge)
        r.setBottom(line ? s->snapped(p.y()) : qMax(s->snapped(p.y()), r.top() + MinimumSize));
    if (line) {
        // A line keeps to one direction: horizontal or vertical, whichever is longer.
        if (qAbs(r.width()) >= qAbs(r.height()))
            r.setHeight(0);
        else
            r.setWidth(0);
        r.setWidth(qMax<qreal>(r.width(), 0));
        r.setHeight(qMax<qreal>(r.height(), 0));
    }
    // boundingRect depends on m_size, so the scene must be warned before the size changes.
    prepareGeometryChange();
    setPos(r.topLeft());
    m_size = r.size();
    update();
}

// The release ends the resize and asks the scene to report every item that now differs from its
// object.
void DesignerItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
    if (!m_resizing) {
        QGraphicsItem::mouseReleaseEvent(event);
        return;
    }
    m_resizing = {};
    designerScene(this)->itemResized(this);
}
