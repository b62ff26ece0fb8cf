#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

// Exact decimal amount, price or quantity: an integer count of 1/10000, the scale of the
// database's NUMERIC(18,4) columns. Never passes through floating point.
class Money final {
public:
    static constexpr int Scale = 4;
    static constexpr std::int64_t UnitsPerOne = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    static constexpr Money fromInteger(std::int64_t whole) { return Money(whole * UnitsPerOne); }

    // Parses a plain decimal text ("-12.5", "0.0001", "  3 "); more than four decimals are
    // rounded half away from zero. Empty, malformed or out-of-range text gives nullopt.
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

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    Money &operator+=(Money o) {
        m_units += o.m_units;
        return *this;
    }
    Money &operator-=(Money o) {
        m_units -= o.m_units;
        return *this;
    }
    // Product of two amounts (quantity times price), rounded half away from zero to 1/10000.
    Money operator*(Money o) const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
