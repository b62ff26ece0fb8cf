/*
 * Applies DataTable's layout rules: setFields drops every row and display format so no row
 * outlives the columns it was shaped for, names resolve by a linear case-insensitive scan, and
 * each appended or inserted row is fitted to the column count first.
 */
#include "DataTable.h"

void DataTable::setFields(QList<FieldDef> fields) {
    m_fields = std::move(fields);
    m_rows.clear();
    m_displayFormats.clear();
}

void DataTable::setDisplayFormat(int c, const QString &format) {
    if (c < 0 || c >= m_fields.size())
        return;
    if (m_displayFormats.size() < m_fields.size())
        m_displayFormats.resize(m_fields.size());
    m_displayFormats[c] = format;
}

int DataTable::indexOf(const QString &name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataTable::value(int r, const QString &field) const {
    const int c = indexOf(field);
    return c < 0 ? QVariant() : m_rows[r][c];
}

// Resizing pads with invalid (null) QVariants or cuts the tail: with 3 columns, {a} becomes {a,
// null, null} and {a, b, c, d, e} loses d and e.
QVariantList DataTable::fitted(QVariantList values) const {
    values.resize(m_fields.size());
    return values;
}

void DataTable::appendRow(QVariantList values) {
    m_rows.append(fitted(std::move(values)));
}

void DataTable::insertRow(int r, QVariantList values) {
    m_rows.insert(r, fitted(std::move(values)));
}

bool operator==(const DataTable &a, const DataTable &b) {
    return a.m_fields == b.m_fields && a.m_rows == b.m_rows;
}
