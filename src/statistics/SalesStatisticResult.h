#pragma once

#include "DataTable.h"
#include "Money.h"
#include "ReconciliationResult.h"
#include "SalesStatisticDefinition.h"
#include "StatisticsConditions.h"

#include <QList>
#include <QString>

#include <optional>

// A sales statistic that succeeded: its rows and everything its window shows and prints. Made
// whole before it replaces the previous one, so that a failed, refused or cancelled statistic
// leaves the grid, the chart, the footer and the printout's "统计条件" on the last good one.
struct SalesStatisticResult {
    SalesStatisticKind kind = SalesStatisticKind::DetailByDay;
    StatisticsConditions conditions; // as they took part (trimmed, the window's groups only)
    bool fromSummaries = false;      // read from the kept sums rather than the notes
    QString sql;
    DataTable rows;            // RQ and the family's sums, one row per group, ascending
    DataTable conditionRecord; // "统计条件", with the conditions in words (ZonTiaoJian)
    QString words;             // "“日期范围”在“2011/3/1至2011/3/31”"
    QList<FooterSum> footer;   // the family's footer fields, in order, exact

    // The footer of `field` (any letter case); empty when it is no footer field.
    std::optional<Money> footerSum(const QString &field) const;
    // The group of row `r` as the chart's axis names it: a day as "2011-03-05", else the label.
    QString label(int r) const;
    // The value of `field` in row `r`: empty where it has none (an average over a quantity of 0),
    // which the chart leaves out.
    std::optional<Money> value(int r, const QString &field) const;
};
