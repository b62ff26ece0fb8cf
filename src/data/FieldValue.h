#pragma once

#include "DataTable.h"
#include "Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The value of one column in the current row of a DataSet, read the way the column is
// needed. A null value reads as 0, an empty text or an invalid date.
class FieldValue final {
public:
    FieldValue(const FieldDef &field, const QVariant &value) : m_field(field), m_value(value) {}

    const FieldDef &field() const { return m_field; }
    const QVariant &value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }

    // Amounts without trailing zeros ("12.5"), dates "yyyy-MM-dd", date-times
    // "yyyy-MM-dd hh:mm:ss".
    QString asString() const;
    qint64 asInteger() const;
    // Exact for Decimal columns; other numbers converted, text parsed.
    Money asMoney() const;
    // For charts and ratios only: never for money.
    double asFloat() const;
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }

private:
    FieldDef m_field;
    QVariant m_value;
};
