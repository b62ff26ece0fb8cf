/*
 * Reads the decimal settings and does a note's amount arithmetic on `Money`, leaving rounding and
 * overflow to `Money` itself.
 */
#include "NoteAmounts.h"

#include "GlobalInfo.h"

AmountDecimals AmountDecimals::fromSettings() {
    const SystemSettings &s = systemSettings();
    return {s.priceDecimals, s.quantityDecimals, s.amountDecimals};
}

Money lineAmount(const Money &price, const Money &quantity, int amountDecimals) {
    // The exact product is rounded once, at `amountDecimals`, inside `times`.
    return quantity.times(price, amountDecimals);
}

Money sumAmounts(const QList<Money> &amounts) {
    Money sum;
    // An empty list returns a default-constructed `Money`.
    for (const Money &amount : amounts)
        sum += amount;
    return sum;
}

QString amountOverflowMessage() {
    return QStringLiteral("金额超出可以保存的范围，请检查单价和数量！");
}
