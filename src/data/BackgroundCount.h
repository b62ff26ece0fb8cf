#pragma once

#include <QObject>
#include <QString>

class ReadPool;

// Counts rows on a pooled connection off the UI thread, so that a list shows its page while
// the engine visits every record for count(*) (about 0.3 s at 200,000 notes):
//
//     connect(&m_count, &BackgroundCount::counted, this, [this](qint64 n) { ... status line ... });
//     m_count.start(dm.readPool(), list.countSql());
//
// Only the newest count reports: one started while another runs makes the older one's result
// go unheard. A failed count is shown as a failed query is ("数据库查询失败！", logged with its
// SQL) and reported by `failed`. The connection is borrowed from the pool on this thread and
// given back by the counting thread; the pool waits for it before it closes, and this object
// waits for its counts when it goes.
class BackgroundCount final : public QObject {
    Q_OBJECT

public:
    explicit BackgroundCount(QObject *parent = nullptr);
    ~BackgroundCount() override;

    // `sql` gives one row whose first column is the count.
    void start(ReadPool *pool, const QString &sql);
    // Forgets the count running now: its result goes unheard.
    void cancel();
    bool isRunning() const { return m_running; }
    // Blocks until every count started has ended (for tests and benchmarks).
    void waitForAll();

signals:
    void counted(qint64 count);
    void failed();

private:
    int m_generation = 0;
    bool m_running = false;
};
