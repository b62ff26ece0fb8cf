#pragma once

#include "Command.h"
#include "CommandQueue.h"
#include "FirebirdConnection.h"
#include "ReadPool.h"
#include "SchemaUpgrade.h"
#include "VariantArray.h"

#include <QObject>
#include <QTimer>

#include <memory>

struct SystemSettings;

// The data module: the one owner of the program's three database connections, the read pool
// and the command queue. Windows never open connections; they build SQL texts and call these
// operations, which report success as a bool and turn every database error into the fixed
// message and log entry of the place where it happened (no exception leaves an operation).
//
// Every operation that takes a permission number `permission` first re-checks the logged-in operator
// (currentOperator()) against the database (checkPermission): a changed password, a cleared login flag,
// a deleted operator or a withdrawn permission take effect at the operator's next operation,
// whatever the menus still show. Number 2 (Permissions::NoneNeeded) is what every operator has.
//
// Lists: queries, statements and their results are VariantArrays; element i of a result list
// answers element i of the query list and has the same bounds. `{}` is "no list".
//
// Writing operations built elsewhere (numbering, the document lifecycle, account sets) follow
// the pattern of execute:
//
//     QString error;
//     VariantArray user = currentOperator().toPacket();
//     if (!dm.checkPermission(error, user, permission)) return false;
//     {
//         FirebirdTransaction tr(dm.accountSetConnection());          // rolls back on any early exit
//         ... tr.execute(statement) for each, logging and returning on the first failure ...
//         tr.commit();
//     }
//     dm.runFollowUps(cmd, followUps);                   // after the commit, outside it
//     dm.commandQueue().add(cmd);                 // reaches every window on a later tick
//
// Runs on the main thread; needs a Qt event loop for the dispatch timer only.
class DataModule final : public QObject {
    Q_OBJECT
public:
    // Sets askOnClose and starts the dispatch timer (first tick after 1000 ms, then every 300).
    explicit DataModule(QObject *parent = nullptr);
    // Closes every connection.
    ~DataModule() override;

    // The data module the program created (the most recent one alive); null before.
    static DataModule *instance();

    FirebirdConnection &accountSetConnection() { return m_accountSetConnection; } // data.mdb
    FirebirdConnection &templateConnection() { return m_templateConnection; }     // dymb.mdb
    FirebirdConnection &settingsConnection() { return m_settingsConnection; }     // main.mdb
    const QTimer &dispatchTimer() const { return m_dispatchTimer; }

    // Connections ----------------------------------------------------------------------------

    // (Re)opens appPaths().dataFolder + "main.mdb". On failure shows "连接账套数据库失败!错误信息如下:"
    // with the engine's text, false.
    bool openSettingsDatabase();
    // (Re)opens currentAccountSet().path + "data.mdb", brings an account set of an older program up
    // to this one's schema (SchemaUpgrade) and renews the read pool. On failure shows
    // "连接到账套数据库失败！" (an upgrade's failure logged under 201111211000), false.
    bool openAccountSetDatabase();
    // Hears the progress of an upgrade that openAccountSetDatabase() runs (SchemaUpgrade::apply);
    // a window shows it while an account set of an older program is brought up to date.
    void setUpgradeProgress(SchemaUpgrade::Progress progress) { m_upgradeProgress = std::move(progress); }
    // (Re)opens currentAccountSet().path + "dymb.mdb", after making appPaths().settingsFolder the current
    // directory (where report work files are looked for). On failure shows the one-instance error box with
    // error number 201104140944 and logs the engine's text, false. (The program has no
    // single-instance check of its own: the engine refuses a second process the files that
    // the first holds open, and this is where that shows.)
    bool openTemplateDatabase();
    // Closes the settings and account-set connections and frees the read pool; never fails.
    void closeConnections();
    // Frees the read pool and closes the account-set connection only.
    void closeAccountSetDatabase();

    // Loads the system settings: systemSettings() from the first row of xtsz (defaults when it has
    // none), then opens the template database, then the lookup-hint settings from section
    // "sys" of the account-set INI file. False when a step failed (its message was shown).
    bool loadSystemSettings();
    // Stores `settings` (decimals, company texts, automatic adds) as the one row of xtsz under the
    // permission 系统设置 and publishes 1138 with that row, which every window takes its new
    // decimals from. False with `error` when refused or failed; systemSettings() is left to the
    // caller.
    bool saveSystemSettings(const SystemSettings &settings, qintptr senderHandle, QString &error);

    // Reads and writes -----------------------------------------------------------------------

    // Runs each query (on a pooled connection) and puts its result as a binary packet
    // (readBinary) or a text packet (readText) into `results`. A refused permission gives false
    // without a message; a failing query shows "数据库查询失败！" (201101261431, logged with
    // the query) and gives false, keeping the results stored so far. No query list: nothing
    // to read, true.
    bool readBinary(const VariantArray &sqls, VariantArray &results, quint8 permission);
    bool readText(const VariantArray &sqls, VariantArray &results, quint8 permission);

    // What execute requires of each statement: nothing, or that it changed a row (an update or
    // delete of one record, which a write that hits nothing must not report as done).
    enum class Rows { Any, AtLeastOne };
    // Runs the statements, exactly as given and in order, in one transaction on accountSetConnection. The
    // first failure rolls everything back: `error` is "201101261431" followed by the engine's
    // text (logged with the statement), false. With Rows::AtLeastOne a statement that changed no
    // row is a failure too, with `error` missingRecordMessage(). After the commit the follow-up
    // queries fill cmd.packets (runFollowUps) and the command is queued for every window; true. A
    // refused permission puts its message into `error`, false, nothing written. No statement
    // list commits an empty transaction.
    bool execute(const VariantArray &sqls, const VariantArray &followUps, QString &error, Command &cmd,
                 quint8 permission, Rows rows = Rows::Any);
    // "此记录在数据库中不存在！"
    static QString missingRecordMessage();
    // Runs the follow-up queries on accountSetConnection and stores their text packets in cmd.packets (same
    // bounds; blank queries skipped, their element left empty). A failing query is logged
    // (201101272257) and ends the run with cmd.messageId -1. No follow-up list: packets stays.
    void runFollowUps(Command &cmd, const VariantArray &followUps);

    // Login and permissions ------------------------------------------------------------------

    // Verifies the operator packet on accountSetConnection (verifyOperator), then tests permission
    // `permission` on the operator as just read from the database. On refusal `error` is the verification
    // message or "该操作需要：" + the permission's name + " 权限".
    bool checkPermission(QString &error, VariantArray &userPacket, quint8 permission);
    // Opens the account set and returns the names of the operators (kdl = 1) in name order as
    // a text packet. False when it cannot be opened (message shown) or read (logged, 201101231816).
    bool operatorNames(QString &packet);
    // Opens the account set and logs the operator in: on success currentOperator() holds the operator
    // from the database with the given `passwordDigest`. On failure `message` holds the
    // message for the user; it stays empty when the account set could not be opened (that message was shown
    // already).
    bool logIn(const QString &userName, const QString &passwordDigest, QString &message);

    // Documents (DataModuleDocuments.cpp) ----------------------------------------------------
    // Each runs in one transaction on accountSetConnection after the permission test; on any failure
    // nothing of it remains, `error` says why and no command is queued. After the commit the
    // follow-up queries fill cmd.packets and the command is queued. A true result may still
    // carry a warning in `error` when the follow-up step itself broke down.
    //
    // An operation on a stored document takes the `version` its window read (the note's xgcs,
    // which the database counts up at every change): once the document passed the refusals of
    // its state, it is refused with changedMeanwhileMessage() unless it is still that version,
    // so that a window never writes over what happened since it read the document. AnyVersion
    // skips the check (a window acting on the document it has just saved itself).
    static constexpr qint64 AnyVersion = -1;
    // "此单据已被修改，请关闭后重新打开再修改！"
    static QString changedMeanwhileMessage();

    // The next number of view `view` by the rule of the same key; empty when the rule or the
    // number cannot be had. A preview: nothing is reserved.
    QString previewNextNumber(const QString &view);
    // Saves a new document: draws its number and serial key (handed to the caller in `serialKey` at
    // once), puts them in place of the placeholders of every statement and of the follow-up
    // queries (a copy: `followUps` is not changed), and runs the statements.
    bool saveNewDocument(const VariantArray &sqls, const VariantArray &followUps, QString &serialKey,
                         QString &error, const QString &view, Command &cmd, quint8 permission);
    // Saves a changed document: refused unless it exists, is valid and is not audited.
    bool saveDocument(const VariantArray &sqls, const VariantArray &followUps, QString &error,
                      const QString &serialKey, const QString &view, Command &cmd, quint8 permission,
                      qint64 version = AnyVersion);
    // Deletes a document (its lines go with it); an audited one is refused, a missing one
    // counts as deleted.
    bool deleteDocument(quint8 permission, QString &error, Command &cmd, const QString &tableName,
                        const QString &serialKey, qint64 version = AnyVersion);
    // Audits (`audit` true) or un-audits a valid document; already in that state: no change.
    bool setAudited(quint8 permission, QString &error, const VariantArray &followUps, bool audit,
                    Command &cmd, const QString &tableName, const QString &serialKey,
                    qint64 version = AnyVersion);
    // Restores (`restore` true) or voids a document; voiding an audited one is refused.
    bool voidOrRestore(quint8 permission, QString &error, const VariantArray &followUps, bool restore,
                       Command &cmd, const QString &tableName, const QString &serialKey,
                       qint64 version = AnyVersion);
    // Runs the statements that change a part of a valid document which the audit does not lock
    // (`evenAudited`: the received amount) or does (the discount): refused as a changed
    // document is ("此单据不存在！", "此单据已作废！", "此单据已审核，如需修改请先反审本单！"), and
    // each statement must change a row.
    bool changeDocument(quint8 permission, QString &error, const VariantArray &sqls,
                        const VariantArray &followUps, bool evenAudited, Command &cmd,
                        const QString &tableName, const QString &serialKey, qint64 version = AnyVersion);

    // Commands -------------------------------------------------------------------------------

    // Hands the oldest queued command to every CommandReceiver, then drops it; one command per
    // tick. A 1140 command for the logged-in operator updates currentOperator()'s permissions first, a
    // 1138 command reloads the decimals and company texts of systemSettings() from its first packet.
    // A receiver that throws is logged (201103041323) and the others still get the command.
    void dispatchNextCommand();

    CommandQueue &commandQueue() { return m_commandQueue; }
    // The read pool; null while no account set is open.
    ReadPool *readPool() const { return m_readPool.get(); }

private:
    FirebirdConnection m_accountSetConnection;
    FirebirdConnection m_templateConnection;
    FirebirdConnection m_settingsConnection;
    QTimer m_dispatchTimer;

    bool readAll(const VariantArray &sqls, VariantArray &results, quint8 permission, bool asText);

    std::unique_ptr<ReadPool> m_readPool;
    SchemaUpgrade::Progress m_upgradeProgress;
    CommandQueue m_commandQueue;
};
