/*
 * Makes the grid's cell editors and adjusts how cells are drawn, taking every per-column choice
 * from the grid: edit style, length and key handling. Each editor it makes is handed to the grid
 * through editorCreated. While an editor is open, its keys pass through this delegate's event
 * filter to the grid first. Text is copied between model and editor only when the two differ.
 */
#include "LineItemDelegate.h"

#include "CellEditor.h"
#include "LineItemGrid.h"
#include "NoteLineModel.h"
#include "NumberField.h"

#include <QKeyEvent>

LineItemDelegate::LineItemDelegate(LineItemGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget *LineItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const {
    const bool ellipsis = m_grid->editStyle(index.column()) == LineItemGrid::EditStyle::Ellipsis;
    auto *editor = new CellEditor(ellipsis, parent);
    // A length of zero or less leaves the editor's own limit unchanged.
    if (const int length = m_grid->maxLength(index.column()); length > 0)
        editor->setMaxLength(length);
    // Only the horizontal part of the cell's alignment is kept; for example,
    // AlignRight|AlignVCenter gives AlignRight.
    editor->setAlignment(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask);
    m_grid->editorCreated(editor, index.row(), index.column());
    return editor;
}

void LineItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    auto *e = static_cast<CellEditor *>(editor);
    // A cell changed while its editor is open reaches the editor, without moving its cursor when
    // the text is the same.
    const QString text = index.data(Qt::EditRole).toString();
    if (e->text() != text)
        e->setText(text);
}

void LineItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const {
    const QString text = static_cast<CellEditor *>(editor)->text();
    // An editor closed without a change writes nothing back to the model.
    if (index.data(Qt::EditRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

void LineItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const {
    editor->setGeometry(option.rect);
}

void LineItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Other columns keep the standard look and are only tinted when the model marks them with
    // RefusedRole; column 0 shows index.row() + 1, so the first row reads 1.
    if (index.column() != 0) {
        if (index.data(NoteLineModel::RefusedRole).toBool())
            option->backgroundBrush = refusedColor();
        return;
    }
    // The row number, drawn like a title cell.
    option->text = QString::number(index.row() + 1);
    option->displayAlignment = Qt::AlignCenter;
    option->backgroundBrush = option->palette.button();
    // The number column never looks selected or focused, since it can never be the current cell.
    option->state &= ~QStyle::State_Selected;
    option->state &= ~QStyle::State_HasFocus;
}

bool LineItemDelegate::eventFilter(QObject *object, QEvent *event) {
    // Keys the grid consumes stop here; the rest, such as Escape, get the standard delegate
    // handling.
    if (event->type() == QEvent::KeyPress && m_grid->editorKeyPressed(static_cast<QKeyEvent *>(event)))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}
