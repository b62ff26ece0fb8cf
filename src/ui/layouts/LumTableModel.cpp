/*
 * Shows a DataTable to Qt views as a flat, read-only table whose columns are LumGridColumn
 * entries, each naming a table field. The caller either sets the columns, or passes an empty list
 * so that one left-aligned column per table field is built, titled with the field name. mapColumns
 * resolves each column's field to a table column index and clears the per-column format cache. It
 * runs inside a model reset whenever the table or columns change, and refresh repeats it. Row
 * edits go through the model so that attached views get insert, remove and change signals.
 */
#include "LumTableModel.h"

#include "DataTable.h"

LumTableModel::LumTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void LumTableModel::setTable(DataTable *table) {
    beginResetModel();
    m_table = table;
    mapColumns();
    endResetModel();
}

void LumTableModel::setColumns(const QList<LumGridColumn> &columns) {
    beginResetModel();
    m_columns = columns;
    // An empty list means the columns follow the table: mapColumns rebuilds them from the table's
    // fields on every table change or refresh.
    m_columnsFromTable = columns.isEmpty();
    mapColumns();
    endResetModel();
}

void LumTableModel::setColumnTitle(int c, const QString &title) {
    // An out-of-range column or an unchanged title does nothing, so no header repaint is signalled
    // for it.
    if (c < 0 || c >= m_columns.size() || m_columns[c].title == title)
        return;
    m_columns[c].title = title;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

int LumTableModel::columnOfField(const QString &fieldName) const {
    // Field names match without regard to case, and the first matching column wins.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void LumTableModel::mapColumns() {
    if (m_columnsFromTable) {
        m_columns.clear();
        if (m_table) {
            for (const FieldDef &field : m_table->fields()) {
                LumGridColumn col;
                col.fieldName = field.name;
                col.title = field.name;
                col.alignment = Qt::AlignLeft;
                m_columns << col;
            }
        }
    }
    m_tableColumns.clear();
    // One entry per column, in column order. It is -1 when there is no table or the table lacks
    // the field, and such a column shows empty cells.
    for (const LumGridColumn &col : std::as_const(m_columns))
        m_tableColumns << (m_table ? m_table->indexOf(col.fieldName) : -1);
    // Format cache, one entry per column, filled lazily by formatOf.
    m_formats = QList<DisplayFormat>(m_columns.size());
}

void LumTableModel::refresh() {
    beginResetModel();
    mapColumns();
    endResetModel();
}

void LumTableModel::appendRow(const QVariantList &values) {
    if (!m_table)
        return;
    insertRow(m_table->rowCount(), values);
}

void LumTableModel::insertRow(int row, const QVariantList &values) {
    // A row equal to rowCount is allowed and appends.
    if (!m_table || row < 0 || row > m_table->rowCount())
        return;
    beginInsertRows({}, row, row);
    m_table->insertRow(row, values);
    endInsertRows();
}

void LumTableModel::removeRow(int row) {
    if (!m_table || row < 0 || row >= m_table->rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_table->removeRow(row);
    endRemoveRows();
}

void LumTableModel::setRowValues(int row, const QVariantList &values) {
    if (!m_table || row < 0 || row >= m_table->rowCount())
        return;
    // Every table field is written, not only the shown ones. Missing trailing entries in values
    // become empty QVariants through value(c).
    for (int c = 0; c < m_table->fieldCount(); ++c)
        m_table->setValue(row, c, values.value(c));
    // With no columns there is no valid last index to report.
    if (!m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void LumTableModel::setValue(int row, const QString &fieldName, const QVariant &value) {
    if (!m_table || row < 0 || row >= m_table->rowCount())
        return;
    const int tc = m_table->indexOf(fieldName);
    if (tc < 0)
        return;
    m_table->setValue(row, tc, value);
    // One field can back several columns, so each column mapped to it is reported.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_tableColumns[c] == tc)
            emit dataChanged(index(row, c), index(row, c));
}

QVariant LumTableModel::cellValue(int row, int c) const {
    const int tc = tableColumn(c);
    if (!m_table || tc < 0 || row < 0 || row >= m_table->rowCount())
        return {};
    return m_table->value(row, tc);
}

const DisplayFormat &LumTableModel::formatOf(int c) const {
    // No range check here: callers check c first. The table's pattern is read on every call and
    // parsed again only when it differs from the cached one, so a pattern changed on the table
    // shows without a refresh.
    const int tc = tableColumn(c);
    const QString pattern = (m_table && tc >= 0) ? m_table->displayFormat(tc) : QString();
    if (m_formats[c].pattern() != pattern)
        m_formats[c] = DisplayFormat(pattern);
    return m_formats[c];
}

DisplayFormat LumTableModel::columnFormat(int c) const {
    if (c < 0 || c >= m_columns.size())
        return {};
    return formatOf(c);
}

QString LumTableModel::cellText(int row, int c) const {
    if (c < 0 || c >= m_columns.size())
        return {};
    return formatOf(c).apply(cellValue(row, c));
}

int LumTableModel::rowCount(const QModelIndex &parent) const {
    return (parent.isValid() || !m_table) ? 0 : m_table->rowCount();
}

int LumTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant LumTableModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LumGridColumn &col = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // A check-box column shows no text; its state comes from CheckStateRole.
        if (col.checkBox)
            return {};
        return cellText(index.row(), index.column());
    case Qt::CheckStateRole: {
        if (!col.checkBox)
            return {};
        const QVariant value = cellValue(index.row(), index.column());
        // Bool values map directly, the text "1" is checked and "0" unchecked. Any other value,
        // e.g. an empty field, gives no check state at all.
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
        return QVariant::fromValue(col.alignment | Qt::AlignVCenter);
    case Qt::UserRole:
        // UserRole returns the raw table value instead of the formatted text.
        return cellValue(index.row(), index.column());
    default:
        return {};
    }
}

QVariant LumTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[section].title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }
    // The vertical header numbers rows from 1.
    if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
        return section + 1;
    return {};
}

Qt::ItemFlags LumTableModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable flag: views cannot edit cells, and changes come only through the model's
    // row and value methods.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
