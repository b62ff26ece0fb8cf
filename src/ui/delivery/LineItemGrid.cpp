#include "LineItemGrid.h"

#include "CellEditor.h"
#include "ColumnSet.h"
#include "EntryGridColumns.h"
#include "LineItemDelegate.h"
#include "NumberField.h"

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

Qt::Alignment alignmentOf(ColumnAlignment alignment) {
    switch (alignment) {
    case ColumnAlignment::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case ColumnAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignCenter;
    }
}

} // namespace

LineItemGrid::LineItemGrid(QWidget *parent) : QTableWidget(parent) {
    setItemDelegate(new LineItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    // Column 0 is drawn, never visited.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row >= 0 && column == 0 && columnCount() > 1)
            goToCell(row, 1);
    });
}

void LineItemGrid::setColumns(const ColumnSet &lineColumns) {
    fillEntryGridColumns(lineColumns, this);
    m_styles.clear();
    m_maxLengths.clear();
    m_alignments.clear();
    m_readOnlyColumns.clear();
    for (int c = 1; c < columnCount(); ++c) {
        const int i = lineColumns.indexOfCaption(horizontalHeaderItem(c)->text());
        if (i < 0)
            continue;
        const ColumnInfo &info = lineColumns.columns[i];
        m_alignments[c] = alignmentOf(info.alignment);
        if (info.readOnly)
            m_readOnlyColumns.insert(c);
    }
}

QStringList LineItemGrid::titles() const {
    QStringList out;
    for (int c = 0; c < columnCount(); ++c)
        out << (horizontalHeaderItem(c) ? horizontalHeaderItem(c)->text() : QString());
    return out;
}

int LineItemGrid::columnOf(const QString &title) const {
    for (int c = 1; c < columnCount(); ++c)
        if (horizontalHeaderItem(c) &&
            horizontalHeaderItem(c)->text().compare(title, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString LineItemGrid::cellText(int row, int column) const {
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void LineItemGrid::setCellText(int row, int column, const QString &text) {
    if (row < 0 || column < 1 || row >= rowCount() || column >= columnCount())
        return;
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        if (text.isEmpty())
            return;
        it = new QTableWidgetItem;
        setItem(row, column, it);
    }
    it->setText(text);
}

void LineItemGrid::clearCells() {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 1; c < columnCount(); ++c)
            delete takeItem(r, c);
}

void LineItemGrid::setDataRowCount(int rows) {
    setRowCount(std::max(1, rows));
}

void LineItemGrid::setCellRefused(int row, int column, bool refused) {
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        if (!refused)
            return;
        it = new QTableWidgetItem;
        setItem(row, column, it);
    }
    if (isCellRefused(row, column) != refused)
        it->setData(Qt::BackgroundRole, refused ? QVariant(refusedColor()) : QVariant());
}

bool LineItemGrid::isCellRefused(int row, int column) const {
    const QTableWidgetItem *it = item(row, column);
    return it && it->data(Qt::BackgroundRole).isValid();
}

void LineItemGrid::setEditStyle(int column, EditStyle style) {
    m_styles[column] = style;
}

bool LineItemGrid::isColumnEditable(int column) const {
    return column >= 1 && column < columnCount() && !m_readOnlyColumns.contains(column);
}

bool LineItemGrid::isNavigable(int column) const {
    return m_editingEnabled ? isColumnEditable(column) : column >= 1 && column < columnCount();
}

void LineItemGrid::setEditingEnabled(bool on) {
    m_editingEnabled = on;
    if (!on && activeEditor())
        commitEdit();
}

QLineEdit *LineItemGrid::activeEditor() const {
    return state() == QAbstractItemView::EditingState ? m_editor.data() : nullptr;
}

void LineItemGrid::commitEdit() {
    if (QLineEdit *editor = activeEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QPoint LineItemGrid::neighbourCell(int row, int column, bool forward) const {
    const int rows = rowCount(), columns = columnCount();
    if (rows == 0 || columns < 2)
        return {-1, -1};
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
    return {column, row};
}

void LineItemGrid::goToCell(int row, int column) {
    if (row < 0 || row >= rowCount())
        return;
    column = std::max(column, 1);
    if (column >= columnCount())
        return;
    setCurrentCell(row, column);
    scrollTo(model()->index(row, column));
}

QModelIndex LineItemGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && (cursorAction == MoveNext || cursorAction == MovePrevious)) {
        const QPoint p = neighbourCell(current.row(), current.column(), cursorAction == MoveNext);
        return model()->index(p.y(), p.x());
    }
    QModelIndex next = QTableWidget::moveCursor(cursorAction, modifiers);
    if (next.isValid() && next.column() == 0 && columnCount() > 1)
        next = model()->index(next.row(), 1);
    return next;
}

bool LineItemGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    if (!m_editingEnabled || !isColumnEditable(index.column()))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void LineItemGrid::keyPressEvent(QKeyEvent *event) {
    if (isEnter(event)) {
        if (withControl(event)) {
            if (editStyle(currentColumn()) == EditStyle::Ellipsis && m_editingEnabled)
                emit editButtonClicked(currentRow(), currentColumn());
        } else {
            emit enterPressed();
        }
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool LineItemGrid::editorKeyPressed(QKeyEvent *event) {
    const int row = currentRow(), column = currentColumn();
    if (isEnter(event)) {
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
        QTableWidget::keyPressEvent(event);
        return true;
    default:
        return false;
    }
}

void LineItemGrid::editorCreated(CellEditor *editor, int row, int column) {
    m_editor = editor;
    connect(editor, &QLineEdit::textEdited, this,
            [this, row, column](const QString &text) { emit cellTextEdited(row, column, text); });
    connect(editor, &CellEditor::buttonClicked, this, [this, row, column] {
        commitEdit();
        emit editButtonClicked(row, column);
    });
}

void LineItemGrid::inputMethodEvent(QInputMethodEvent *event) {
    // Text an input method commits at once (full-width digits and signs, no composition first)
    // starts the editor like a typed character and lands in it; the view alone would drop it.
    const QModelIndex current = currentIndex();
    if (state() != EditingState && event->preeditString().isEmpty() && !event->commitString().isEmpty() &&
        current.isValid() && edit(current, AnyKeyPressed, nullptr)) {
        if (QLineEdit *editor = activeEditor()) {
            editor->selectAll();
            QApplication::sendEvent(editor, event);
            event->accept();
            return;
        }
    }
    QTableWidget::inputMethodEvent(event);
}

void LineItemGrid::wheelEvent(QWheelEvent *event) {
    // One notch, one row; a touchpad's small steps add up to a notch first.
    constexpr int Notch = 120;
    m_wheelDelta += event->angleDelta().y();
    event->accept();
    const int rows = m_wheelDelta / Notch;
    if (rows == 0 || rowCount() == 0)
        return;
    m_wheelDelta -= rows * Notch;
    commitEdit();
    const int row = std::clamp(std::max(currentRow(), 0) - rows, 0, rowCount() - 1);
    goToCell(row, std::max(currentColumn(), 1));
}

void LineItemGrid::mousePressEvent(QMouseEvent *event) {
    // A right click first makes the cell under the mouse current, then shows the menu.
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            goToCell(index.row(), index.column());
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}
