#pragma once

#include <QString>
#include <QVariant>

// Turns a cell value into the text a grid shows, by a display format as the column layouts set
// them: "0." followed by one zero per decimal place for numbers, "yyyy-mm-dd" and
// "yyyy-mm-dd hh:nn:ss" (nn: minutes) for dates. Money is formatted exactly, never through
// double. An empty or unknown format shows the value's plain text.
class DisplayFormat final {
public:
    DisplayFormat() = default;
    explicit DisplayFormat(const QString &pattern);

    const QString &pattern() const { return m_pattern; }
    // Decimal places of a number format; -1 for any other format.
    int decimals() const { return m_kind == Kind::Number ? m_decimals : -1; }

    QString apply(const QVariant &value) const;
    // The text of a value without a format.
    static QString plainText(const QVariant &value);

private:
    enum class Kind { None, Number, DateTime };

    QString m_pattern;
    Kind m_kind = Kind::None;
    int m_decimals = 0;
    QString m_dateTimePattern; // the pattern in QDateTime's syntax
};
