/*
 * Holds the line grid of a delivery note as rows of cells under a column list built from the line
 * column set, with column 0 kept for the row number. Edits come in through setData or
 * setLineValues: number columns are parsed into Money or kept as refused text, and every edit then
 * runs recalculate on its row and signals totalChanged. Places are read from m_decimals at every
 * call, so a settings change shows at the next read or calculation. Callers take the result back
 * through line, lines, firstRefused and total, and lines gives nothing while a refused cell is
 * left.
 */
#include "NoteLineModel.h"

#include "ColumnSet.h"
#include "TypedNumber.h"

namespace {

// Lower-case field names matched against Column::field, which setColumns lowercases: ProductName
// decides whether a row is a line, Price and Quantity pick their own places in places(), and
// Amount is the derived column.
const QString ProductName = QStringLiteral("spmc");
const QString Price = QStringLiteral("dj");
const QString Quantity = QStringLiteral("sl");
const QString Amount = QStringLiteral("je");

// Any alignment other than Left or Right centres the cell.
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

// Starts with the row-number column alone, so columnCount is 1 before setColumns; the decimals are
// read from the settings at each calculation, not once here.
NoteLineModel::NoteLineModel(QObject *parent)
    : QAbstractTableModel(parent), m_decimals(&AmountDecimals::fromSettings) {
    m_columns << Column{QString(), QStringLiteral("序号")};
}

void NoteLineModel::setDecimals(std::function<AmountDecimals()> decimals) {
    m_decimals = std::move(decimals);
}

// Rebuilds the columns inside a model reset, so views drop every index, and the first grid column
// becomes the row number whatever field it names. Rows keep their count, but each is replaced by
// empty cells sized to the new column list, since old cells would no longer line up with their
// columns.
void NoteLineModel::setColumns(const ColumnSet &lineColumns) {
    beginResetModel();
    m_columns.clear();
    for (const GridColumnState &state : lineColumns.entryGridColumns()) {
        Column column{state.fieldName.toLower(), state.title};
        if (m_columns.isEmpty()) {
            column.field.clear(); // the row number, never a field of the line
        } else if (const int i = lineColumns.indexOfField(column.field); i >= 0) {
            const ColumnInfo &info = lineColumns.columns[i];
            column.readOnly = info.readOnly;
            column.alignment = alignmentOf(info.alignment);
        }
        // Marks number columns, so setData parses them and shown formats them.
        column.number = DeliveryNote::isNumberField(column.field);
        m_columns << column;
    }
    for (Row &row : m_rows)
        row = emptyRow();
    endResetModel();
}

// A column out of range gives an empty field, the same as the row-number column.
QString NoteLineModel::field(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

int NoteLineModel::columnOf(const QString &field) const {
    if (field.isEmpty())
        return -1;
    // Starts at 1, so the row-number column is never returned, and compares without case.
    for (int c = 1; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Keeps only fields that DeliveryNote::allLineFields lists, each once, in column order.
QStringList NoteLineModel::fields() const {
    QStringList out;
    for (const Column &c : m_columns)
        if (DeliveryNote::allLineFields().contains(c.field) && !out.contains(c.field))
            out << c.field;
    return out;
}

// Column 0 and read-only columns are never editable.
bool NoteLineModel::isEditable(int column) const {
    return column >= 1 && column < m_columns.size() && !m_columns[column].readOnly;
}

int NoteLineModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int NoteLineModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Price and Quantity use their own setting and every other field the amount setting; the result is
// clamped to 0..Money::Scale, so a negative setting gives 0 places.
int NoteLineModel::places(const QString &field) const {
    const AmountDecimals d = m_decimals();
    return std::clamp(field == Price ? d.price : field == Quantity ? d.quantity : d.amount, 0, Money::Scale);
}

// A text column or a refused number shows its text; a number cell shows its value at the column's
// places, or nothing while it is empty.
QString NoteLineModel::shown(int row, int column) const {
    const Cell &cell = m_rows[row][column];
    if (!m_columns[column].number || cell.refused)
        return cell.text;
    return cell.number ? cell.number->toString(places(m_columns[column].field)) : QString();
}

// Display and edit share one text, so an editor opens on the formatted number or on the refused
// text.
QVariant NoteLineModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Column 0 holds nothing: the view numbers the rows it shows.
        return column == 0 ? QVariant() : QVariant(shown(row, column));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[column].alignment);
    case RefusedRole:
        return m_rows[row][column].refused;
    default:
        return {};
    }
}

// Only horizontal display captions come from the columns; the row header falls through to the base
// class.
QVariant NoteLineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags NoteLineModel::flags(const QModelIndex &index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool NoteLineModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() == 0)
        return false;
    const int row = index.row(), column = index.column();
    Cell &cell = m_rows[row][column];
    const QString text = value.toString();
    if (m_columns[column].number) {
        // A text that does not read leaves the cell without a number and keeps the text for
        // mending; a text that reads drops its text.
        cell.number = readTypedNumber(text, places(m_columns[column].field));
        cell.refused = !cell.number;
        cell.text = cell.refused ? text : QString();
        // An empty cell stays empty until its line is calculated.
        if (cell.number && text.trimmed().isEmpty())
            cell.number.reset();
    } else {
        cell.text = text;
    }
    // Runs for text columns too, since blanking the product name empties the row's price, quantity
    // and amount.
    recalculate(row);
    emit totalChanged();
    // Reads the cell again after recalculate, which may have reset it: a refused price in a row
    // with no product name is cleared and not signalled.
    if (m_rows[row][column].refused)
        emit numberRefused(index);
    return true;
}

// One default cell per column, so every row holds exactly columnCount cells.
NoteLineModel::Row NoteLineModel::emptyRow() const {
    return Row(m_columns.size());
}

// row may equal rowCount to append; the new rows are empty.
bool NoteLineModel::insertRows(int row, int count, const QModelIndex &parent) {
    if (parent.isValid() || row < 0 || row > m_rows.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    m_rows.insert(row, count, emptyRow());
    endInsertRows();
    return true;
}

bool NoteLineModel::removeRows(int row, int count, const QModelIndex &parent) {
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_rows.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    // The removed rows may have held amounts, so the total may change.
    emit totalChanged();
    return true;
}

void NoteLineModel::setRowCount(int rows) {
    // Never fewer than one row: setRowCount(0) leaves one empty row.
    rows = std::max(1, rows);
    if (rows > m_rows.size())
        insertRows(int(m_rows.size()), rows - int(m_rows.size()));
    else if (rows < m_rows.size())
        removeRows(rows, int(m_rows.size()) - rows);
}

void NoteLineModel::clearCells() {
    for (Row &row : m_rows)
        row = emptyRow();
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit totalChanged();
}

// Skips column 0 and signals only cells whose text changed; number cells hold text only when
// refused.
void NoteLineModel::trimTexts() {
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 1; c < m_columns.size(); ++c)
            if (Cell &cell = m_rows[r][c]; cell.text != cell.text.trimmed()) {
                cell.text = cell.text.trimmed();
                emit dataChanged(index(r, c), index(r, c));
            }
}

// Grows the grid to the line count but never shrinks it, and rows past the last line keep their
// cells. A field the line holds as a number is rounded half away from zero to its column's places;
// any other field takes the line's text.
void NoteLineModel::setLines(const QList<NoteLine> &lines) {
    if (lines.size() > m_rows.size())
        setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        for (int c = 1; c < m_columns.size(); ++c) {
            const QString &f = m_columns[c].field;
            Cell &cell = m_rows[r][c];
            cell = Cell();
            if (const std::optional<Money> n = lines[r].number(f))
                cell.number = n->roundedHalfAwayFromZero(places(f));
            else
                cell.text = lines[r].text(f);
        }
    }
    if (!lines.isEmpty())
        emit dataChanged(index(0, 0), index(int(lines.size()) - 1, columnCount() - 1));
}

// Fields with no column are skipped; a number column takes only a Money value, and any other value
// leaves that cell empty.
void NoteLineModel::setLineValues(int row, const QList<std::pair<QString, QVariant>> &values) {
    if (row < 0 || row >= m_rows.size())
        return;
    for (const auto &[f, value] : values) {
        const int c = columnOf(f);
        if (c < 0)
            continue;
        Cell &cell = m_rows[row][c];
        cell = Cell();
        if (!m_columns[c].number)
            cell.text = value.toString();
        else if (value.userType() == qMetaTypeId<Money>())
            cell.number = value.value<Money>().roundedHalfAwayFromZero(places(f));
    }
    recalculate(row);
    emit totalChanged();
}

// With no product-name column or a blank product name, the row is no line and its price, quantity
// and amount are emptied, refused texts included. Otherwise price and quantity are rounded, and
// the amount is replaced by lineAmount of them at the Amount places.
bool NoteLineModel::recalculate(int row) {
    Row &cells = m_rows[row];
    const int name = columnOf(ProductName), price = columnOf(Price), quantity = columnOf(Quantity),
              amount = columnOf(Amount);
    bool ok = true;
    const bool isLine = name >= 0 && !cells[name].text.trimmed().isEmpty();
    if (!isLine) {
        for (int c : {price, quantity, amount})
            if (c >= 0)
                cells[c] = Cell();
    } else {
        // An empty price or quantity of a line is 0; each is rounded to its places.
        for (int c : {price, quantity})
            if (c >= 0 && !cells[c].refused)
                cells[c].number =
                    cells[c].number.value_or(Money()).roundedHalfAwayFromZero(places(m_columns[c].field));
        // A missing price or quantity column counts as zero, while a refused cell has no number,
        // so the amount stays empty.
        const auto read = [&cells](int c) { return c < 0 ? std::optional<Money>(Money()) : cells[c].number; };
        if (amount >= 0) {
            cells[amount] = Cell();
            const std::optional<Money> p = read(price), q = read(quantity);
            if (p && q) {
                try {
                    cells[amount].number = lineAmount(*p, *q, places(Amount));
                } catch (const MoneyOverflow &) {
                    // On overflow the amount cell stays empty; the row is still reported changed
                    // before amountOverflowed.
                    ok = false;
                }
            }
        }
    }
    emit dataChanged(index(row, 1), index(row, columnCount() - 1));
    if (!ok)
        emit amountOverflowed(row);
    return ok;
}

// Stops at the first overflowing row, leaving later rows uncalculated, and signals totalChanged
// only when every row succeeded.
bool NoteLineModel::recalculateAll() {
    for (int r = 0; r < m_rows.size(); ++r)
        if (!recalculate(r))
            return false;
    emit totalChanged();
    return true;
}

// A row out of range gives an empty line; empty and refused number cells become zero.
NoteLine NoteLineModel::line(int row) const {
    NoteLine line;
    if (row < 0 || row >= m_rows.size())
        return line;
    for (int c = 1; c < m_columns.size(); ++c) {
        const Cell &cell = m_rows[row][c];
        if (m_columns[c].number)
            line.setNumber(m_columns[c].field, cell.number.value_or(Money()));
        else
            line.setText(m_columns[c].field, cell.text.trimmed());
    }
    return line;
}

std::optional<QList<NoteLine>> NoteLineModel::lines() const {
    if (firstRefused().isValid())
        return std::nullopt;
    QList<NoteLine> out;
    for (int r = 0; r < m_rows.size(); ++r)
        out << line(r);
    return out;
}

QModelIndex NoteLineModel::firstRefused() const {
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 1; c < m_columns.size(); ++c)
            if (m_rows[r][c].refused)
                return index(r, c);
    return {};
}

// Rows without an amount are left out; the sum is rounded to the Amount places, and nothing is
// returned when sumAmounts reports an overflow.
std::optional<Money> NoteLineModel::total() const {
    const int amount = columnOf(Amount);
    QList<Money> amounts;
    if (amount >= 0)
        for (const Row &row : m_rows)
            if (row[amount].number)
                amounts << *row[amount].number;
    try {
        return sumAmounts(amounts).roundedHalfAwayFromZero(places(Amount));
    } catch (const MoneyOverflow &) {
        return std::nullopt;
    }
}
