#pragma once

#include "DataTable.h"
#include "DefaultColumnSets.h"

#include <QList>
#include <QString>
#include <QStringList>

// The report print windows of the statements and statistics: one row per kind of printout,
// differing only in the columns of the result, the name of its data set and the condition
// fields they offer. A window prints through the row of its kind:
//
//     const ReportPrintKind &kind = ReportPrintKind::of(ReportPrintKind::LineReconciliation);
//     data.add(ReportDataSet(kind.masterDataSet, result.rows, kind.masterAliases()));
//     data.add(ReportDataSet("统计条件", kind.conditionRecord(result.conditionRecord),
//                            kind.conditionAliases));
struct ReportPrintKind {
    enum Id {
        LineReconciliation,
        NoteReconciliation,
        SalesDetailByDate, // by day, month and year
        SalesDetailByCustomer,
        SalesDetailByHandler,
        SalesDetailByProduct,
        SalesOverallByDate, // by day, month and year
        SalesOverallByCustomer,
        SalesOverallByHandler,
    };

    Id id;
    QString caption;              // the print window's title: "送货明细打印"
    DefaultColumns columns;       // the default columns of the result
    QString masterDataSet;        // "明细表" or "主表"
    QStringList conditionAliases; // "QiRi=起日", ...: the "统计条件" fields offered

    static const QList<ReportPrintKind> &all();
    static const ReportPrintKind &of(Id id);

    // "FIELD=caption" for every column of the default set that is not always hidden: a column
    // the operator hid in the grid still prints, since the printout carries the whole result.
    QStringList masterAliases() const;
    // The "统计条件" row with only the fields this kind offers, in the row's order.
    DataTable conditionRecord(const DataTable &record) const;
};
