/*
 * Runs a reconciliation statement through a BackgroundQuery and keeps the last result that
 * succeeded. produce checks the operator's permission and the conditions, showing a message on
 * refusal. resort reruns the kept conditions with a new layout. Both go through start, which
 * checks the database permission, builds the pending result and starts the query. take receives
 * the outcome, adds the rows and footer, and only then replaces the current result.
 */
#include "Reconciliation.h"

#include "DataModule.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "Permissions.h"
#include "StatisticsConditionBuilder.h"

#include <QEventLoop>

Reconciliation::Reconciliation(ReconciliationKind kind, QObject *parent) : QObject(parent), m_kind(kind) {
    // Every outcome of the query, a cancellation included, arrives in take.
    connect(&m_query, &BackgroundQuery::finished, this, &Reconciliation::take);
}

Reconciliation::~Reconciliation() = default;

QString Reconciliation::permissionRefusal() const {
    return QStringLiteral("当前用户没有“") + Permissions::name(definition().permission) +
           QStringLiteral("”的权限");
}

bool Reconciliation::produce(DataModule &dm, const StatisticsConditions &conditions,
                             const ColumnSet &layout) {
    if (!currentOperator().hasPermission(definition().permission)) {
        showInfo(permissionRefusal());
        return false;
    }
    const StatisticsConditions c = conditions.trimmed();
    // The trimmed conditions are both checked and run, so what runs is exactly what was checked.
    if (const QString refusal = c.firstRefusal(); !refusal.isEmpty()) {
        showInfo(refusal);
        return false;
    }
    return start(dm, c, layout);
}

bool Reconciliation::resort(DataModule &dm, const ColumnSet &layout) {
    if (!m_current)
        return false;
    return start(dm, m_current->conditions, layout);
}

bool Reconciliation::start(DataModule &dm, const StatisticsConditions &conditions, const ColumnSet &layout) {
    QString refusal;
    VariantArray user = currentOperator().toPacket();
    // This check shows nothing here: a refusal just returns false before anything is built or
    // started.
    if (!dm.checkPermission(refusal, user, definition().permission))
        return false;
    // The pending result holds everything but the rows. The layout is kept beside it because take
    // applies its display formats to the rows once they arrive.
    auto pending = std::make_unique<ReconciliationResult>();
    pending->kind = m_kind;
    pending->conditions = conditions;
    pending->conditionPart = ReconciliationStatement::conditionPart(m_kind, conditions);
    pending->sql = ReconciliationStatement::sql(m_kind, conditions, layout);
    pending->conditionRecord =
        StatisticsConditionBuilder::conditionRecord(conditions, ConditionRecordStyle::Reconciliation);
    m_pending = std::move(pending);
    m_pendingLayout = layout;
    m_query.start(dm.readPool(), m_pending->sql, m_maxRows);
    return true;
}

void Reconciliation::cancel() {
    m_query.cancel();
}

void Reconciliation::waitForFinished() {
    if (!isRunning())
        return;
    // A local event loop keeps events flowing, take included, until finished is emitted. An idle
    // object returns at once.
    QEventLoop loop;
    connect(this, &Reconciliation::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void Reconciliation::take(const QueryOutcome &outcome) {
    // Moving the pending result out first clears it on every path. Each failure case drops it and
    // leaves m_current untouched.
    std::unique_ptr<ReconciliationResult> result = std::move(m_pending);
    switch (outcome.status) {
    case QueryOutcome::Status::Done:
        break;
    case QueryOutcome::Status::Failed:
        showError(QStringLiteral("数据库查询失败！"), outcome.error + QStringLiteral(" ML:") + result->sql,
                  appPaths().logFile, ErrorNumbers::QueryFailed);
        emit finished(false);
        return;
    case QueryOutcome::Status::TooManyRows:
        showInfo(tooManyRowsMessage());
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
    m_pendingLayout.applyDisplayFormats(result->rows);
    result->footer = ReconciliationResult::sums(result->rows, definition().footerFields);
    // The result is complete before it replaces m_current, so a receiver of finished(true) sees
    // the rows, formats and footer together.
    m_current = std::move(result);
    emit finished(true);
}
