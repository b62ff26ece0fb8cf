#include "NoteAmounts.h"

#include "GlobalInfo.h"

AmountDecimals AmountDecimals::fromSettings() {
    const SystemSettings &s = systemSettings();
    return {s.priceDecimals, s.quantityDecimals, s.amountDecimals};
}

LineAmounts calculateLine(const QString &productName, const QString &price, const QString &quantity,
                          const AmountDecimals &decimals) {
    if (productName.trimmed().isEmpty())
        return {};
    const std::optional<Money> p = readTypedNumber(price, decimals.price);
    const std::optional<Money> q = readTypedNumber(quantity, decimals.quantity);
    LineAmounts line{p ? p->toString(decimals.price) : price, q ? q->toString(decimals.quantity) : quantity,
                     QString(), !p, !q};
    if (p && q)
        line.amount = q->times(*p, decimals.amount).toString(decimals.amount);
    return line;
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
