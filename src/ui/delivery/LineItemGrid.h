#pragma once

#include <QHash>
#include <QPointer>
#include <QTableView>

class CellEditor;
class ColumnSet;
class NoteLineModel;
class QLineEdit;

// The editable grid on which the lines of a note are typed: a view over a NoteLineModel, which
// holds the typed values. Column 0 is the row-number column: it shows 1, 2, 3 ... and never
// becomes the current cell. Typing starts an editor with the typed character (or the input
// method's text), F2 starts it with the cell's text, Escape cancels it. Enter writes an open
// editor back and tells the owner (enterPressed), which decides where to go; Tab moves to the
// next editable cell, from the end of a row to the next row and from the last row back to the
// first (the entry window takes Ctrl+Tab to leave the grid). A cell of an "ellipsis" column
// shows a button in its editor; the button, Ctrl+Enter or a double click in such a cell raises
// editButtonClicked. Every editor is limited to its column's length. The mouse wheel moves the
// current cell one row down or up, within the rows. A cell whose typed number was refused is
// marked until it reads.
class LineItemGrid final : public QTableView {
    Q_OBJECT

public:
    enum class EditStyle { Plain, Ellipsis };

    explicit LineItemGrid(QWidget *parent = nullptr);

    // The model the grid shows and edits; set once, before the columns.
    void setLineModel(NoteLineModel *model);
    NoteLineModel *lineModel() const { return m_lines; }

    // Rebuilds the columns from the line column set: "序号", then every filled-in column, titled
    // by caption, as wide as the set says.
    void setColumns(const ColumnSet &lineColumns);
    // The column the operator sees under `title`, or -1 (what a test looks for).
    int columnOf(const QString &title) const;
    // The column of a line field (lower-case name), or -1.
    int columnOfField(const QString &field) const;

    int rowCount() const;
    int columnCount() const;
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    QString cellText(int row, int column) const;
    // Sets a cell as if the operator had typed `text` into it.
    void setCellText(int row, int column, const QString &text);
    bool isCellRefused(int row, int column) const;

    void setEditStyle(int column, EditStyle style);
    EditStyle editStyle(int column) const { return m_styles.value(column, EditStyle::Plain); }
    void setMaxLength(int column, int length) { m_maxLengths[column] = length; }
    int maxLength(int column) const { return m_maxLengths.value(column, 0); }
    // Whether the operator may type into the column (never column 0 or a read-only column).
    bool isColumnEditable(int column) const;
    // Off: nothing can be edited (a note that is only viewed).
    void setEditingEnabled(bool on);
    bool isEditingEnabled() const { return m_editingEnabled; }

    // The open editor of the current cell, or null.
    QLineEdit *activeEditor() const;
    // Writes an open editor back into its cell and closes it.
    void commitEdit();
    // The cell after (row, column) in Tab order (`forward`), or before it; from the last row
    // to the first and back.
    QPoint neighbourCell(int row, int column, bool forward) const;
    // Makes a cell current (never column 0).
    void goToCell(int row, int column);

signals:
    // Enter in the grid, after an open editor was written back.
    void enterPressed();
    // The button of an ellipsis cell, or Ctrl+Enter in one.
    void editButtonClicked(int row, int column);
    // The operator changed the text of a cell's editor (typing, input method, paste).
    void cellTextEdited(int row, int column, const QString &text);
    // Another cell became current.
    void currentCellChanged(int row, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyboardSearch(const QString &) override {}
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

protected slots:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class LineItemDelegate;
    // Called by the delegate for the keys of an open editor; true when handled.
    bool editorKeyPressed(QKeyEvent *event);
    void editorCreated(CellEditor *editor, int row, int column);
    bool isNavigable(int column) const;

    NoteLineModel *m_lines = nullptr;
    QHash<int, EditStyle> m_styles;
    QHash<int, int> m_maxLengths;
    bool m_editingEnabled = true;
    QPointer<CellEditor> m_editor;
    int m_wheelDelta = 0; // of the notch begun
};
