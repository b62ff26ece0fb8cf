#pragma once

#include <QStyledItemDelegate>

class LineItemGrid;

// Draws the row numbers of the line grid's column 0 like title cells and refused cells marked,
// and makes its editors: a line edit limited to the column's length, with the chooser button in
// ellipsis columns. It sees the editor's keys first: Enter commits and hands over to the grid,
// Ctrl+Enter in an ellipsis cell asks for the chooser, Tab and the keys that leave a cell commit
// and move.
class LineItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit LineItemDelegate(LineItemGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    LineItemGrid *m_grid;
};
