#pragma once

#include "Money.h"

#include <QList>
#include <QString>

// The decimal places a note is calculated with: unit prices, quantities and amounts.
struct AmountDecimals {
    int price = 2;
    int quantity = 2;
    int amount = 2;

    // As the system settings hold them now.
    static AmountDecimals fromSettings();
    friend bool operator==(const AmountDecimals &, const AmountDecimals &) = default;
};

// The amount of a line: quantity times price, exact, rounded once (half away from zero) to the
// amount decimals. The price and the quantity have been read at their own decimals, so 12.346 x 3
// at 2/2/2 is 12.35 x 3.00 = 37.05. Throws MoneyOverflow when the amount leaves NUMERIC(18,4).
Money lineAmount(const Money &price, const Money &quantity, int amountDecimals);

// The exact sum of line amounts (a line without an amount is left out). Throws MoneyOverflow.
Money sumAmounts(const QList<Money> &amounts);

// What a refused calculation tells the operator.
QString amountOverflowMessage();
