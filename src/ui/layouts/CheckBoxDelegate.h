#pragma once

#include <QStyledItemDelegate>

// Draws the check box of a yes/no cell centred in the cell, as list grids show such columns;
// other cells are drawn as usual. Read-only: the check box cannot be toggled.
class CheckBoxDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};
