#pragma once

#include "QuickPeriod.h"
#include "SalesStatisticDefinition.h"
#include "StatisticsConditions.h"

#include <QString>

#include <optional>

// A period as the monthly sums see it: the whole months inside it, and the days before the first
// and after the last of them, which only the notes themselves can answer.
//
//     PeriodSplit::of(QDate(2011, 3, 15), QDate(2011, 5, 10));
//     // head 15-31 March, months 1 April - 30 April, tail 1-10 May
struct PeriodSplit {
    std::optional<QuickPeriod::Range> head;
    std::optional<QuickPeriod::Range> months; // from the first day of a month to the last of one
    std::optional<QuickPeriod::Range> tail;

    static PeriodSplit of(const QDate &from, const QDate &to);

    friend bool operator==(const PeriodSplit &, const PeriodSplit &) = default;
};

// The SQL of a sales statistic. Each groups ascending and names its columns as the layouts do:
// RQ (the group: a day, "2011年3月", "2011年", a customer, a handler, a product as name + blank +
// model), then ZSL, PJJ, ZJE (detail family) or DJZE, YHZE, YINSZE, YISZE, YSZYE, YFZE (overall
// family). A sum over nothing but empty values is 0; the average price is the amount over the
// quantity, rounded once, half away from zero, to the unit-price decimals, and empty where the
// quantities come to 0.
//
// A statistic over a period alone (in the overall family with neither status ticked) reads the
// kept sums (SalesSummaries, folded first): by day from the daily sums, by name from the monthly
// ones for the whole months and from the notes for the days around them. Any other condition
// reads the notes and lines; a line statistic with a condition on the customer or handler other
// than an equal name reads the matching notes first and then their lines
// (StatisticsConditionBuilder::linesNeedNotesFirst). Both give the same rows.
namespace SalesStatement {

// The conditions as the window of `kind` can have them: the groups it hides take no part.
StatisticsConditions applicable(SalesStatisticKind kind, const StatisticsConditions &conditions);

bool readsSummaries(SalesStatisticKind kind, const StatisticsConditions &conditions);
// The statistic over the notes and lines, whatever the conditions.
QString fromNotes(SalesStatisticKind kind, const StatisticsConditions &conditions, int priceDecimals);
// The statistic over the kept sums; only for conditions that readsSummaries() accepts.
QString fromSummaries(SalesStatisticKind kind, const StatisticsConditions &conditions, int priceDecimals);
// The one of the two the conditions allow.
QString sql(SalesStatisticKind kind, const StatisticsConditions &conditions, int priceDecimals);

} // namespace SalesStatement
