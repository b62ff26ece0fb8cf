#pragma once

#include "Money.h"
#include "TypedNumber.h"

#include <QString>
#include <QStringList>

// The decimal places a note is calculated with: unit prices, quantities and amounts.
struct AmountDecimals {
    int price = 2;
    int quantity = 2;
    int amount = 2;

    // As the system settings hold them now.
    static AmountDecimals fromSettings();
};

// The price, quantity and amount cells of one line, as the grid shows them, and which of the
// typed numbers was refused.
struct LineAmounts {
    QString price;
    QString quantity;
    QString amount;
    bool priceRefused = false;
    bool quantityRefused = false;

    bool refused() const { return priceRefused || quantityRefused; }
    friend bool operator==(const LineAmounts &, const LineAmounts &) = default;
};

// The cells of a line after a change: the price rounded to its decimals, the quantity to its
// decimals, and the amount as their exact product rounded once to the amount decimals, so that
// 12.346 x 3 at 2/2/2 reads 12.35, 3.00, 37.05. Both are read by readTypedNumber (an empty cell
// is 0); a cell it refuses keeps its text and the line has no amount. A line without a product
// name has no price, quantity or amount. Throws MoneyOverflow when the amount leaves
// NUMERIC(18,4).
LineAmounts calculateLine(const QString &productName, const QString &price, const QString &quantity,
                          const AmountDecimals &decimals);

// The exact sum of the amount texts the calculation wrote; empty ones count as 0. Throws
// MoneyOverflow.
Money sumAmounts(const QStringList &amounts);

// What a refused calculation tells the operator.
QString amountOverflowMessage();
