/*
 * Wraps a DataTable filled by running m_commandText in a read-only Firebird transaction, with a
 * row index m_row that open, close and setTable reset to 0 and next moves forward up to rowCount.
 * field reads the current row through FieldValue, and locate moves the index to the first row
 * matching a set of keys. The packet methods copy the table out as DataPacket text or binary, or
 * replace it from a text packet.
 */
#include "DataSet.h"

#include "DataPacket.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"

#include <stdexcept>

namespace {

bool isNullValue(const QVariant &v) {
    return !v.isValid() || v.isNull();
}

// Null matches only null. Amounts compare as Money and dates as date-times, so a key of "12.50"
// finds 12.5. Other kinds compare the cell's text with the key's text, exactly or as a prefix
// under PartialKey, ignoring case under CaseInsensitive.
bool keyMatches(const FieldDef &field, const QVariant &cell, const QVariant &key,
                DataSet::LocateOptions options) {
    if (isNullValue(cell) || isNullValue(key))
        return isNullValue(cell) && isNullValue(key);
    switch (field.kind) {
    case FieldKind::Decimal:
        return FieldValue(field, cell).asMoney() == FieldValue(field, key).asMoney();
    case FieldKind::Integer: {
        bool ok = false;
        const qint64 k = key.toLongLong(&ok);
        return ok && k == cell.toLongLong();
    }
    case FieldKind::Date:
    case FieldKind::DateTime:
        return FieldValue(field, cell).asDateTime() == FieldValue(field, key).asDateTime();
    default:
        break;
    }
    const QString text = FieldValue(field, cell).asString();
    const QString wanted = key.toString();
    const Qt::CaseSensitivity cs =
        options.testFlag(DataSet::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (options.testFlag(DataSet::PartialKey))
        return text.startsWith(wanted, cs);
    return text.compare(wanted, cs) == 0;
}

} // namespace

DataSet::DataSet(FirebirdConnection *connection) : m_connection(connection) {}

void DataSet::open() {
    // The set is closed first, so a query that throws leaves it empty rather than holding the old
    // rows.
    close();
    if (!m_connection)
        throw FirebirdError(QStringLiteral("the data set has no connection"));
    FirebirdTransaction transaction(*m_connection, FirebirdTransaction::Mode::ReadOnly);
    m_table = transaction.query(m_commandText);
    transaction.commit();
    m_row = 0;
}

void DataSet::close() {
    m_table = DataTable();
    m_row = 0;
}

QString DataSet::textPacket() const {
    return DataPacket::toText(m_table);
}

bool DataSet::loadTextPacket(const QString &packet, QString *error) {
    DataTable table;
    // The packet is parsed into a local table, so a refused packet keeps the current rows and row
    // index.
    if (!DataPacket::fromText(packet, table, error))
        return false;
    setTable(std::move(table));
    return true;
}

QByteArray DataSet::binaryPacket() const {
    return DataPacket::toBinary(m_table);
}

void DataSet::next() {
    if (m_row < m_table.rowCount())
        ++m_row;
}

FieldValue DataSet::field(const QString &name) const {
    const int c = m_table.indexOf(name);
    if (c < 0)
        throw std::out_of_range("no column " + name.toStdString() + " in the data set");
    // When atEnd() holds, every field reads as null instead of indexing the table.
    return FieldValue(m_table.fields()[c], atEnd() ? QVariant() : m_table.value(m_row, c));
}

bool DataSet::locate(const QString &keyFields, const QVariantList &keyValues, LocateOptions options) {
    // Names are separated by ';' and trimmed. An unknown name throws, a count that differs from
    // keyValues returns false, and when no row matches, m_row is left where it was.
    const QStringList names = keyFields.split(u';', Qt::SkipEmptyParts);
    QList<int> columns;
    for (const QString &n : names) {
        const int c = m_table.indexOf(n.trimmed());
        if (c < 0)
            throw std::out_of_range("no column " + n.toStdString() + " in the data set");
        columns << c;
    }
    if (columns.isEmpty() || columns.size() != keyValues.size())
        return false;
    for (int r = 0; r < m_table.rowCount(); ++r) {
        bool all = true;
        for (int k = 0; k < columns.size() && all; ++k)
            all =
                keyMatches(m_table.fields()[columns[k]], m_table.value(r, columns[k]), keyValues[k], options);
        if (all) {
            m_row = r;
            return true;
        }
    }
    return false;
}

void DataSet::setTable(DataTable table) {
    m_table = std::move(table);
    m_row = 0;
}
