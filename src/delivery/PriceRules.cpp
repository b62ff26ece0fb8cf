/*
 * Chooses the unit price of a product line by PriceRule. priceByRule settles the zero and preset
 * prices itself, and reads the last stored price through the one-row query that lastPriceQuery
 * builds on shdmxst.
 */
#include "PriceRules.h"

#include "DataModule.h"
#include "DataPacket.h"
#include "DialogService.h"
#include "Permissions.h"
#include "StringUtils.h"

QString lastPriceQuery(PriceRule rule, const QString &product, const QString &model,
                       const QString &customer) {
    // The order matches the descending indexes on (spmc, xhgg[, wldw], ywrq, lsh), so the engine
    // reads one index entry instead of sorting every line of the product.
    QString where = " where spmc = " + sqlQuote(product) + " and xhgg = " + sqlQuote(model);
    QString order = QStringLiteral(" order by spmc desc, xhgg desc, ");
    switch (rule) {
    case PriceRule::LastSale:
        break;
    case PriceRule::LastSaleToCustomer:
        // Without a customer, the per-customer rule builds no query, so priceByRule keeps the
        // line's own price.
        if (customer.isEmpty())
            return {};
        where += " and wldw = " + sqlQuote(customer);
        order += QLatin1String("wldw desc, ");
        break;
    // Zero, Preset and any other value build no query.
    default:
        return {};
    }
    return "select first 1 dj from shdmxst" + where + order + "ywrq desc, lsh desc";
}

Money priceByRule(DataModule &dm, PriceRule rule, const QString &product, const QString &model,
                  const QString &customer, const Money &linePrice) {
    if (rule == PriceRule::Zero)
        return Money();
    const QString query = lastPriceQuery(rule, product, model, customer);
    if (query.isEmpty())
        return linePrice;
    VariantArray results;
    DataTable rows;
    if (!dm.readBinary({query}, results, Permissions::NoneNeeded) || !DataPacket::load(results.at(0), rows)) {
        showInfo(QStringLiteral("取得单价信息失败！"));
        return Money();
    }
    // With no earlier sale, or a null dj, the line's own price is kept.
    if (rows.rowCount() == 0 || !rows.value(0, 0).isValid())
        return linePrice;
    return rows.value(0, 0).value<Money>();
}
