// The document operations of the data module: numbering of new documents and the state rules
// of saving, deleting, auditing and voiding.
#include "DataModule.h"

#include "DialogService.h"
#include "DocumentNumbering.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "StringUtils.h"

#include <functional>

namespace {

constexpr qint64 SaveStatementFailed = 201102131138;
constexpr qint64 FollowUpRaised = 201102131429;
constexpr qint64 CheckQueryFailed = 201102131527;
constexpr qint64 StateStatementFailed = 201102151218;

const QString NotFound = QStringLiteral("此单据不存在！");
const QString IsVoid = QStringLiteral("此单据已作废！");
const QString DatabaseFailed = QStringLiteral("数据库操作失败！");

// What the check query found of a document.
struct DocumentState {
    bool queryFailed = false;
    bool found = false; // exactly one row
    int valid = 0;
    int audited = 0;
    qint64 version = 0; // the count of its changes
};

DocumentState readState(FirebirdTransaction &transaction, const QString &name, const QString &serialKey,
                        QString &error) {
    DocumentState state;
    const QString sql = "select yx, ysh, xgcs from " + name + " where lsh = " + sqlQuote(serialKey);
    try {
        const DataTable rows = transaction.query(sql);
        state.found = rows.rowCount() == 1;
        if (state.found) {
            state.valid = rows.value(0, 0).toInt();
            state.audited = rows.value(0, 1).toInt();
            state.version = rows.value(0, 2).toLongLong();
        }
    } catch (const FirebirdError &e) {
        state.queryFailed = true;
        error = QStringLiteral("在查询这张单据时失败！");
        writeErrorLog(e.message() + " sql:" + sql, appPaths().logFile, CheckQueryFailed);
    }
    return state;
}

// Runs one state-changing statement; false with the error set and logged.
bool runStateStatement(FirebirdTransaction &transaction, const QString &sql, QString &error) {
    try {
        transaction.execute(sql);
        return true;
    } catch (const FirebirdError &e) {
        error = DatabaseFailed;
        writeErrorLog(e.message() + " sql: " + sql, appPaths().logFile, StateStatementFailed);
        return false;
    }
}

VariantArray withSerialKey(const VariantArray &queries, const QString &serialKey) {
    if (!queries.isArray())
        return queries;
    VariantArray out = VariantArray::withBounds(queries.lowBound(), queries.highBound());
    for (int i = queries.lowBound(); i <= queries.highBound(); ++i)
        out[i] = replacePlaceholders({queries.at(i).toString()}, serialKey).constFirst();
    return out;
}

enum class FollowUpFailure { SkipQueue, QueueAnyway };

// The common end of a document operation, after its commit: the follow-up queries, then the
// queue. A follow-up step that breaks down leaves a warning; the data is written either way.
void finish(DataModule &dm, Command &cmd, const VariantArray &followUps, QString &error,
            FollowUpFailure onFailure) {
    try {
        dm.runFollowUps(cmd, followUps);
    } catch (const std::exception &e) {
        writeErrorLog(QString::fromUtf8(e.what()), appPaths().logFile, FollowUpRaised);
        error = QStringLiteral("数据已正常写入，但在执行数据同步时失败，并不影响正常使用！");
        if (onFailure == FollowUpFailure::SkipQueue)
            return;
    }
    dm.commandQueue().add(cmd);
}

// What an operation on an existing document does once the check query has read its state:
// false refuses (with `error` set) and rolls everything back.
using DocumentStep = std::function<bool(FirebirdTransaction &, const DocumentState &, QString &error)>;

// How a failure of the transaction itself (start, commit) is reported: a save in the engine's
// own words under the save's number, a state change as a database failure under its own.
enum class Operation { Save, StateChange };

// The frame of every operation on an existing document: the permission test, one transaction,
// the check query on `name`, the operation's own step, the commit, the follow-up step and the
// queue.
bool onExistingDocument(DataModule &dm, Operation operation, quint8 permission, QString &error,
                        const QString &name, const QString &serialKey, Command &cmd,
                        const VariantArray &followUps, FollowUpFailure onFailure, const DocumentStep &step) {
    error.clear();
    VariantArray user = currentOperator().toPacket();
    if (!dm.checkPermission(error, user, permission))
        return false;
    try {
        FirebirdTransaction transaction(dm.accountSetConnection());
        const DocumentState state = readState(transaction, name, serialKey, error);
        if (state.queryFailed || !step(transaction, state, error))
            return false;
        transaction.commit();
    } catch (const FirebirdError &e) {
        const bool save = operation == Operation::Save;
        error = save ? e.message() : DatabaseFailed;
        writeErrorLog(e.message(), appPaths().logFile, save ? SaveStatementFailed : StateStatementFailed);
        return false;
    }
    finish(dm, cmd, followUps, error, onFailure);
    return true;
}

// The refusals shared by change and audit: the document must exist and be valid.
bool existsAndValid(const DocumentState &state, QString &error) {
    if (!state.found)
        error = NotFound;
    else if (state.valid != 1)
        error = IsVoid;
    return error.isEmpty();
}

// The document is still the version its window read (or the window did not ask).
bool sameVersion(const DocumentState &state, qint64 version, QString &error) {
    if (version == DataModule::AnyVersion || state.version == version)
        return true;
    error = DataModule::changedMeanwhileMessage();
    return false;
}

// Runs the statements of a save or a change, in the engine's own words on failure.
bool runSaveStatements(FirebirdTransaction &transaction, const VariantArray &sqls, bool eachChangesARow,
                       QString &error) {
    QString statement;
    try {
        if (sqls.isArray())
            for (int i = sqls.lowBound(); i <= sqls.highBound(); ++i) {
                statement = sqls.at(i).toString().trimmed();
                if (transaction.execute(statement) == 0 && eachChangesARow) {
                    error = NotFound;
                    return false;
                }
            }
        return true;
    } catch (const FirebirdError &e) {
        // A save reports the engine's own words, under the save's number.
        error = e.message();
        writeErrorLog(e.message() + " sql: " + statement, appPaths().logFile, SaveStatementFailed);
        return false;
    }
}

const QString IsAudited = QStringLiteral("此单据已审核，如需修改请先反审本单！");

} // namespace

QString DataModule::changedMeanwhileMessage() {
    return QStringLiteral("此单据已被修改，请关闭后重新打开再修改！");
}

QString DataModule::previewNextNumber(const QString &view) {
    try {
        FirebirdTransaction transaction(m_accountSetConnection, FirebirdTransaction::Mode::ReadOnly);
        NumberingRule rule;
        QString number;
        if (readNumberingRule(transaction, view, rule) && nextDocumentNumber(transaction, rule, view, number))
            return number;
    } catch (const FirebirdError &e) {
        writeErrorLog(e.message(), appPaths().logFile, SaveStatementFailed);
    }
    return {};
}

bool DataModule::saveNewDocument(const VariantArray &sqls, const VariantArray &followUps, QString &serialKey,
                                 QString &error, const QString &view, Command &cmd, quint8 permission) {
    error.clear();
    VariantArray user = currentOperator().toPacket();
    if (!checkPermission(error, user, permission))
        return false;
    QString statement;
    try {
        FirebirdTransaction transaction(m_accountSetConnection);
        NumberingRule rule;
        if (!readNumberingRule(transaction, view, rule)) {
            error = QStringLiteral("取得编号规则失败！");
            return false;
        }
        QString number;
        if (!nextDocumentNumber(transaction, rule, view, number) || number.isEmpty()) {
            error = QStringLiteral("取得新编号失败！");
            return false;
        }
        serialKey = newSerialKey();
        if (sqls.isArray())
            for (int i = sqls.lowBound(); i <= sqls.highBound(); ++i) {
                statement = replacePlaceholders({sqls.at(i).toString()}, serialKey, number).constFirst();
                transaction.execute(statement);
            }
        statement.clear();
        transaction.commit();
    } catch (const FirebirdError &e) {
        error = e.message();
        writeErrorLog(e.message() + " sql: " + statement, appPaths().logFile, SaveStatementFailed);
        return false;
    }
    finish(*this, cmd, withSerialKey(followUps, serialKey), error, FollowUpFailure::SkipQueue);
    return true;
}

bool DataModule::saveDocument(const VariantArray &sqls, const VariantArray &followUps, QString &error,
                              const QString &serialKey, const QString &view, Command &cmd, quint8 permission,
                              qint64 version) {
    return onExistingDocument(
        *this, Operation::Save, permission, error, view, serialKey, cmd, followUps,
        FollowUpFailure::QueueAnyway,
        [&sqls, version](FirebirdTransaction &transaction, const DocumentState &state, QString &error) {
            if (!existsAndValid(state, error))
                return false;
            if (state.audited == 1) {
                error = IsAudited;
                return false;
            }
            return sameVersion(state, version, error) && runSaveStatements(transaction, sqls, false, error);
        });
}

bool DataModule::changeDocument(quint8 permission, QString &error, const VariantArray &sqls,
                                const VariantArray &followUps, bool evenAudited, Command &cmd,
                                const QString &tableName, const QString &serialKey, qint64 version) {
    return onExistingDocument(
        *this, Operation::Save, permission, error, tableName, serialKey, cmd, followUps,
        FollowUpFailure::QueueAnyway,
        [&](FirebirdTransaction &transaction, const DocumentState &state, QString &error) {
            if (!existsAndValid(state, error))
                return false;
            if (state.audited == 1 && !evenAudited) {
                error = IsAudited;
                return false;
            }
            return sameVersion(state, version, error) && runSaveStatements(transaction, sqls, true, error);
        });
}

bool DataModule::deleteDocument(quint8 permission, QString &error, Command &cmd, const QString &tableName,
                                const QString &serialKey, qint64 version) {
    return onExistingDocument(
        *this, Operation::StateChange, permission, error, tableName, serialKey, cmd, {},
        FollowUpFailure::SkipQueue,
        [&](FirebirdTransaction &transaction, const DocumentState &state, QString &error) {
            // A document that is gone already counts as deleted.
            if (!state.found)
                return true;
            if (state.audited == 1) {
                error = QStringLiteral("此单据已审核，如需删除请先反审本单！");
                return false;
            }
            if (!sameVersion(state, version, error))
                return false;
            // The lines go with the note (cascading foreign key).
            return runStateStatement(
                transaction, "delete from " + tableName + " where lsh = " + sqlQuote(serialKey), error);
        });
}

bool DataModule::setAudited(quint8 permission, QString &error, const VariantArray &followUps, bool audit,
                            Command &cmd, const QString &tableName, const QString &serialKey,
                            qint64 version) {
    return onExistingDocument(
        *this, Operation::StateChange, permission, error, tableName, serialKey, cmd, followUps,
        FollowUpFailure::QueueAnyway,
        [&](FirebirdTransaction &transaction, const DocumentState &state, QString &error) {
            if (!existsAndValid(state, error) || !sameVersion(state, version, error))
                return false;
            const QString where = " where lsh = " + sqlQuote(serialKey);
            if (audit && state.audited != 1)
                return runStateStatement(transaction,
                                         "update " + tableName +
                                             " set shr = " + sqlQuote(currentOperator().name) +
                                             ", shsj = current_timestamp, ysh = 1" + where,
                                         error);
            if (!audit && state.audited != 0)
                return runStateStatement(
                    transaction, "update " + tableName + " set shr = null, shsj = null, ysh = 0" + where,
                    error);
            return true; // already in that state
        });
}

bool DataModule::voidOrRestore(quint8 permission, QString &error, const VariantArray &followUps, bool restore,
                               Command &cmd, const QString &tableName, const QString &serialKey,
                               qint64 version) {
    return onExistingDocument(
        *this, Operation::StateChange, permission, error, tableName, serialKey, cmd, followUps,
        FollowUpFailure::QueueAnyway,
        [&](FirebirdTransaction &transaction, const DocumentState &state, QString &error) {
            if (!state.found) {
                error = NotFound;
                return false;
            }
            if (!restore && state.audited == 1) {
                error = QStringLiteral("此单据已审核，如需作废请先反审本单！");
                return false;
            }
            if (!sameVersion(state, version, error))
                return false;
            const int wanted = restore ? 1 : 0;
            if (state.valid == wanted)
                return true; // already in that state
            return runStateStatement(transaction,
                                     "update " + tableName + " set yx = " + QString::number(wanted) +
                                         " where lsh = " + sqlQuote(serialKey),
                                     error);
        });
}
