#pragma once

#include "DataTable.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class FirebirdConnection;
class ReadPool;
struct PooledConnection;

// How a query read off the UI thread ended.
struct QueryOutcome {
    enum class Status {
        Done,         // `table` holds every row
        Failed,       // the engine refused or broke off: `error` holds its text
        TooManyRows,  // more rows than the bound given: nothing is kept
        Cancelled,    // cancel() stopped it
        NoConnection, // no pooled connection could be had
    };
    Status status = Status::Failed;
    DataTable table;
    QString error;
    qint64 elapsedMs = 0; // from the first engine call to the last row read

    bool ok() const { return status == Status::Done; }
};

// Reads one query into a DataTable on a pooled connection off the UI thread, with an optional
// bound on the rows and a cancel that reaches into the engine (fb_cancel_operation), so that a
// statistic over years neither freezes the window nor has to run to its end:
//
//     connect(&m_query, &BackgroundQuery::finished, this, [this](const QueryOutcome &o) { ... });
//     m_query.start(dm.readPool(), sql, 200000);
//     ... m_query.cancel();             // from a 取消 button: finished() reports Cancelled
//
// Rows land in the table as the engine gives them (exact Money, dates), without the detour of
// a data packet. Only the newest query reports: one started while another runs cancels the
// older one, whose result goes unheard. Messages are the caller's: this object only reports.
class BackgroundQuery final : public QObject {
    Q_OBJECT

public:
    explicit BackgroundQuery(QObject *parent = nullptr);
    // Cancels a query still running and waits for it.
    ~BackgroundQuery() override;

    // `maxRows` 0 reads every row; otherwise a result of more rows ends as TooManyRows as soon
    // as row maxRows + 1 arrives.
    void start(ReadPool *pool, const QString &sql, int maxRows = 0);
    // Stops the running query; its finished() reports Cancelled.
    void cancel();
    bool isRunning() const { return m_running; }
    // Blocks until every query started has ended (for tests and benchmarks).
    void waitForAll();

    // The same work on the calling thread: reads `sql` on `connection` in a read-only
    // transaction. `cancelled` (may be null) is looked at between rows.
    static QueryOutcome read(FirebirdConnection &connection, const QString &sql, int maxRows,
                             const std::atomic<bool> *cancelled = nullptr);

signals:
    void finished(const QueryOutcome &outcome);

private:
    struct Run;
    static QueryOutcome readOn(PooledConnection *pooled, const QString &sql, int maxRows,
                               const std::shared_ptr<Run> &run);
    std::shared_ptr<Run> m_run; // the newest query's state, shared with its thread
    int m_generation = 0;
    bool m_running = false;
};
