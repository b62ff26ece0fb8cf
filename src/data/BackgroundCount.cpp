#include "BackgroundCount.h"

#include "DataSet.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FirebirdError.h"
#include "GlobalInfo.h"
#include "ReadPool.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct Result {
    bool ok = false;
    qint64 count = 0;
    QString error; // the engine's text; empty when no connection could be had
};

// Runs on the counting thread with a connection borrowed for it, and gives it back.
Result countOn(PooledConnection *pooled, const QString &sql) {
    Result r;
    ReadPool::Lease lease;
    lease.reset(pooled);
    try {
        DataSet rows(&pooled->connection);
        rows.setCommandText(sql);
        rows.open();
        r.count = rows.table().rowCount() > 0 ? rows.table().value(0, 0).toLongLong() : 0;
        r.ok = true;
    } catch (const FirebirdError &e) {
        r.error = e.message();
    }
    return r;
}

} // namespace

BackgroundCount::BackgroundCount(QObject *parent) : QObject(parent) {}

BackgroundCount::~BackgroundCount() {
    cancel();
    waitForAll();
}

void BackgroundCount::start(ReadPool *pool, const QString &sql) {
    const int generation = ++m_generation;
    m_running = true;
    auto *watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, sql] {
        const Result r = watcher->result();
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_running = false;
        if (r.ok) {
            emit counted(r.count);
            return;
        }
        // Shown on this thread, as the data module shows a failed read.
        if (r.error.isEmpty())
            showInfo(QStringLiteral("取得数据库连接时失败！"));
        else
            showError(QStringLiteral("数据库查询失败！"), r.error + QStringLiteral(" ML:") + sql,
                      appPaths().logFile, ErrorNumbers::QueryFailed);
        emit failed();
    });
    PooledConnection *pooled = nullptr;
    if (!pool || !pool->acquire(pooled)) {
        // Reported like a count that failed, once the caller is back in its event loop.
        watcher->setFuture(QtConcurrent::run([] { return Result(); }));
        return;
    }
    watcher->setFuture(QtConcurrent::run([pooled, sql] { return countOn(pooled, sql); }));
}

void BackgroundCount::cancel() {
    ++m_generation;
    m_running = false;
}

void BackgroundCount::waitForAll() {
    for (QFutureWatcherBase *watcher : findChildren<QFutureWatcherBase *>(Qt::FindDirectChildrenOnly))
        watcher->waitForFinished();
}
