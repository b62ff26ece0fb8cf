#include "NoteAmounts.h"

#include "GlobalInfo.h"

AmountDecimals AmountDecimals::fromSettings() {
    const SystemSettings &s = systemSettings();
    return {s.priceDecimals, s.quantityDecimals, s.amountDecimals};
}

Money typedNumber(const QString &text, int decimals) {
    return Money::fromString(text.trimmed()).roundedHalfAwayFromZero(decimals);
}

LineAmounts calculateLine(const QString &productName, const QString &price, const QString &quantity,
                          const AmountDecimals &decimals) {
    if (productName.trimmed().isEmpty())
        return {};
    const Money p = typedNumber(price, decimals.price);
    const Money q = typedNumber(quantity, decimals.quantity);
    return {p.toString(decimals.price), q.toString(decimals.quantity),
            q.times(p, decimals.amount).toString(decimals.amount)};
}

Money sumAmounts(const QStringList &amounts) {
    Money sum;
    for (const QString &amount : amounts)
        sum += Money::fromString(amount.trimmed());
    return sum;
}

QString amountOverflowMessage() {
    return QStringLiteral("金额超出可以保存的范围，请检查单价和数量！");
}
