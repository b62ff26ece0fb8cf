/*
 * Reads one column value as the kind a caller asks for. Money values are converted from their
 * exact form, dates are padded to midnight, and a null value reads as an empty text, 0, a zero
 * Money or an invalid date.
 */
#include "FieldValue.h"

QString FieldValue::asString() const {
    // QLatin1String("") makes an empty but non-null QString, unlike QString().
    if (isNull())
        return QString(QLatin1String(""));
    if (m_value.metaType() == QMetaType::fromType<Money>())
        return m_value.value<Money>().toPlainString();
    switch (m_value.typeId()) {
    case QMetaType::QDate:
        return m_value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return m_value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return m_value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return m_value.toString();
    }
}

qint64 FieldValue::asInteger() const {
    if (isNull())
        return 0;
    if (m_value.metaType() == QMetaType::fromType<Money>())
        return m_value.value<Money>().roundedHalfAwayFromZero(0).units() / Money::UnitsPerOne;
    bool ok = false;
    const qint64 i = m_value.toLongLong(&ok);
    // A value that does not convert reads as 0, not as an error.
    return ok ? i : 0;
}

Money FieldValue::asMoney() const {
    if (isNull())
        return Money();
    if (m_value.metaType() == QMetaType::fromType<Money>())
        return m_value.value<Money>();
    // Only LongLong is taken as an integer; other types go through their text.
    if (m_value.typeId() == QMetaType::LongLong)
        return Money::fromInteger(m_value.toLongLong());
    return Money::fromString(m_value.toString());
}

double FieldValue::asFloat() const {
    if (isNull())
        return 0;
    if (m_value.metaType() == QMetaType::fromType<Money>())
        return double(m_value.value<Money>().units()) / double(Money::UnitsPerOne);
    return m_value.toDouble();
}

QDateTime FieldValue::asDateTime() const {
    if (isNull())
        return {};
    // A plain date becomes that date at midnight.
    if (m_value.typeId() == QMetaType::QDate)
        return QDateTime(m_value.toDate(), QTime(0, 0));
    return m_value.toDateTime();
}
