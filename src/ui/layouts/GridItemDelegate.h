#pragma once

#include <QStyledItemDelegate>

// Draws the cells of the list grid: one line of text, elided, aligned as the column says, on
// the row's background (selection, alternating colour); yes/no cells as a check box centred in
// the cell. Read-only: check boxes cannot be toggled.
//
// Plain cells are drawn directly rather than through the style's item-view text layout, which
// lays out every cell as a paragraph; a screenful of a 34-column list must paint within a
// frame.
class GridItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    void paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                       Qt::CheckState state) const;
};
