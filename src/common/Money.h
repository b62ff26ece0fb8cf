#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// A result that does not fit NUMERIC(18,4). Callers turn it into a message; it never becomes a
// number on screen, on paper or in the database.
class MoneyOverflow final : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("amount out of range") {}
};

// Exact decimal amount, price or quantity: an integer count of 1/10000, the scale of the
// database's NUMERIC(18,4) columns. Never passes through floating point. Every arithmetic
// operation checks its result against the column's range and throws MoneyOverflow beyond it.
class Money final {
public:
    static constexpr int Scale = 4;
    static constexpr std::int64_t UnitsPerOne = 10000;
    // The largest magnitude NUMERIC(18,4) holds: 99999999999999.9999.
    static constexpr std::int64_t MaxUnits = 999'999'999'999'999'999;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    static constexpr Money fromInteger(std::int64_t whole) { return Money(whole * UnitsPerOne); }

    // Parses a decimal text ("-12.5", "0.0001", "  3 ", "1,000.50"); more than four decimals are
    // rounded half away from zero. Grouping commas are read where they stand between groups of
    // three digits of the whole part. Full-width digits, signs, point and comma (as a Chinese
    // input method types them) count as their ASCII forms; any other character, a misplaced
    // comma and values beyond NUMERIC(18,4) make the text invalid: nullopt.
    static std::optional<Money> parse(const QString &text);
    // Like parse(), but malformed text gives zero.
    static Money fromString(const QString &text) { return parse(text).value_or(Money()); }

    constexpr std::int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    // Rounded to the given number of decimals (0..4).
    Money roundedHalfAwayFromZero(int decimals) const;
    Money roundedHalfEven(int decimals) const;

    // Exactly `decimals` digits after '.', no grouping, halves away from zero.
    QString toString(int decimals) const;
    // All significant digits, no trailing zeros ("12.5", "3", "-0.0001"): for SQL literals.
    QString toPlainString() const;

    // Whether the value fits NUMERIC(18,4).
    constexpr bool inRange() const { return m_units >= -MaxUnits && m_units <= MaxUnits; }

    constexpr Money operator-() const { return Money(-m_units); }
    // Throw MoneyOverflow when the result leaves NUMERIC(18,4).
    Money operator+(Money o) const { return checked(static_cast<__int128>(m_units) + o.m_units); }
    Money operator-(Money o) const { return checked(static_cast<__int128>(m_units) - o.m_units); }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    // The exact product (quantity times price) rounded once, half away from zero, to `decimals`
    // (0..4). Throws MoneyOverflow when the rounded product leaves NUMERIC(18,4).
    Money times(Money factor, int decimals = Scale) const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    static Money checked(__int128 units);
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
