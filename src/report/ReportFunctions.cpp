/*
 * Keeps a list of named functions for report expressions, looked up by name without regard to
 * case, and builds the standard set of two conversions to Chinese text. add keeps names unique: an
 * entry whose name matches ignoring case is replaced in its position, so a print window can
 * override a standard function. call runs the matching entry's function on the argument list.
 */
#include "ReportFunctions.h"

#include "ChineseAmount.h"
#include "Money.h"
#include "ReportValue.h"

namespace {

// Reads the first argument as Money: a number directly, anything else through its printed text.
// With no arguments it gives a default Money.
Money moneyArgument(const QVariantList &arguments) {
    if (arguments.isEmpty())
        return Money();
    const QVariant &v = arguments.first();
    if (ReportValue::isNumber(v))
        return v.value<Money>();
    return Money::fromString(ReportValue::toText(v));
}

} // namespace

ReportFunctions ReportFunctions::standard() {
    ReportFunctions f;
    f.add(QStringLiteral("f数字转大写金额"),
          QStringLiteral("function f数字转大写金额(xx: extended): string;"), QStringLiteral("数字到大写金额"),
          [](const QVariantList &a) -> QVariant { return amountInCapitals(moneyArgument(a)); });
    // The numeral of one digit; a number beyond 9 has none and prints empty.
    f.add(QStringLiteral("f单个整数转中文数"),
          QStringLiteral("function f单个整数转中文数(xx: Integer): Integer;"),
          QStringLiteral("单个阿拉伯数字转为中文数字"), [](const QVariantList &a) -> QVariant {
              // Integer division of the fixed-point units truncates toward zero, so only the
              // integer part is kept, and the sign is then dropped: -3.5 gives 3.
              const qint64 units = moneyArgument(a).units() / Money::UnitsPerOne;
              const qint64 digit = units < 0 ? -units : units;
              return digit > 9 ? QString() : chineseDigit(int(digit));
          });
    return f;
}

void ReportFunctions::add(const QString &name, const QString &declaration, const QString &description,
                          Function function) {
    Entry e{name, declaration, description, std::move(function)};
    const int i = indexOf(name);
    if (i >= 0)
        m_entries[i] = std::move(e);
    else
        m_entries << std::move(e);
}

bool ReportFunctions::contains(const QString &name) const {
    return indexOf(name) >= 0;
}

int ReportFunctions::indexOf(const QString &name) const {
    // Linear scan that compares upper-cased names, so "F数字转大写金额" and "f数字转大写金额" find the same
    // entry.
    const QString upper = name.toUpper();
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name.toUpper() == upper)
            return i;
    return -1;
}

QVariant ReportFunctions::call(const QString &name, const QVariantList &arguments, bool *found) const {
    const int i = indexOf(name);
    if (found)
        *found = i >= 0;
    if (i < 0)
        return ReportValue::number(0);
    return m_entries[i].function(arguments);
}
