#include "BackgroundQuery.h"

#include "FirebirdError.h"
#include "FirebirdStatement.h"
#include "FirebirdTransaction.h"
#include "ReadPool.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QMutex>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>

#include <ibase.h>

// What the UI thread and the reading thread share about one query. The lock keeps a cancel
// from reaching the connection after the reading thread has let it go.
struct BackgroundQuery::Run {
    QMutex lock;
    PooledConnection *connection = nullptr; // while the query runs on it
    std::atomic<bool> cancelled{false};
};

QueryOutcome BackgroundQuery::readOn(PooledConnection *pooled, const QString &sql, int maxRows,
                                     const std::shared_ptr<Run> &run) {
    ReadPool::Lease lease;
    lease.reset(pooled);
    Run &state = *run;
    QueryOutcome o;
    o.status = QueryOutcome::Status::Cancelled;
    {
        QMutexLocker lock(&state.lock);
        if (state.cancelled.load())
            return o;
        state.connection = pooled;
    }
    o = BackgroundQuery::read(pooled->connection, sql, maxRows, &state.cancelled);
    QMutexLocker lock(&state.lock);
    state.connection = nullptr;
    // A cancel that came after the engine's last call would fail the next reader of this
    // pooled connection.
    if (state.cancelled.load()) {
        pooled->connection.clearCancel();
        o.status = QueryOutcome::Status::Cancelled;
        o.table = DataTable();
    }
    return o;
}

BackgroundQuery::BackgroundQuery(QObject *parent) : QObject(parent) {}

BackgroundQuery::~BackgroundQuery() {
    cancel();
    waitForAll();
}

QueryOutcome BackgroundQuery::read(FirebirdConnection &connection, const QString &sql, int maxRows,
                                   const std::atomic<bool> *cancelled) {
    QueryOutcome o;
    QElapsedTimer clock;
    clock.start();
    try {
        FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
        FirebirdStatement statement(transaction, sql);
        statement.execute();
        DataTable table(statement.fields());
        QVariantList row;
        o.status = QueryOutcome::Status::Done;
        while (statement.fetch(row)) {
            if (cancelled && *cancelled) {
                o.status = QueryOutcome::Status::Cancelled;
                break;
            }
            if (maxRows > 0 && table.rowCount() == maxRows) {
                o.status = QueryOutcome::Status::TooManyRows;
                break;
            }
            table.appendRow(row);
        }
        if (o.ok()) {
            transaction.commit();
            o.table = std::move(table);
        }
    } catch (const FirebirdError &e) {
        o.status =
            e.gdsCode() == isc_cancelled ? QueryOutcome::Status::Cancelled : QueryOutcome::Status::Failed;
        o.error = e.message();
    }
    o.elapsedMs = clock.elapsed();
    return o;
}

void BackgroundQuery::start(ReadPool *pool, const QString &sql, int maxRows) {
    cancel();
    const int generation = ++m_generation;
    m_running = true;
    auto run = std::make_shared<Run>();
    m_run = run;
    auto *watcher = new QFutureWatcher<QueryOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        QueryOutcome outcome = watcher->result();
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        // A cancel asked for before the outcome arrives wins, even when the reader had already
        // finished: the caller has given up on these rows.
        if (m_run && m_run->cancelled.load() && outcome.status != QueryOutcome::Status::Cancelled) {
            outcome.status = QueryOutcome::Status::Cancelled;
            outcome.table = DataTable();
            outcome.error.clear();
        }
        m_running = false;
        m_run.reset();
        emit finished(outcome);
    });
    PooledConnection *pooled = nullptr;
    if (!pool || !pool->acquire(pooled)) {
        // Reported once the caller is back in its event loop, like any other outcome.
        watcher->setFuture(QtConcurrent::run([] {
            QueryOutcome o;
            o.status = QueryOutcome::Status::NoConnection;
            return o;
        }));
        return;
    }
    watcher->setFuture(
        QtConcurrent::run([pooled, sql, maxRows, run] { return readOn(pooled, sql, maxRows, run); }));
}

void BackgroundQuery::cancel() {
    if (!m_run)
        return;
    QMutexLocker lock(&m_run->lock);
    m_run->cancelled = true;
    if (m_run->connection)
        m_run->connection->connection.cancelOperation();
}

void BackgroundQuery::waitForAll() {
    for (QFutureWatcherBase *watcher : findChildren<QFutureWatcherBase *>(Qt::FindDirectChildrenOnly))
        watcher->waitForFinished();
}
