/*
 * Keeps the sales sum tables in step with the notes by running stored procedures. hzhb folds the
 * waiting changes. hzcj is called once per month with that month's first day. tryFold() wraps
 * fold() for callers that log instead of throw. rebuild() clears every sum table and then runs
 * hzcj for each month monthsOfNotes() finds.
 */
#include "SalesSummaries.h"

#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"

void SalesSummaries::fold(FirebirdConnection &connection) {
    FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::Snapshot);
    transaction.execute(QStringLiteral("execute procedure hzhb"));
    transaction.commit();
}

bool SalesSummaries::tryFold(FirebirdConnection &connection) {
    try {
        fold(connection);
    } catch (const FirebirdError &e) {
        writeErrorLog(e.logText(), appPaths().logFile, ErrorNumbers::SummaryFoldFailed);
        return false;
    }
    return true;
}

QList<QDate> SalesSummaries::monthsOfNotes(FirebirdConnection &connection) {
    FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
    const DataTable range = transaction.query(QStringLiteral("select min(ywrq), max(ywrq) from shdzb"));
    QList<QDate> months;
    const QDate first = range.value(0, 0).toDate();
    const QDate last = range.value(0, 1).toDate();
    // min and max are null when there are no notes, which gives invalid dates and an empty list.
    if (!first.isValid() || !last.isValid())
        return months;
    // Starting from the first of the earliest month includes every month touched. Notes from 15
    // Jan to 3 Mar give 1 Jan, 1 Feb and 1 Mar.
    for (QDate m(first.year(), first.month(), 1); m <= last; m = m.addMonths(1))
        months << m;
    return months;
}

void SalesSummaries::rebuild(FirebirdConnection &connection, const Progress &progress) {
    const QList<QDate> months = monthsOfNotes(connection);
    FirebirdTransaction transaction(connection);
    // Months without notes keep no sums either.
    for (const char *table : {"hzbd", "rhz", "khyhz", "jsryhz", "spyhz"})
        transaction.execute(QStringLiteral("delete from ") + QLatin1String(table));
    int done = 0;
    for (const QDate &month : months) {
        // Both parameters are the same first day of the month.
        transaction.execute(QStringLiteral("execute procedure hzcj(?, ?)"), {month, month});
        if (progress)
            progress(++done, int(months.size()));
    }
    // One commit covers the clears and all months, so the sums are replaced only when every month
    // succeeded.
    transaction.commit();
}
