/*
 * A table view over a NoteLineModel for a document's lines. Column 0 only shows row numbers and is
 * never made current. setLineModel must come before setColumns, which uses the model without a
 * check. Keys arrive by two routes: from the view itself, and through the delegate's filter into
 * editorKeyPressed while an editor is open. Both routes turn Enter into enterPressed, and
 * Ctrl+Enter in an ellipsis column into editButtonClicked. The grid keeps the editor the delegate
 * reports as its active editor and passes that editor's typing on as cellTextEdited.
 */
#include "LineItemGrid.h"

#include "CellEditor.h"
#include "ColumnSet.h"
#include "LineItemDelegate.h"
#include "NoteLineModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWheelEvent>

namespace {

bool isEnter(const QKeyEvent *event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool withControl(const QKeyEvent *event) {
    return event->modifiers() & Qt::ControlModifier;
}

} // namespace

LineItemGrid::LineItemGrid(QWidget *parent) : QTableView(parent) {
    setItemDelegate(new LineItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing starts an editor, but edit() still refuses while editing is off or in a column that
    // is not editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Tab inside the view is routed through moveCursor, which uses neighbourCell.
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
}

void LineItemGrid::setLineModel(NoteLineModel *model) {
    m_lines = model;
    setModel(model);
    // Column 0 is drawn, never visited.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // Moving to column 0 goes to column 1 of the same row instead; that second change emits
        // currentCellChanged, so the signal never reports column 0 unless the model has only one
        // column.
        if (current.isValid() && current.column() == 0 && columnCount() > 1) {
            goToCell(current.row(), 1);
            return;
        }
        emit currentCellChanged(current.row(), current.column());
    });
}

void LineItemGrid::setColumns(const ColumnSet &lineColumns) {
    m_lines->setColumns(lineColumns);
    // Edit styles set through setEditStyle are dropped, so they must be set again after each call.
    m_styles.clear();
    m_maxLengths.clear();
    const QList<GridColumnState> columns = lineColumns.entryGridColumns();
    // Widths are applied only to columns present both in the set and in the model; extra entries
    // are ignored.
    for (int c = 0; c < columns.size() && c < columnCount(); ++c)
        setColumnWidth(c, columns[c].width);
}

int LineItemGrid::columnOf(const QString &title) const {
    // The search starts at 1, so the number column never matches; the first title equal to
    // `title`, ignoring case, wins.
    for (int c = 1; c < columnCount(); ++c)
        if (model()->headerData(c, Qt::Horizontal).toString().compare(title, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int LineItemGrid::columnOfField(const QString &field) const {
    return m_lines ? m_lines->columnOf(field) : -1;
}

int LineItemGrid::rowCount() const {
    return model() ? model()->rowCount() : 0;
}

int LineItemGrid::columnCount() const {
    return model() ? model()->columnCount() : 0;
}

QString LineItemGrid::cellText(int row, int column) const {
    return model() ? model()->index(row, column).data().toString() : QString();
}

void LineItemGrid::setCellText(int row, int column, const QString &text) {
    // Column 0 is never written.
    if (model() && column >= 1)
        model()->setData(model()->index(row, column), text, Qt::EditRole);
}

bool LineItemGrid::isCellRefused(int row, int column) const {
    return model() && model()->index(row, column).data(NoteLineModel::RefusedRole).toBool();
}

void LineItemGrid::setEditStyle(int column, EditStyle style) {
    m_styles[column] = style;
}

bool LineItemGrid::isColumnEditable(int column) const {
    return m_lines && m_lines->isEditable(column);
}

bool LineItemGrid::isNavigable(int column) const {
    // With editing on, only editable columns can be visited; with it off, any column but 0 can,
    // for reading.
    return m_editingEnabled ? isColumnEditable(column) : column >= 1 && column < columnCount();
}

void LineItemGrid::setEditingEnabled(bool on) {
    m_editingEnabled = on;
    // Turning editing off first writes the open editor's text to the model.
    if (!on && activeEditor())
        commitEdit();
}

QLineEdit *LineItemGrid::activeEditor() const {
    return state() == QAbstractItemView::EditingState ? m_editor.data() : nullptr;
}

void LineItemGrid::commitEdit() {
    if (QLineEdit *editor = activeEditor()) {
        // Data is committed before the editor closes, so its text reaches the model through the
        // delegate's setModelData.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QPoint LineItemGrid::neighbourCell(int row, int column, bool forward) const {
    const int rows = rowCount(), columns = columnCount();
    if (rows == 0 || columns < 2)
        return {-1, -1};
    // Returns the column in x and the row in y, and wraps past either end of the grid. For
    // example, with 3 rows, 4 columns and only columns 1 and 3 navigable, moving forward from row
    // 0, column 3 gives column 0 of row 1, which is skipped, then column 1: {1, 1}. A start row
    // outside the grid, such as -1, is clamped to 0.
    int r = std::clamp(row, 0, rows - 1), c = column;
    // At most one full round over every cell.
    for (int step = 0; step < rows * columns + 1; ++step) {
        c += forward ? 1 : -1;
        if (c >= columns) {
            c = 0;
            r = (r + 1) % rows;
        } else if (c < 0) {
            c = columns - 1;
            r = (r - 1 + rows) % rows;
        }
        if (isNavigable(c))
            return {c, r};
    }
    // When no column can be visited, the starting cell comes back unchanged.
    return {column, row};
}

void LineItemGrid::goToCell(int row, int column) {
    if (row < 0 || row >= rowCount())
        return;
    // Column 0 and negative columns become 1; a row or column outside the model does nothing.
    column = std::max(column, 1);
    if (column >= columnCount())
        return;
    const QModelIndex index = model()->index(row, column);
    setCurrentIndex(index);
    scrollTo(index);
}

QModelIndex LineItemGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    // Tab and Backtab from the view skip columns that cannot be visited and wrap across rows.
    if (current.isValid() && (cursorAction == MoveNext || cursorAction == MovePrevious)) {
        const QPoint p = neighbourCell(current.row(), current.column(), cursorAction == MoveNext);
        return model()->index(p.y(), p.x());
    }
    // Other moves use the standard step and are then shifted off column 0.
    QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (next.isValid() && next.column() == 0 && columnCount() > 1)
        next = model()->index(next.row(), 1);
    return next;
}

bool LineItemGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // Every way of starting an editor passes this check: double click, typing, the edit key, and
    // committed input-method text.
    if (!m_editingEnabled || !isColumnEditable(index.column()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void LineItemGrid::keyPressEvent(QKeyEvent *event) {
    // Enter is accepted here and never reaches the standard view handling or the parent widgets.
    if (isEnter(event)) {
        if (withControl(event)) {
            // Without an open editor, the chooser is requested only while editing is on.
            if (editStyle(currentColumn()) == EditStyle::Ellipsis && m_editingEnabled)
                emit editButtonClicked(currentRow(), currentColumn());
        } else {
            emit enterPressed();
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool LineItemGrid::editorKeyPressed(QKeyEvent *event) {
    const int row = currentRow(), column = currentColumn();
    if (isEnter(event)) {
        // The edit is committed before the signals, so their handlers find the typed text already
        // in the model.
        commitEdit();
        if (withControl(event)) {
            if (editStyle(column) == EditStyle::Ellipsis)
                emit editButtonClicked(row, column);
        } else {
            emit enterPressed();
        }
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        commitEdit();
        // Tab moves the same way as in the view, but directly, because the editor holds the key.
        const QPoint p = neighbourCell(row, column, event->key() == Qt::Key_Tab);
        goToCell(p.y(), p.x());
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Leaves the cell: the grid moves.
        commitEdit();
        // With the editor closed, the standard view handling moves the current cell; returning
        // true keeps the key from the editor.
        QTableView::keyPressEvent(event);
        return true;
    default:
        // Any other key goes on to the editor and the delegate's standard filter.
        return false;
    }
}

void LineItemGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // A window hands its keys to its own focus widget, also while it is not the active window
    // (a display without a window manager, or one that did not give the activation back when a
    // chooser closed). The view takes the focus back only from an editor with the application's
    // focus; from any other it would leave the window with no focus widget, and the next keys
    // would pass the grid: a typed digit lost, and Enter pressing the form's default button.
    QWidget *keys = window()->focusWidget();
    // This is checked before the standard close, because that close changes the focus.
    const bool editorHadKeys = editor && keys && (keys == editor || editor->isAncestorOf(keys));
    QTableView::closeEditor(editor, hint);
    if (editorHadKeys && window()->focusWidget() != this)
        setFocus();
}

void LineItemGrid::editorCreated(CellEditor *editor, int row, int column) {
    m_editor = editor;
    // Row and column are fixed when the editor is made; each editor serves a single cell.
    connect(editor, &QLineEdit::textEdited, this,
            [this, row, column](const QString &text) { emit cellTextEdited(row, column, text); });
    connect(editor, &CellEditor::buttonClicked, this, [this, row, column] {
        // The text is written to the model before the chooser is asked for, so the chooser sees
        // it.
        commitEdit();
        emit editButtonClicked(row, column);
    });
}

void LineItemGrid::inputMethodEvent(QInputMethodEvent *event) {
    // Text an input method commits at once (full-width digits and signs, no composition first)
    // starts the editor like a typed character and lands in it; the view alone would drop it.
    const QModelIndex current = currentIndex();
    // Applies only when no editor is open, no composition is in progress, text has been committed,
    // and edit() opens an editor.
    if (state() != EditingState && event->preeditString().isEmpty() && !event->commitString().isEmpty() &&
        current.isValid() && edit(current, AnyKeyPressed, nullptr)) {
        if (QLineEdit *editor = activeEditor()) {
            // Selecting everything makes the committed text replace the cell's text, as a typed
            // character does.
            editor->selectAll();
            QApplication::sendEvent(editor, event);
            event->accept();
            return;
        }
    }
    QTableView::inputMethodEvent(event);
}

void LineItemGrid::wheelEvent(QWheelEvent *event) {
    // One notch, one row; a touchpad's small steps add up to a notch first.
    constexpr int Notch = 120;
    // For example, touchpad deltas of 40, 40 and 50 add up to 130, which gives 1 row and leaves
    // 10; a delta of -130 gives -1 row and leaves -10, because integer division truncates toward
    // zero.
    m_wheelDelta += event->angleDelta().y();
    event->accept();
    const int rows = m_wheelDelta / Notch;
    if (rows == 0 || rowCount() == 0)
        return;
    m_wheelDelta -= rows * Notch;
    commitEdit();
    // A positive delta moves up. With no current row (-1), counting starts from row 0, and the
    // result is kept inside the grid.
    const int row = std::clamp(std::max(currentRow(), 0) - rows, 0, rowCount() - 1);
    goToCell(row, std::max(currentColumn(), 1));
}

void LineItemGrid::mousePressEvent(QMouseEvent *event) {
    // A right click first makes the cell under the mouse current, then shows the menu.
    if (event->button() == Qt::RightButton) {
        // A click outside any cell keeps the current cell; a right click never starts an editor or
        // changes the selection in another way.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            goToCell(index.row(), index.column());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}
