/*
 * Runs a sales statistic in the background and keeps the last one that succeeded. produce() checks
 * the operator's permission, then the refusal of the conditions trimmed to the window's groups,
 * then the database's permission check. It then builds a pending result holding the SQL, the
 * condition record and the words, and starts the query. The query's finished signal calls take(),
 * which either drops the pending result with a message or fills in its rows, display formats and
 * footer and makes it current. m_pending and m_pendingLayout carry the statistic from produce() to
 * take().
 */
#include "SalesStatistic.h"

#include "DataModule.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "Permissions.h"
#include "SalesStatement.h"
#include "SalesSummaries.h"
#include "StatisticsConditionBuilder.h"

#include <QEventLoop>

SalesStatistic::SalesStatistic(SalesStatisticKind kind, QObject *parent) : QObject(parent), m_kind(kind) {
    // Every outcome of the query, a cancellation included, comes back through take(), the only
    // place m_current is replaced.
    connect(&m_query, &BackgroundQuery::finished, this, &SalesStatistic::take);
}

SalesStatistic::~SalesStatistic() = default;

QString SalesStatistic::permissionRefusal() const {
    return QStringLiteral("当前用户没有“") + Permissions::name(definition().permission) +
           QStringLiteral("”的权限");
}

bool SalesStatistic::produce(DataModule &dm, const StatisticsConditions &conditions,
                             const ColumnSet &layout) {
    if (!currentOperator().hasPermission(definition().permission)) {
        showInfo(permissionRefusal());
        return false;
    }
    // Everything below uses c rather than conditions, so the groups the window hides take no part
    // in the refusal, the SQL, the record or the words.
    const StatisticsConditions c = SalesStatement::applicable(m_kind, conditions);
    if (const QString refusal = c.firstRefusal(); !refusal.isEmpty()) {
        showInfo(refusal);
        return false;
    }
    QString refusal;
    VariantArray user = currentOperator().toPacket();
    // No message of its own here: a refusal from the database returns false silently.
    if (!dm.checkPermission(refusal, user, definition().permission))
        return false;

    // The result is built aside so that m_current keeps the last good statistic until take()
    // accepts this one.
    auto pending = std::make_unique<SalesStatisticResult>();
    pending->kind = m_kind;
    pending->conditions = c;
    const int decimals = systemSettings().priceDecimals;
    pending->fromSummaries = SalesStatement::readsSummaries(m_kind, c);
    // Should the fold fail, the notes give the same rows, only slower.
    if (pending->fromSummaries && !SalesSummaries::tryFold(dm.accountSetConnection()))
        pending->fromSummaries = false;
    pending->sql = pending->fromSummaries ? SalesStatement::fromSummaries(m_kind, c, decimals)
                                          : SalesStatement::fromNotes(m_kind, c, decimals);
    pending->conditionRecord = StatisticsConditionBuilder::conditionRecord(c, ConditionRecordStyle::Sales);
    pending->words = StatisticsConditionBuilder::words(c);
    m_pending = std::move(pending);
    m_pendingLayout = layout;
    m_query.start(dm.readPool(), m_pending->sql);
    return true;
}

void SalesStatistic::cancel() {
    m_query.cancel();
}

void SalesStatistic::waitForFinished() {
    if (!isRunning())
        return;
    // A local event loop keeps events flowing, the query's finished signal among them, while the
    // call blocks; the early return avoids waiting for a signal that will never come.
    QEventLoop loop;
    connect(this, &SalesStatistic::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void SalesStatistic::take(const QueryOutcome &outcome) {
    // Moving m_pending out at once leaves it empty on every path, so a failed or cancelled
    // statistic is simply dropped and current() stays as it was.
    std::unique_ptr<SalesStatisticResult> result = std::move(m_pending);
    switch (outcome.status) {
    case QueryOutcome::Status::Done:
        break;
    case QueryOutcome::Status::Failed:
    case QueryOutcome::Status::TooManyRows: // no bound is set
        showError(QStringLiteral("数据库查询失败！"), outcome.error + QStringLiteral(" ML:") + result->sql,
                  appPaths().logFile, ErrorNumbers::QueryFailed);
        emit finished(false);
        return;
    case QueryOutcome::Status::NoConnection:
        showInfo(QStringLiteral("取得数据库连接时失败！"));
        emit finished(false);
        return;
    case QueryOutcome::Status::Cancelled:
        emit finished(false);
        return;
    }
    result->rows = outcome.table;
    // The display formats go on before the footer sums, which then read the same formatted rows.
    m_pendingLayout.applyDisplayFormats(result->rows);
    result->footer = ReconciliationResult::sums(result->rows, definition().footerFields);
    m_current = std::move(result);
    emit finished(true);
}
