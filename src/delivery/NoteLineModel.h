#pragma once

#include "DeliveryNote.h"
#include "NoteAmounts.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>
#include <optional>

class ColumnSet;

// The rows of a note's line grid as the operator sees them, empty rows included, so that
// messages name the row seen. Column 0 is the view's row number ("序号"); the others are the line
// fields that are filled in (商品名称, 型号规格, 单位, 单价, 数量, 金额, 备注, as the column set
// orders them), found by field name. A number cell is read once, when its text is set
// (readTypedNumber at the column's places): it then holds the number and shows it at its places,
// or - when the text does not read - keeps the text, marked (RefusedRole), and the note cannot be
// had until it is mended. Every change recalculates its line (no product name: no price,
// quantity or amount; otherwise the amount of the rounded price and quantity) and the total.
class NoteLineModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // Whether the cell holds a refused text (bool).
    static constexpr int RefusedRole = Qt::UserRole + 1;

    explicit NoteLineModel(QObject *parent = nullptr);

    // The places prices, quantities and amounts are read and shown with; by default those of the
    // system settings at the moment of each calculation.
    void setDecimals(std::function<AmountDecimals()> decimals);

    // The columns of the grid from the line column set: "序号", then every filled-in column. The
    // rows stay, emptied.
    void setColumns(const ColumnSet &lineColumns);
    // The lower-case field of a column ('' for the row number), and the column of a field (-1).
    QString field(int column) const;
    int columnOf(const QString &field) const;
    // The line fields the columns show, in their order.
    QStringList fields() const;
    bool isEditable(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A typed text (EditRole): a text cell keeps it, a number cell reads it; then the line and the
    // total are recalculated. A number that does not read is signalled with numberRefused.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // At least one row.
    void setRowCount(int rows);
    // Empties every cell.
    void clearCells();
    // Removes the blanks around every typed text, as a save does.
    void trimTexts();

    // Stored lines from row 0 on (more rows when there are more lines), numbers at the places of
    // their columns, amounts as stored: nothing is calculated until a line changes.
    void setLines(const QList<NoteLine> &lines);
    // Writes a text or a number into a line (a product taken from a list), then recalculates it.
    void setLineValues(int row, const QList<std::pair<QString, QVariant>> &values);

    // The line of a row: texts trimmed, numbers as read (0 for an empty or refused cell).
    NoteLine line(int row) const;
    // Every row as a line; nothing while a cell holds a refused number.
    std::optional<QList<NoteLine>> lines() const;
    // The first cell holding a refused number, row by row; invalid when there is none.
    QModelIndex firstRefused() const;
    // The sum of the line amounts; nothing when it leaves NUMERIC(18,4).
    std::optional<Money> total() const;
    // Recalculates every line (before a save). False at the first line whose amount leaves
    // NUMERIC(18,4) (amountOverflowed was signalled).
    bool recalculateAll();

signals:
    // The text set into a number cell of a line does not read: kept and marked.
    void numberRefused(const QModelIndex &index);
    // The amount of a line left NUMERIC(18,4): the line has no amount.
    void amountOverflowed(int row);
    // A line's amount changed, so may the total.
    void totalChanged();

private:
    struct Column {
        QString field;
        QString caption;
        bool number = false;
        bool readOnly = false;
        Qt::Alignment alignment = Qt::AlignCenter;
    };
    // A cell: a text, or a number (none while empty), or a refused text.
    struct Cell {
        QString text;
        std::optional<Money> number;
        bool refused = false;
    };
    using Row = QList<Cell>;

    Row emptyRow() const;
    int places(const QString &field) const;
    QString shown(int row, int column) const;
    // Recalculates one line; false when its amount overflowed.
    bool recalculate(int row);

    std::function<AmountDecimals()> m_decimals;
    QList<Column> m_columns;
    QList<Row> m_rows;
};
