#pragma once

#include "DataTable.h"
#include "Money.h"
#include "ReconciliationStatement.h"
#include "StatisticsConditions.h"

#include <QList>
#include <QString>

#include <optional>

// One footer cell: the sum of a column over every row, exact. Empty when the sum leaves the
// range of the database's amounts.
struct FooterSum {
    QString field;
    std::optional<Money> sum;
};

// A statement that succeeded: its rows and everything a window shows, prints or re-sorts with
// afterwards. Made whole before it replaces the previous one, so that a failed or refused
// statement leaves the grid, the footer, the printout's "统计条件" and the title clicks on the
// last good statement.
struct ReconciliationResult {
    ReconciliationKind kind = ReconciliationKind::Lines;
    StatisticsConditions conditions; // what a re-sort runs again
    QString conditionPart;           // " shdzbst where ..." or the derived table it ran on
    QString sql;
    DataTable rows;            // the layout's columns, with its display formats
    DataTable conditionRecord; // "统计条件"
    QList<FooterSum> footer;   // the statement's footer fields, in order

    // The footer of `field` (any letter case); empty when it is no footer field.
    std::optional<Money> footerSum(const QString &field) const;
    // Sums the footer fields of `table`.
    static QList<FooterSum> sums(const DataTable &table, const QStringList &fields);
};
