/*
 * Implements report expression values on top of QVariant. Every numeric operand passes through one
 * helper into Money, so arithmetic is done in fixed-point units. add, subtract, multiply, divide
 * and negate return an empty value when every operand is empty and otherwise read an empty operand
 * through money(). compare and isTrue decide by each value's dynamic type, and toText sends
 * formatted numbers and dates through DisplayFormat.
 */
#include "ReportValue.h"

#include "DisplayFormat.h"
#include "Money.h"

#include <QDateTime>

#include <stdexcept>

namespace {

bool isEmpty(const QVariant &v) {
    return !v.isValid() || v.isNull();
}

// Any operand becomes Money: Money as it is, bool as 1 or 0, and everything else through
// Money::fromString of its string form.
Money money(const QVariant &v) {
    if (isEmpty(v))
        return Money();
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    if (v.metaType().id() == QMetaType::Bool)
        return Money::fromInteger(v.toBool() ? 1 : 0);
    return Money::fromString(v.toString());
}

bool isDateLike(const QVariant &v) {
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime;
}

QVariant fromMoney(Money m) {
    return QVariant::fromValue(m);
}

} // namespace

namespace ReportValue {

QVariant fromCell(const QVariant &cell) {
    if (isEmpty(cell))
        return {};
    switch (cell.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return number(cell.toLongLong());
    case QMetaType::Double:
        // Doubles are printed with four decimals and parsed back, so they are rounded once to
        // Money's four places before any arithmetic.
        return fromMoney(Money::fromString(QString::number(cell.toDouble(), 'f', 4)));
    default:
        return cell;
    }
}

QVariant number(qint64 value) {
    return fromMoney(Money::fromInteger(value));
}

bool isNumber(const QVariant &v) {
    return v.metaType() == QMetaType::fromType<Money>();
}

bool isText(const QVariant &v) {
    return v.metaType().id() == QMetaType::QString;
}

QVariant add(const QVariant &a, const QVariant &b) {
    if (isEmpty(a) && isEmpty(b))
        return {};
    // A text or date on either side makes "+" join the printed texts instead of adding.
    if (isText(a) || isText(b) || isDateLike(a) || isDateLike(b))
        return toText(a) + toText(b);
    return fromMoney(money(a) + money(b));
}

QVariant subtract(const QVariant &a, const QVariant &b) {
    if (isEmpty(a) && isEmpty(b))
        return {};
    // There is no text rule here: a text operand is parsed as a number by money().
    return fromMoney(money(a) - money(b));
}

QVariant multiply(const QVariant &a, const QVariant &b) {
    if (isEmpty(a) && isEmpty(b))
        return {};
    return fromMoney(money(a).times(money(b)));
}

QVariant divide(const QVariant &a, const QVariant &b) {
    if (isEmpty(a) && isEmpty(b))
        return {};
    const Money divisor = money(b);
    if (divisor.isZero())
        throw std::domain_error("division by zero");
    // units(a) / units(b) * 10^4, in 128 bits so that nothing is lost before the one rounding.
    const __int128 numerator = static_cast<__int128>(money(a).units()) * Money::UnitsPerOne;
    const __int128 d = divisor.units();
    const bool negative = (numerator < 0) != (d < 0);
    const __int128 n = numerator < 0 ? -numerator : numerator;
    const __int128 m = d < 0 ? -d : d;
    // Rounds the magnitudes, then restores the sign, which gives half away from zero: a quotient
    // of 6666.67 units becomes 6667, and with one negative operand -6667.
    __int128 q = (n + m / 2) / m;
    if (q > Money::MaxUnits)
        throw MoneyOverflow();
    return fromMoney(Money::fromUnits(static_cast<std::int64_t>(negative ? -q : q)));
}

QVariant negate(const QVariant &a) {
    if (isEmpty(a))
        return {};
    return fromMoney(-money(a));
}

int compare(const QVariant &a, const QVariant &b) {
    // Numbers compare by value, and an empty value beside a number is read through money(). Two
    // empty values fall through to text and compare equal as "".
    if ((isNumber(a) || isEmpty(a)) && (isNumber(b) || isEmpty(b)) && !(isEmpty(a) && isEmpty(b))) {
        const Money x = money(a), y = money(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (isDateLike(a) && isDateLike(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Anything else, such as a number against a text, compares by printed text with case-sensitive
    // QString::compare: the number 10 against the text "9" gives -1.
    const int c = QString::compare(toText(a), toText(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool isTrue(const QVariant &v) {
    if (isEmpty(v))
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return !v.value<Money>().isZero();
    // Dates and texts are true when their printed form is not empty, so the text "0" is true.
    return !toText(v).isEmpty();
}

QString toText(const QVariant &v, const QString &format) {
    if (isEmpty(v))
        return {};
    // Bools print as 1 or 0 whatever `format` is.
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (!format.isEmpty() && (isNumber(v) || isDateLike(v)))
        return DisplayFormat(format).apply(v);
    return DisplayFormat::plainText(v);
}

} // namespace ReportValue
