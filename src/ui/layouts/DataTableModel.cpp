/*
 * Exposes a DataTable to Qt views as read-only grid columns. mapColumns turns each grid column's
 * field name into a table column index once per reset, and every read goes through that mapping,
 * so an unknown field reads as empty. The caller supplies the columns, or, when the list is set
 * empty, they are rebuilt from the table's fields on each reset. Row edits wrap the table's own
 * mutators in begin/end notifications so views, and anything listening to them, stay in step.
 * Display formats are parsed lazily per column and cached until the table's pattern for that
 * column changes.
 */
#include "DataTableModel.h"

#include "DataTable.h"

DataTableModel::DataTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataTableModel::setTable(DataTable *table) {
    // Resetting around the swap lets views drop indexes into the old table; mapColumns runs
    // between begin and end so the column count and the mapping are already consistent when views
    // query again.
    beginResetModel();
    m_table = table;
    mapColumns();
    endResetModel();
}

void DataTableModel::setColumns(const QList<GridColumn> &columns) {
    beginResetModel();
    m_columns = columns;
    // An empty list switches to table-derived columns: mapColumns then rebuilds one left-aligned
    // column per field, titled by the field name, on this and every later reset.
    m_columnsFromTable = columns.isEmpty();
    mapColumns();
    endResetModel();
}

void DataTableModel::setColumnTitle(int c, const QString &title) {
    // Out-of-range or unchanged titles emit nothing; otherwise only this one header section is
    // repainted, with no model reset.
    if (c < 0 || c >= m_columns.size() || m_columns[c].title == title)
        return;
    m_columns[c].title = title;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

int DataTableModel::columnOfField(const QString &fieldName) const {
    // Linear scan; when two grid columns show the same field, the first one wins.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void DataTableModel::mapColumns() {
    if (m_columnsFromTable) {
        m_columns.clear();
        if (m_table) {
            for (const FieldDef &field : m_table->fields()) {
                GridColumn col;
                col.fieldName = field.name;
                col.title = field.name;
                col.alignment = Qt::AlignLeft;
                m_columns << col;
            }
        }
    }
    // Rebuilt on every reset because fields may have been added or reordered in the table; without
    // a table every grid column maps to -1.
    m_tableColumns.clear();
    for (const GridColumn &col : std::as_const(m_columns))
        m_tableColumns << (m_table ? m_table->indexOf(col.fieldName) : -1);
    // Emptied and sized to match the columns, so every format is parsed afresh; formatOf indexes
    // this list by grid column, so the two sizes must stay equal.
    m_formats = QList<DisplayFormat>(m_columns.size());
}

void DataTableModel::refresh() {
    // Needed after the table is refilled or its formats change outside the model, since both the
    // rows and the column mapping may be stale.
    beginResetModel();
    mapColumns();
    endResetModel();
}

void DataTableModel::appendRow(const QVariantList &values) {
    if (!m_table)
        return;
    // Appending is inserting at rowCount, which insertRow accepts as the position just past the
    // end.
    insertRow(m_table->rowCount(), values);
}

void DataTableModel::insertRow(int row, const QVariantList &values) {
    // row may equal rowCount (an append) but not exceed it; out-of-range rows and a missing table
    // are ignored without any signal.
    if (!m_table || row < 0 || row > m_table->rowCount())
        return;
    beginInsertRows({}, row, row);
    m_table->insertRow(row, values);
    endInsertRows();
}

void DataTableModel::removeRow(int row) {
    if (!m_table || row < 0 || row >= m_table->rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_table->removeRow(row);
    endRemoveRows();
}

void DataTableModel::setRowValues(int row, const QVariantList &values) {
    if (!m_table || row < 0 || row >= m_table->rowCount())
        return;
    // values is indexed by table column, not grid column; missing trailing entries become invalid
    // QVariants, so a 5-field table given 3 values clears fields 3 and 4.
    for (int c = 0; c < m_table->fieldCount(); ++c)
        m_table->setValue(row, c, values.value(c));
    // One signal spans every grid column of the row, since any of them may show a changed field.
    if (!m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DataTableModel::setValue(int row, const QString &fieldName, const QVariant &value) {
    if (!m_table || row < 0 || row >= m_table->rowCount())
        return;
    // The field is resolved in the table, so it is written even if no grid column shows it; then
    // each grid column showing it, possibly more than one, is signalled.
    const int tc = m_table->indexOf(fieldName);
    if (tc < 0)
        return;
    m_table->setValue(row, tc, value);
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_tableColumns[c] == tc)
            emit dataChanged(index(row, c), index(row, c));
}

QVariant DataTableModel::cellValue(int row, int c) const {
    // tableColumn gives -1 for an out-of-range grid column, so a bad c yields an empty value
    // rather than a bad read.
    const int tc = tableColumn(c);
    if (!m_table || tc < 0 || row < 0 || row >= m_table->rowCount())
        return {};
    return m_table->value(row, tc);
}

const DisplayFormat &DataTableModel::formatOf(int c) const {
    const int tc = tableColumn(c);
    // A grid column without a table field gets an empty pattern.
    const QString pattern = (m_table && tc >= 0) ? m_table->displayFormat(tc) : QString();
    // The cached parse is compared with the table's current pattern on every read, so a changed
    // format is picked up on the next read.
    if (m_formats[c].pattern() != pattern)
        m_formats[c] = DisplayFormat(pattern);
    return m_formats[c];
}

DisplayFormat DataTableModel::columnFormat(int c) const {
    if (c < 0 || c >= m_columns.size())
        return {};
    return formatOf(c);
}

QString DataTableModel::cellText(int row, int c) const {
    if (c < 0 || c >= m_columns.size())
        return {};
    return formatOf(c).apply(cellValue(row, c));
}

int DataTableModel::rowCount(const QModelIndex &parent) const {
    // A flat table: any valid parent has no rows under it.
    return (parent.isValid() || !m_table) ? 0 : m_table->rowCount();
}

int DataTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataTableModel::data(const QModelIndex &index, int role) const {
    // Rejects indexes from other models or with a parent before m_columns is indexed by the
    // column.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const GridColumn &col = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // Yes/no columns show no text, only the check state below.
        if (col.checkBox)
            return {};
        return cellText(index.row(), index.column());
    case Qt::CheckStateRole: {
        if (!col.checkBox)
            return {};
        const QVariant value = cellValue(index.row(), index.column());
        // A real bool maps directly; otherwise only the texts "1" and "0" count, and any other
        // value gives no check state, so the cell shows neither a box nor text.
        if (value.metaType().id() == QMetaType::Bool)
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        const QString text = value.toString();
        if (text == QLatin1String("1"))
            return Qt::Checked;
        if (text == QLatin1String("0"))
            return Qt::Unchecked;
        return {};
    }
    case Qt::TextAlignmentRole:
        // Vertical centring is always added to the column's horizontal alignment.
        return QVariant::fromValue(col.alignment | Qt::AlignVCenter);
    case Qt::UserRole:
        // The raw table value, unformatted.
        return cellValue(index.row(), index.column());
    default:
        return {};
    }
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[section].title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
        return section + 1;
    return {};
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable and no ItemIsUserCheckable, so cells, check boxes included, cannot be
    // changed from a view.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
