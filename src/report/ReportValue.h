#pragma once

#include <QString>
#include <QVariant>

// The values report expressions compute with, held in a QVariant: Money for every number
// (integers included, so that arithmetic stays exact), QString, QDate, QDateTime, QTime, bool,
// or an invalid QVariant for "no value" (an empty field, a fill row). These functions are the
// one place where their arithmetic, comparison and printing is decided.
//
// Arithmetic throws MoneyOverflow beyond NUMERIC(18,4) and std::domain_error on a division by
// zero; the evaluator turns both into an empty value and a warning.
namespace ReportValue {

// A cell of a data table (qint64, double, Money, text, dates) as an expression value.
QVariant fromCell(const QVariant &cell);
QVariant number(qint64 value);

bool isNumber(const QVariant &v);
bool isText(const QVariant &v);

// "+" adds numbers and joins anything else as text; an empty operand counts as 0 or "".
QVariant add(const QVariant &a, const QVariant &b);
QVariant subtract(const QVariant &a, const QVariant &b);
QVariant multiply(const QVariant &a, const QVariant &b);
// Rounded half away from zero to the fourth decimal.
QVariant divide(const QVariant &a, const QVariant &b);
QVariant negate(const QVariant &a);
// -1, 0, 1: numbers by value, dates by time, everything else as text.
int compare(const QVariant &a, const QVariant &b);
// True for true, a number other than 0, a non-empty text or date.
bool isTrue(const QVariant &v);

// The printed text: `format` is a display format ("0.00", "yyyy-mm-dd"); without one numbers
// show all their significant digits, dates as yyyy-MM-dd.
QString toText(const QVariant &v, const QString &format = {});

} // namespace ReportValue
