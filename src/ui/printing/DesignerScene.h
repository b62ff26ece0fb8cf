#pragma once

#include "DesignerItem.h"
#include "ReportTemplate.h"

#include <QGraphicsScene>

#include <optional>

// The template laid out for editing: each band a strip of the page's printable width under its
// caption, its objects on it. Millimetres are scene units. The scene shows a template and
// reports what the operator did to it (moved, resized, nudged, deleted); the designer turns
// each report into an undoable change and shows the changed template again.
class DesignerScene final : public QGraphicsScene {
    Q_OBJECT

public:
    explicit DesignerScene(QObject *parent = nullptr);

    // Rebuilds every item; the selection is cleared.
    void setTemplate(const ReportTemplate &report);

    QList<ObjectRef> selectedObjects() const;
    void selectObjects(const QList<ObjectRef> &refs);
    DesignerItem *item(const ObjectRef &ref) const;
    // The band the operator worked in last (clicked, or of the selection).
    std::optional<BandType> currentBand() const { return m_currentBand; }
    void setCurrentBand(BandType band);

    // The grid objects snap to, in millimetres; 0 turns snapping off.
    qreal grid() const { return m_grid; }
    void setGrid(qreal mm) { m_grid = mm; }
    qreal snapped(qreal v) const;

    // The band under a scene point, if any, and the point relative to it.
    std::optional<BandType> bandAt(const QPointF &scenePos, QPointF *inBand = nullptr) const;

    // Called by an item when a resize drag ends.
    void itemResized(DesignerItem *item);

signals:
    // Objects now stand at `rects` (millimetres, relative to their band).
    void objectsMoved(const QList<ObjectRef> &refs, const QList<QRectF> &rects);
    void deleteRequested();
    void currentBandChanged(BandType band);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void reportMoves();

    struct Band {
        BandType type;
        QRectF area; // scene rectangle of the band's printable area
        QGraphicsItem *item;
    };
    QList<Band> m_bands;
    QList<DesignerItem *> m_items;
    std::optional<BandType> m_currentBand;
    qreal m_grid = 1;
};
