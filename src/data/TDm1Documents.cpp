// The document operations of the data module: numbering of new documents and the state rules
// of saving, deleting, auditing and voiding.
#include "TDm1.h"

#include "DialogService.h"
#include "DocumentNumbering.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "StringUtils.h"
#include "TUser.h"

#include <functional>

namespace {

// Log numbers for the operations below. SaveStatementFailed also marks any failure of the number
// preview. StateStatementFailed marks both a failed state statement and a failure of the
// transaction frame itself.
constexpr qint64 SaveStatementFailed = 201102131138;
constexpr qint64 FollowUpRaised = 201102131429;
constexpr qint64 CheckQueryFailed = 201102131527;
constexpr qint64 StateStatementFailed = 201102151218;

// Refusal texts shared by several operations. DatabaseFailed stands for any engine failure outside
// a save; the engine's own text then goes only to the log.
const QString NotFound = QStringLiteral("此单据不存在！");
const QString IsVoid = QStringLiteral("此单据已作废！");
const QString DatabaseFailed = QStringLiteral("数据库操作失败！");

// What the check query found of a document.
struct DocumentState
{
    bool queryFailed = false;
    // Two rows with the same lsh count as not found, just like none. When not found, yx and ysh
    // stay 0.
    bool found = false; // exactly one row
    int yx = 0;
    int ysh = 0;
};

// Reads yx and ysh inside the caller's transaction, before its change, so the check and the change
// commit or roll back together. A FirebirdError is caught here: queryFailed is set, the user
// message is set, and the query is logged.
DocumentState readState(FirebirdTransaction &transaction, const QString &name, const QString &lsh, QString &error)
{
    DocumentState state;
    const QString sql = "select yx, ysh from " + name + " where lsh = " + SqlQuote(lsh);
    try {
        const DataTable rows = transaction.query(sql);
        state.found = rows.rowCount() == 1;
        if (state.found) {
            state.yx = rows.value(0, 0).toInt();
            state.ysh = rows.value(0, 1).toInt();
        }
    } catch (const FirebirdError &e) {
        state.queryFailed = true;
        error = QStringLiteral("在查询这张单据时失败！");
        WriteErrorLog(e.message() + " sql:" + sql, AppInfo.LogFile, CheckQueryFailed);
    }
    return state;
}

// Runs one state-changing statement; false with the error set and logged.
bool runStateStatement(FirebirdTransaction &transaction, const QString &sql, QString &error)
{
    try {
        transaction.execute(sql);
        return true;
    } catch (const FirebirdError &e) {
        error = DatabaseFailed;
        WriteErrorLog(e.message() + " sql: " + sql, AppInfo.LogFile, StateStatementFailed);
        return false;
    }
}

// Copies the follow-up queries with the same bounds, each turned into text with only the serial
// key put in place. A value that is not a list comes back unchanged. Example: queries with bounds
// 1..2 give a result with bounds 1..2.
VariantArray withSerialKey(const VariantArray &queries, const QString &lsh)
{
    if (!queries.isArray())
        return queries;
    VariantArray out = VariantArray::withBounds(queries.lowBound(), queries.highBound());
    for (int i = queries.lowBound(); i <= queries.highBound(); ++i)
        out[i] = ReplacePlaceholders({queries.at(i).toString()}, lsh).constFirst();
    return out;
}

// SkipQueue leaves the command unqueued when the follow-up step throws. QueueAnyway queues it with
// whatever dmSuJuTonBu had stored by then.
enum class FollowUpFailure { SkipQueue, QueueAnyway };

// The common end of a document operation, after its commit: the follow-up queries, then the
// queue. A follow-up step that breaks down leaves a warning; the data is written either way.
void finish(TDm1 &dm, TCommandInfo &cmd, const VariantArray &followUps, QString &error, FollowUpFailure onFailure)
{
    try {
        // dmSuJuTonBu reports a failing query itself (logged, MessageID -1). Only an exception
        // that escapes it reaches the catch below.
        dm.dmSuJuTonBu(cmd, followUps);
    } catch (const std::exception &e) {
        WriteErrorLog(QString::fromUtf8(e.what()), AppInfo.LogFile, FollowUpRaised);
        // Replaces the error text, but the caller still returns true, because the commit already
        // happened.
        error = QStringLiteral("数据已正常写入，但在执行数据同步时失败，并不影响正常使用！");
        if (onFailure == FollowUpFailure::SkipQueue)
            return;
    }
    // Queued only after the commit, so windows learn only of data that is written. tmr1Timer hands
    // the command out on a later tick.
    dm.commandList().AddCommand(cmd);
}

// What an operation on an existing document does once the check query has read its state:
// false refuses (with `error` set) and rolls everything back.
using DocumentStep = std::function<bool(FirebirdTransaction &, const DocumentState &, QString &error)>;

// The frame of every operation on an existing document: the permission test, one transaction,
// the check query on `name`, the operation's own step, the commit, the follow-up step and the
// queue.
bool onExistingDocument(TDm1 &dm, quint8 qxh, QString &error, const QString &name, const QString &lsh,
                        TCommandInfo &cmd, const VariantArray &followUps, FollowUpFailure onFailure,
                        const DocumentStep &step)
{
    // Cleared first, because existsAndValid decides by whether `error` is still empty.
    error.clear();
    // A copy of the operator packet, since dmQuanXianYanZen takes it by reference.
    VariantArray user = CurUser.ToOle();
    if (!dm.dmQuanXianYanZen(error, user, qxh))
        return false;
    try {
        // Every return before the commit, and every exception, leaves the transaction to roll back
        // as it goes out of scope.
        FirebirdTransaction transaction(dm.SqlCon1);
        const DocumentState state = readState(transaction, name, lsh, error);
        // When the check query failed, the step never runs and readState's message stands.
        if (state.queryFailed || !step(transaction, state, error))
            return false;
        transaction.commit();
    } catch (const FirebirdError &e) {
        error = DatabaseFailed;
        WriteErrorLog(e.message(), AppInfo.LogFile, StateStatementFailed);
        return false;
    }
    // Runs after the transaction has closed, so a failing follow-up step cannot undo the write.
    finish(dm, cmd, followUps, error, onFailure);
    return true;
}

// The refusals shared by change and audit: the document must exist and be valid.
bool existsAndValid(const DocumentState &state, QString &error)
{
    // Only yx 1 is valid. Example: a voided document has yx 0 and is refused with IsVoid.
    if (!state.found)
        error = NotFound;
    else if (state.yx != 1)
        error = IsVoid;
    return error.isEmpty();
}

} // namespace

// The transaction is read-only and never committed, so the rule functions leave nothing behind.
// dmDjbcA draws the number again in its own transaction, so the saved number can differ from this
// preview. Any failure gives an empty string; a FirebirdError is also logged.
QString TDm1::dmGetNewBianHao(const QString &stName)
{
    try {
        FirebirdTransaction transaction(SqlCon1, FirebirdTransaction::Mode::ReadOnly);
        TBianHaoGuiZeInfo rule;
        QString number;
        if (GetBianHaoGuiZe(transaction, stName, rule) && CreateBianHao(transaction, rule, stName, number))
            return number;
    } catch (const FirebirdError &e) {
        WriteErrorLog(e.message(), AppInfo.LogFile, SaveStatementFailed);
    }
    return {};
}

// Order: permission, numbering rule, new number, serial key, the statements with both placeholders
// filled, the commit, then the follow-ups with the serial key only.
bool TDm1::dmDjbcA(const VariantArray &sqls, const VariantArray &followUps, QString &lsh, QString &error,
                   const QString &stName, TCommandInfo &cmd, quint8 qxh)
{
    error.clear();
    VariantArray user = CurUser.ToOle();
    if (!dmQuanXianYanZen(error, user, qxh))
        return false;
    // Declared outside the try so the catch can log the statement that failed. It is cleared
    // before the commit, so a failing commit logs an empty sql.
    QString statement;
    try {
        FirebirdTransaction transaction(SqlCon1);
        TBianHaoGuiZeInfo rule;
        if (!GetBianHaoGuiZe(transaction, stName, rule)) {
            error = QStringLiteral("取得编号规则失败！");
            return false;
        }
        QString number;
        // An empty number counts as a failure even when CreateBianHao reports success.
        if (!CreateBianHao(transaction, rule, stName, number) || number.isEmpty()) {
            error = QStringLiteral("取得新编号失败！");
            return false;
        }
        // lsh is written before the statements run. After a failure it therefore holds a key whose
        // document was rolled back.
        lsh = NewSerialKey();
        if (sqls.isArray())
            for (int i = sqls.lowBound(); i <= sqls.highBound(); ++i) {
                // ReplacePlaceholders works on a list, hence the one-element list and constFirst.
                statement = ReplacePlaceholders({sqls.at(i).toString()}, lsh, number).constFirst();
                transaction.execute(statement);
            }
        statement.clear();
        transaction.commit();
    } catch (const FirebirdError &e) {
        // A save shows the engine's own text, unlike the state operations.
        error = e.message();
        WriteErrorLog(e.message() + " sql: " + statement, AppInfo.LogFile, SaveStatementFailed);
        return false;
    }
    finish(*this, cmd, withSerialKey(followUps, lsh), error, FollowUpFailure::SkipQueue);
    return true;
}

bool TDm1::dmDjBcU(const VariantArray &sqls, const VariantArray &followUps, QString &error, const QString &lsh,
                   const QString &stName, TCommandInfo &cmd, quint8 qxh)
{
    // The state is read from `stName` as the table. The statements run trimmed but otherwise as
    // given, with no placeholders replaced.
    return onExistingDocument(
        *this, qxh, error, stName, lsh, cmd, followUps, FollowUpFailure::QueueAnyway,
        [&sqls](FirebirdTransaction &transaction, const DocumentState &state, QString &error) {
            if (!existsAndValid(state, error))
                return false;
            // Checked in this order: missing, then void, then audited.
            if (state.ysh == 1) {
                error = QStringLiteral("此单据已审核，如需修改请先反审本单！");
                return false;
            }
            QString statement;
            try {
                if (sqls.isArray())
                    for (int i = sqls.lowBound(); i <= sqls.highBound(); ++i) {
                        statement = sqls.at(i).toString().trimmed();
                        transaction.execute(statement);
                    }
                return true;
            } catch (const FirebirdError &e) {
                // A save reports the engine's own words, under the save's number.
                error = e.message();
                WriteErrorLog(e.message() + " sql: " + statement, AppInfo.LogFile, SaveStatementFailed);
                return false;
            }
        });
}

bool TDm1::dmDjSc(quint8 qxh, QString &error, TCommandInfo &cmd, const QString &tableName, const QString &lsh)
{
    // There are no follow-ups, so NeiRon stays as it is. A void document may be deleted. A missing
    // one returns true, commits an empty change and is still queued.
    return onExistingDocument(*this, qxh, error, tableName, lsh, cmd, {}, FollowUpFailure::SkipQueue,
                              [&](FirebirdTransaction &transaction, const DocumentState &state, QString &error) {
                                  // A document that is gone already counts as deleted.
                                  if (!state.found)
                                      return true;
                                  if (state.ysh == 1) {
                                      error = QStringLiteral("此单据已审核，如需删除请先反审本单！");
                                      return false;
                                  }
                                  // The lines go with the note (cascading foreign key).
                                  return runStateStatement(
                                      transaction, "delete from " + tableName + " where lsh = " + SqlQuote(lsh), error);
                              });
}

bool TDm1::dmDjsh(quint8 qxh, QString &error, const VariantArray &followUps, bool audit, TCommandInfo &cmd,
                  const QString &tableName, const QString &lsh)
{
    return onExistingDocument(
        *this, qxh, error, tableName, lsh, cmd, followUps, FollowUpFailure::QueueAnyway,
        [&](FirebirdTransaction &transaction, const DocumentState &state, QString &error) {
            if (!existsAndValid(state, error))
                return false;
            const QString where = " where lsh = " + SqlQuote(lsh);
            // Audit runs whenever ysh is not 1, and un-audit whenever ysh is not 0. Example:
            // auditing a document with ysh 1 runs no statement but still commits and queues the
            // command.
            if (audit && state.ysh != 1)
                return runStateStatement(transaction,
                                         "update " + tableName + " set shr = " + SqlQuote(CurUser.Name) +
                                             ", shsj = current_timestamp, ysh = 1" + where,
                                         error);
            if (!audit && state.ysh != 0)
                return runStateStatement(transaction,
                                         "update " + tableName + " set shr = null, shsj = null, ysh = 0" + where, error);
            return true; // already in that state
        });
}

bool TDm1::dmDjZfHf(quint8 qxh, QString &error, const VariantArray &followUps, bool restore, TCommandInfo &cmd,
                    const QString &tableName, const QString &lsh)
{
    // existsAndValid is not used here, since restoring must accept a void document. A void
    // document that is audited can still be restored.
    return onExistingDocument(
        *this, qxh, error, tableName, lsh, cmd, followUps, FollowUpFailure::QueueAnyway,
        [&](FirebirdTransaction &transaction, const DocumentState &state, QString &error) {
            if (!state.found) {
                error = NotFound;
                return false;
            }
            if (!restore && state.ysh == 1) {
                error = QStringLiteral("此单据已审核，如需作废请先反审本单！");
                return false;
            }
            // Only yx changes. Example: voiding (restore false) a document with yx 0 runs no
            // update, returns true and the command is still queued.
            const int wanted = restore ? 1 : 0;
            if (state.yx == wanted)
                return true; // already in that state
            return runStateStatement(transaction,
                                     "update " + tableName + " set yx = " + QString::number(wanted) +
                                         " where lsh = " + SqlQuote(lsh),
                                     error);
        });
}
