/*
 * Implements Money's parsing, rounding, formatting and multiplication on the integer count of
 * 1/10000, widening to __int128 wherever an intermediate may pass 64 bits. Rounding to fewer
 * decimals and times() both go through divideHalfAwayFromZero. toString() rounds first, then
 * splits the result into whole and fraction.
 */
#include "Money.h"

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
    // Adding half the divisor before truncating rounds halves up in magnitude: 25/10 gives 3, and
    // -25 gives -3.
    const __int128 q = (magnitude + divisor / 2) / divisor;
    return negative ? -q : q;
}

// The ASCII form of the full-width digits, signs, point and comma; every other character as
// it is.
QString withAsciiForms(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Full-width forms lie 0xFEE0 above their ASCII forms, so U+FF11 becomes U+0031.
        if ((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0B || u == 0xFF0D || u == 0xFF0E || u == 0xFF0C)
            c = QChar(u - 0xFEE0);
        else if (u == 0x3000) // the ideographic space
            c = u' ';
    }
    return out;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

Money Money::checked(__int128 units) {
    if (units > MaxUnits || units < -MaxUnits)
        throw MoneyOverflow();
    return Money(static_cast<std::int64_t>(units));
}

std::optional<Money> Money::parse(const QString &text) {
    const QString s = withAsciiForms(text).trimmed();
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
    // Grouping commas stand between groups of three digits, after a first group of one to three:
    // "1,000,000" reads, "1,00" and "1000,000" do not.
    int groupDigits = 0;
    bool grouped = false;
    for (; i < s.size() && (isAsciiDigit(s[i]) || s[i] == u','); ++i) {
        if (s[i] == u',') {
            // Rejects an empty group (a leading or doubled comma), a first group of more than
            // three digits, and any later group other than three.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
            continue;
        }
        whole = whole * 10 + (s[i].unicode() - u'0');
        ++wholeDigits;
        ++groupDigits;
        // Stopping once the whole part passes MaxUnits keeps a long run of digits from overflowing
        // __int128.
        if (whole > MaxUnits)
            return std::nullopt;
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;
    __int128 fraction = 0; // in units of 10^-digits
    int fractionDigits = 0;
    if (i < s.size() && s[i] == u'.') {
        for (++i; i < s.size() && isAsciiDigit(s[i]); ++i) {
            // Digits past the eighteenth are consumed but ignored, so rounding sees only the first
            // eighteen.
            if (fractionDigits < 18) {
                fraction = fraction * 10 + (s[i].unicode() - u'0');
                ++fractionDigits;
            }
        }
    }
    // Leftover characters fail the text, and so does a lone sign or point; "5." and ".5" both
    // read.
    if (i != s.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    // For "1,000.50" this gives 1000*10000 + 50*100 = 10005000 units. "0.00005" has five digits,
    // so 5/10 rounds to 1 unit.
    __int128 units = whole * UnitsPerOne;
    if (fractionDigits <= Scale)
        units += fraction * pow10(Scale - fractionDigits);
    else
        units += divideHalfAwayFromZero(fraction, pow10(fractionDigits - Scale));
    if (negative)
        units = -units;
    if (units > MaxUnits || units < -MaxUnits)
        return std::nullopt;
    return Money(static_cast<std::int64_t>(units));
}

Money Money::roundedHalfAwayFromZero(int decimals) const {
    if (decimals >= Scale)
        return *this;
    // Negative decimals act as 0. For 1.2345 to two places the step is 100, and (12345+50)/100 =
    // 123, so the result is 12300 units.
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
    // For 0.125 to two places, q is 12 and r is 50, so twice equals step; q is even, so the value
    // stays 0.12. By the same rule 0.135 becomes 0.14.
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
        // A fraction of 5 pads to "0005". Decimals past Scale become appended zeros, so 12.5 at
        // six decimals gives "12.500000".
        QString digits = QString::number(fraction).rightJustified(Scale, u'0').left(shown);
        out += u'.' + digits + QString(decimals - shown, u'0');
    }
    return negative ? u'-' + out : out;
}

QString Money::toPlainString() const {
    QString s = toString(Scale);
    if (s.contains(u'.')) {
        // Zeros are stripped only after a point, so "100" keeps its zeros.
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

Money Money::times(Money factor, int decimals) const {
    if (decimals < 0)
        decimals = 0;
    if (decimals > Scale)
        decimals = Scale;
    // Both factors fit 60 bits, so the product of their units (in 1/10^8) fits 128 bits.
    const __int128 product = static_cast<__int128>(m_units) * factor.m_units;
    // The product is in 1/10^8. One division rounds it to `decimals`, and the multiplication
    // returns it to 1/10^4. For 2.5 times 3.3333 at two places: 833325000/10^6 rounds to 833, and
    // times 100 gives 83300 units.
    const __int128 step = pow10(2 * Scale - decimals);
    return checked(divideHalfAwayFromZero(product, step) * pow10(Scale - decimals));
}
