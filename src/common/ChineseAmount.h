#pragma once

#include "Money.h"

#include <QString>

// The numeral of one digit (absolute value 0..9): "零" .. "玖"; empty outside that range.
QString chineseDigit(int digit);
// The amount in capital numerals as printed on documents: 壹拾元零伍角整, 负捌元叁角整, 零元整.
// Rounded to the fen with halves to the even neighbour.
QString amountInCapitals(Money amount);
