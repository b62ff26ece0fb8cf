/*
 * Recomputes the selectivity of every active user index and notes when it was done in the table
 * sytj. The index names are read in a read-only transaction that ends before the writing one
 * starts. The statistics statements, the emptying of sytj and the insert of `now` share one
 * transaction and are committed together, so on failure the old date stays and recomputeIfDue
 * tries again on a later call.
 */
#include "IndexStatistics.h"

#include "FirebirdTransaction.h"

#include <QStringList>

void IndexStatistics::recompute(FirebirdConnection &connection, const QDateTime &now) {
    QStringList indexes;
    {
        FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
        // A null system flag or null inactive flag counts as 0, so only user indexes that are in
        // use are listed.
        const DataTable names = transaction.query(QStringLiteral(
            "select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0 "
            "and coalesce(rdb$index_inactive, 0) = 0"));
        for (int r = 0; r < names.rowCount(); ++r)
            indexes << names.value(r, 0).toString();
    }
    FirebirdTransaction transaction(connection);
    for (const QString &index : indexes)
        transaction.execute(QStringLiteral("set statistics index \"%1\"").arg(index));
    // Emptying the table first keeps a single row, so max(rq) is always the latest run.
    transaction.execute(QStringLiteral("delete from sytj"));
    transaction.execute(QStringLiteral("insert into sytj (rq) values (?)"), {now});
    transaction.commit();
}

QDateTime IndexStatistics::lastRecomputed(FirebirdConnection &connection) {
    FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
    return transaction.query(QStringLiteral("select max(rq) from sytj")).value(0, 0).toDateTime();
}

bool IndexStatistics::recomputeIfDue(FirebirdConnection &connection, const QDateTime &now) {
    const QDateTime last = lastRecomputed(connection);
    // Only the dates are compared: runs at 23:59 and at 00:01 the next day count as different
    // days. An empty sytj gives null, an invalid QDateTime, so the first call always runs.
    if (last.isValid() && last.date() == now.date())
        return false;
    recompute(connection, now);
    return true;
}
