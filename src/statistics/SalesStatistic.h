#pragma once

#include "BackgroundQuery.h"
#include "ColumnSet.h"
#include "SalesStatisticResult.h"

#include <QObject>

#include <memory>

class DataModule;

// The domain side of a sales statistic window: produces the statistic off the UI thread and
// keeps the last one that succeeded.
//
//     SalesStatistic s(SalesStatisticKind::DetailByMonth);
//     connect(&s, &SalesStatistic::finished, this, [&](bool ok) { if (ok) show(*s.current()); });
//     s.produce(dm, panelConditions, layout);    // "生成报表"
//     s.cancel();                                // 取消
//
// A statistic over a period alone first folds the kept sums' waiting changes (a short
// transaction on the account set's own connection) and reads the sums; should the fold fail, it
// reads the notes, which gives the same rows. Messages go through the dialog service: the
// refusals before a statistic runs and a failed query ("数据库查询失败！", logged with its SQL).
// A cancelled statistic says nothing.
class SalesStatistic final : public QObject {
    Q_OBJECT

public:
    explicit SalesStatistic(SalesStatisticKind kind, QObject *parent = nullptr);
    ~SalesStatistic() override;

    const SalesStatisticDefinition &definition() const { return SalesStatisticDefinition::of(m_kind); }

    // "生成报表": the permission, the checks on the conditions, then the statistic. False when
    // refused at once (nothing runs; the message shown, none when the database withdrew the
    // permission); else finished() follows. `layout` gives the rows their display formats.
    bool produce(DataModule &dm, const StatisticsConditions &conditions, const ColumnSet &layout);
    // Stops the running statistic; finished(false) follows, and the kept one stays.
    void cancel();
    bool isRunning() const { return m_query.isRunning(); }
    // Blocks until the running statistic has reported (for tests and benchmarks).
    void waitForFinished();

    // The last statistic that succeeded; null before the first.
    const SalesStatisticResult *current() const { return m_current.get(); }

    // "当前用户没有“销售情况统计”的权限"
    QString permissionRefusal() const;
    // What printing or exporting without a row says.
    static QString noRowsMessage() { return QStringLiteral("当前没有可供操作的记录！"); }

signals:
    // After every statistic started: true when current() now holds it, false when it failed,
    // was cancelled or found no connection (current() unchanged).
    void finished(bool ok);

private:
    void take(const QueryOutcome &outcome);

    SalesStatisticKind m_kind;
    BackgroundQuery m_query;
    std::unique_ptr<SalesStatisticResult> m_pending; // the statistic running now, without rows
    ColumnSet m_pendingLayout;
    std::unique_ptr<SalesStatisticResult> m_current;
};
