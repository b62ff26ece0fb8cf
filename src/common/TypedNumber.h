#pragma once

#include "Money.h"

#include <QString>

#include <optional>

// The one reading of a number the operator types into a field or a cell: a price, a quantity,
// an amount. It reads what Money reads (full-width digits, grouping commas in their places) and
// rounds half away from zero to the field's decimals; an empty text is 0. A text that is no
// number, or whose rounded value leaves NUMERIC(18,4), gives nothing: the field refuses it with
// numberRefusalMessage() and keeps the text, and nothing is stored while a field is refused.
std::optional<Money> readTypedNumber(const QString &text, int decimals);

// "请输入正确的数字类型！"
QString numberRefusalMessage();
