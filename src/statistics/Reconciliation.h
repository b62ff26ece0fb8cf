#pragma once

#include "BackgroundQuery.h"
#include "ColumnSet.h"
#include "ReconciliationResult.h"

#include <QObject>

#include <memory>

class DataModule;

// The domain side of a reconciliation window: produces a statement off the UI thread and
// keeps the last one that succeeded.
//
//     Reconciliation r(ReconciliationKind::Lines);
//     connect(&r, &Reconciliation::finished, this, [&](bool ok) { if (ok) showRows(*r.current()); });
//     r.produce(dm, panelConditions, layout);    // "生成报表"
//     r.resort(dm, layout);                      // a title click, a saved 多列排序
//     r.cancel();                                // 取消
//
// Messages go through the dialog service: the refusals before a statement runs, a failed query
// ("数据库查询失败！", logged with its SQL, as every failed read), and a result too large to
// show. A cancelled statement says nothing. The permission is checked twice, as for every
// read: against the operator in memory with a message, then against the database silently.
class Reconciliation final : public QObject {
    Q_OBJECT

public:
    // A result larger than this is refused whole.
    static constexpr int MaxRows = 200000;
    static QString tooManyRowsMessage() {
        return QStringLiteral("统计结果超过200000行，请缩小统计条件后重试。");
    }

    explicit Reconciliation(ReconciliationKind kind, QObject *parent = nullptr);
    ~Reconciliation() override;

    const ReconciliationDefinition &definition() const { return ReconciliationDefinition::of(m_kind); }

    // "生成报表": the permission, the checks on the conditions, then the statement. False when
    // refused at once (nothing runs; the message shown, none when the database withdrew the
    // permission); else finished() follows.
    bool produce(DataModule &dm, const StatisticsConditions &conditions, const ColumnSet &layout);
    // The kept statement's conditions in the layout's (new) order, without the checks. False,
    // and nothing runs, before a statement succeeded.
    bool resort(DataModule &dm, const ColumnSet &layout);
    // Stops the running statement; finished(false) follows, and the kept one stays.
    void cancel();
    bool isRunning() const { return m_query.isRunning(); }
    // Blocks until the running statement has reported (for tests and benchmarks).
    void waitForFinished();

    // The last statement that succeeded; null before the first.
    const ReconciliationResult *current() const { return m_current.get(); }

    // The permission message of "生成报表".
    QString permissionRefusal() const;
    // The bound on the rows (MaxRows unless a test lowers it).
    void setMaxRows(int rows) { m_maxRows = rows; }

signals:
    // After every statement started: true when current() now holds it, false when it failed,
    // was refused by the database, came too large or was cancelled (current() unchanged).
    void finished(bool ok);

private:
    bool start(DataModule &dm, const StatisticsConditions &conditions, const ColumnSet &layout);
    void take(const QueryOutcome &outcome);

    ReconciliationKind m_kind;
    int m_maxRows = MaxRows;
    BackgroundQuery m_query;
    std::unique_ptr<ReconciliationResult> m_pending; // the statement running now, without rows
    ColumnSet m_pendingLayout;
    std::unique_ptr<ReconciliationResult> m_current;
};
