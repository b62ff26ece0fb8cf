#include "Money.h"

#include <limits>

namespace {

constexpr std::int64_t pow10(int n) {
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Divides by `divisor` (> 0), rounding the quotient half away from zero.
__int128 divideHalfAwayFromZero(__int128 value, __int128 divisor) {
    const bool negative = value < 0;
    const __int128 magnitude = negative ? -value : value;
    const __int128 q = (magnitude + divisor / 2) / divisor;
    return negative ? -q : q;
}

} // namespace

std::optional<Money> Money::parse(const QString &text) {
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        ++i;
    }
    __int128 whole = 0;
    int wholeDigits = 0;
    for (; i < s.size() && s[i].isDigit(); ++i, ++wholeDigits) {
        whole = whole * 10 + (s[i].unicode() - u'0');
        if (whole > std::numeric_limits<std::int64_t>::max())
            return std::nullopt;
    }
    __int128 fraction = 0; // in units of 10^-digits
    int fractionDigits = 0;
    if (i < s.size() && s[i] == u'.') {
        for (++i; i < s.size() && s[i].isDigit(); ++i) {
            if (fractionDigits < 18) {
                fraction = fraction * 10 + (s[i].unicode() - u'0');
                ++fractionDigits;
            }
        }
    }
    if (i != s.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    __int128 units = whole * UnitsPerOne;
    if (fractionDigits <= Scale)
        units += fraction * pow10(Scale - fractionDigits);
    else
        units += divideHalfAwayFromZero(fraction, pow10(fractionDigits - Scale));
    if (negative)
        units = -units;
    if (units > std::numeric_limits<std::int64_t>::max() || units < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Money(static_cast<std::int64_t>(units));
}

Money Money::roundedHalfAwayFromZero(int decimals) const {
    if (decimals >= Scale)
        return *this;
    const std::int64_t step = pow10(Scale - (decimals < 0 ? 0 : decimals));
    return Money(static_cast<std::int64_t>(divideHalfAwayFromZero(m_units, step) * step));
}

Money Money::roundedHalfEven(int decimals) const {
    if (decimals >= Scale)
        return *this;
    const std::int64_t step = pow10(Scale - (decimals < 0 ? 0 : decimals));
    std::int64_t q = m_units / step; // truncated toward zero
    const std::int64_t r = m_units % step;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > step || (twice == step && (q % 2 != 0)))
        q += m_units < 0 ? -1 : 1;
    return Money(q * step);
}

QString Money::toString(int decimals) const {
    if (decimals < 0)
        decimals = 0;
    const int shown = decimals > Scale ? Scale : decimals;
    const Money r = roundedHalfAwayFromZero(shown);
    const bool negative = r.m_units < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(r.m_units)
                                                  : static_cast<unsigned long long>(r.m_units);
    const unsigned long long whole = magnitude / UnitsPerOne;
    const unsigned long long fraction = magnitude % UnitsPerOne;
    QString out = QString::number(whole);
    if (decimals > 0) {
        QString digits = QString::number(fraction).rightJustified(Scale, u'0').left(shown);
        out += u'.' + digits + QString(decimals - shown, u'0');
    }
    return negative ? u'-' + out : out;
}

QString Money::toPlainString() const {
    QString s = toString(Scale);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

Money Money::operator*(Money o) const {
    const __int128 product = static_cast<__int128>(m_units) * o.m_units;
    return Money(static_cast<std::int64_t>(divideHalfAwayFromZero(product, UnitsPerOne)));
}
