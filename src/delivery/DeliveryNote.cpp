/*
 * Maps the lower-case column names of the line grid onto `NoteLine`'s members, so callers can read
 * and write a line by field name. Text fields and number fields have separate accessor pairs. A
 * name outside a pair reads as empty or nothing, and writing it is silently ignored.
 * `allLineFields` gives every field in grid order, and `isNumberField` singles out the numeric
 * ones.
 */
#include "DeliveryNote.h"

namespace {

const QString ProductName = QStringLiteral("spmc");
const QString Model = QStringLiteral("xhgg");
const QString Unit = QStringLiteral("dw");
const QString Price = QStringLiteral("dj");
const QString Quantity = QStringLiteral("sl");
const QString Amount = QStringLiteral("je");
const QString Remarks = QStringLiteral("bz");

} // namespace

QString NoteLine::text(const QString &field) const {
    if (field == ProductName)
        return productName;
    if (field == Model)
        return model;
    if (field == Unit)
        return unit;
    if (field == Remarks)
        return remarks;
    // A number field also lands here, so `text("dj")` is '' and not the price.
    return {};
}

void NoteLine::setText(const QString &field, const QString &text) {
    if (field == ProductName)
        productName = text;
    else if (field == Model)
        model = text;
    else if (field == Unit)
        unit = text;
    else if (field == Remarks)
        remarks = text;
}

std::optional<Money> NoteLine::number(const QString &field) const {
    if (field == Price)
        return price;
    if (field == Quantity)
        return quantity;
    if (field == Amount)
        return amount;
    // `nullopt` tells an unknown field apart from a zero amount.
    return std::nullopt;
}

void NoteLine::setNumber(const QString &field, const Money &value) {
    if (field == Price)
        price = value;
    else if (field == Quantity)
        quantity = value;
    else if (field == Amount)
        amount = value;
}

const QStringList &DeliveryNote::allLineFields() {
    // Built once, on the first call; the order is spmc, xhgg, dw, dj, sl, je, bz.
    static const QStringList fields{ProductName, Model, Unit, Price, Quantity, Amount, Remarks};
    return fields;
}

bool DeliveryNote::isNumberField(const QString &field) {
    return field == Price || field == Quantity || field == Amount;
}
