/*
 * Reads operator-typed numbers through Money::parse, rounds them to the field's decimals and
 * checks the range again.
 */
#include "TypedNumber.h"

std::optional<Money> readTypedNumber(const QString &text, int decimals) {
    const QString trimmed = text.trimmed();
    // Checked before parsing so that blank or space-only text counts as zero rather than invalid.
    if (trimmed.isEmpty())
        return Money();
    const std::optional<Money> read = Money::parse(trimmed);
    if (!read)
        return std::nullopt;
    // 99999999999999.9999 rounded to two places no longer fits the column.
    const Money rounded = read->roundedHalfAwayFromZero(decimals);
    if (!rounded.inRange())
        return std::nullopt;
    return rounded;
}

QString numberRefusalMessage() {
    return QStringLiteral("请输入正确的数字类型！");
}
