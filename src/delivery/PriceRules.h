#pragma once

#include "Money.h"

#include <QString>

class DataModule;

// How the unit price of a product taken into a line is filled in; the values are the positions
// in the entry form's list "自动填入单价", which the INI file keeps.
enum class PriceRule { Zero = 0, Preset = 1, LastSale = 2, LastSaleToCustomer = 3 };

// The query for the last price a rule asks for; empty when the rule needs none (the price is 0
// or the line's own price). Stored lines count whether the note is voided or not, the latest
// business date first and, on one date, the highest serial key.
QString lastPriceQuery(PriceRule rule, const QString &product, const QString &model, const QString &customer);

// The price for a line by `rule`: 0, or the line's own (preset) price `linePrice`, or the last
// price stored, falling back to `linePrice` when there is none. A failed read says
// "取得单价信息失败！" and gives 0.
Money priceByRule(DataModule &dm, PriceRule rule, const QString &product, const QString &model,
                  const QString &customer, const Money &linePrice);
