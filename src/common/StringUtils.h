#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

using QStringList = QStringList;

// Splits at every separator; an empty text gives no element and a trailing separator adds no
// empty element ("a,,b" -> a, "", b; ",a" -> "", a; "a,b," -> a, b).
QStringList splitString(const QString &text, const QString &separator);
// The text repeated `count` times; empty for count <= 0.
QString repeatString(const QString &text, int count);
// The value with exactly `decimals` digits after the point, halves away from zero, no grouping.
QString formatNumber(int decimals, Money value);

// The one way to write a text value into SQL: a single-quoted literal with inner quotes doubled.
QString sqlQuote(const QString &text);
// A date literal as the program writes it: 'yyyy-m-d'.
QString sqlDate(const QDate &date);
