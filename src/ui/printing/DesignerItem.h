#pragma once

#include "ReportTemplate.h"

#include <QGraphicsItem>

// Which object of the template an item shows: its band and its place in the band's list.
struct ObjectRef {
    BandType band = BandType::MasterData;
    int index = 0;
    friend bool operator==(const ObjectRef &, const ObjectRef &) = default;
};

// One object of the template on the designer's scene (1 unit = 1 mm, relative to its band):
// drawn by the report renderer with its raw text, moved by dragging (the scene snaps), resized
// by dragging an edge or corner.
class DesignerItem final : public QGraphicsItem {
public:
    DesignerItem(const ObjectRef &ref, const ReportObject &object, QGraphicsItem *parent);

    const ObjectRef &ref() const { return m_ref; }
    const ReportObject &object() const { return m_object; }
    // Where the item stands now, in millimetres relative to its band.
    QRectF modelRect() const { return QRectF(pos(), m_size); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // The edges (Qt::Edges) under `point` (item coordinates) that a drag would move.
    Qt::Edges edgesAt(const QPointF &point) const;
    qreal handleSize() const;

    ObjectRef m_ref;
    ReportObject m_object;
    QSizeF m_size;
    Qt::Edges m_resizing;
    QRectF m_resizeStart;
};
