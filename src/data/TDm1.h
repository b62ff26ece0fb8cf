#pragma once

#include "FirebirdConnection.h"
#include "TCommandInfo.h"
#include "TCommandList.h"
#include "TNetConClass.h"
#include "VariantArray.h"

#include <QObject>
#include <QTimer>

#include <memory>

// The data module: the one owner of the program's three database connections, the read pool
// and the command queue. Windows never open connections; they build SQL texts and call these
// operations, which report success as a bool and turn every database error into the fixed
// message and log entry of the place where it happened (no exception leaves an operation).
//
// Every operation that takes a permission number `qxh` first re-checks the logged-in operator
// (CurUser) against the database (dmQuanXianYanZen): a changed password, a cleared login flag,
// a deleted operator or a withdrawn permission take effect at the operator's next operation,
// whatever the menus still show. Number 2 (Permissions::NoneNeeded) is what every operator has.
//
// Lists: queries, statements and their results are VariantArrays; element i of a result list
// answers element i of the query list and has the same bounds. `{}` is "no list".
//
// Writing operations built elsewhere (numbering, the document lifecycle, account sets) follow
// the pattern of dmExcSql:
//
//     QString error;
//     VariantArray user = CurUser.ToOle();
//     if (!dm.dmQuanXianYanZen(error, user, qxh)) return false;
//     {
//         FirebirdTransaction tr(dm.SqlCon1);          // rolls back on any early exit
//         ... tr.execute(statement) for each, logging and returning on the first failure ...
//         tr.commit();
//     }
//     dm.dmSuJuTonBu(cmd, followUps);                   // after the commit, outside it
//     dm.commandList().AddCommand(cmd);                 // reaches every window on a later tick
//
// Runs on the main thread; needs a Qt event loop for the dispatch timer only.
class TDm1 final : public QObject {
    Q_OBJECT
public:
    // Sets AskOnClose and starts the dispatch timer (first tick after 1000 ms, then every 300).
    explicit TDm1(QObject *parent = nullptr);
    // Closes every connection.
    ~TDm1() override;

    // The data module the program created (the most recent one alive); null before.
    static TDm1 *instance();

    FirebirdConnection SqlCon1;              // the account-set database (data.mdb)
    QTimer tmr1;                             // the command dispatch
    FirebirdConnection SqlConXiangGuanSeZhi; // the print-template database (dymb.mdb)
    FirebirdConnection SqlConZangTaoLieBiao; // the settings database (main.mdb)

    // Connections ----------------------------------------------------------------------------

    // (Re)opens AppInfo.DataPath + "main.mdb". On failure shows "连接账套数据库失败!错误信息如下:"
    // with the engine's text, false.
    bool ConToZangTaoLieBiao();
    // (Re)opens ZtInfo.Path + "data.mdb" and renews the read pool. On failure shows
    // "连接到账套数据库失败！", false.
    bool dmConToZtDb();
    // (Re)opens ZtInfo.Path + "dymb.mdb", after making AppInfo.SetPath the current directory
    // (where report work files are looked for). On failure shows the one-instance error box with
    // error number 201104140944 and logs the engine's text, false. (The program has no
    // single-instance check of its own: the engine refuses a second process the files that
    // the first holds open, and this is where that shows.)
    bool ConToDyMbDb();
    // Closes the settings and account-set connections and frees the read pool; never fails.
    void CloseDm();

    // Loads the system settings: XtszInfo from the first row of xtsz (defaults when it has
    // none), then opens the template database, then the lookup-hint settings from section
    // "sys" of the account-set INI file. False when a step failed (its message was shown).
    bool GetXtSz();

    // Reads and writes -----------------------------------------------------------------------

    // Runs each query (on a pooled connection) and puts its result as a binary packet
    // (dmGetSj1) or a text packet (dmGetSj2) into `results`. A refused permission gives false
    // without a message; a failing query shows "数据库查询失败！" (201101261431, logged with
    // the query) and gives false, keeping the results stored so far. No query list: nothing
    // to read, true.
    bool dmGetSj1(const VariantArray &sqls, VariantArray &results, quint8 qxh);
    bool dmGetSj2(const VariantArray &sqls, VariantArray &results, quint8 qxh);

    // Runs the statements, exactly as given and in order, in one transaction on SqlCon1. The
    // first failure rolls everything back: `error` is "201101261431" followed by the engine's
    // text (logged with the statement), false. After the commit the follow-up queries fill
    // cmd.NeiRon (dmSuJuTonBu) and the command is queued for every window; true. A refused
    // permission puts its message into `error`, false, nothing written. No statement list
    // commits an empty transaction.
    bool dmExcSql(const VariantArray &sqls, const VariantArray &followUps, QString &error, TCommandInfo &cmd,
                  quint8 qxh);
    // Runs the follow-up queries on SqlCon1 and stores their text packets in cmd.NeiRon (same
    // bounds; blank queries skipped, their element left empty). A failing query is logged
    // (201101272257) and ends the run with cmd.MessageID -1. No follow-up list: NeiRon stays.
    void dmSuJuTonBu(TCommandInfo &cmd, const VariantArray &followUps);

    // Login and permissions ------------------------------------------------------------------

    // Verifies the operator packet on SqlCon1 (YonHuYanZen), then tests permission `qxh` on the
    // operator as just read from the database. On refusal `error` is the verification message
    // or "该操作需要：" + the permission's name + " 权限".
    bool dmQuanXianYanZen(QString &error, VariantArray &userPacket, quint8 qxh);
    // Opens the account set and returns the names of the operators (kdl = 1) in name order as
    // a text packet. False when it cannot be opened (message shown) or read (logged, 201101231816).
    bool dmGetUserNameList(QString &xmlData);
    // Opens the account set and logs the operator in: on success CurUser holds the operator
    // from the database with `userPass` (a digest) as Pass. On failure `reStr` holds the message
    // for the user; it stays empty when the account set could not be opened (that message was
    // shown already).
    bool dmDenLuYanZen(const QString &userName, const QString &userPass, QString &reStr);

    // Documents (TDm1Documents.cpp) ----------------------------------------------------------
    // Each runs in one transaction on SqlCon1 after the permission test; on any failure
    // nothing of it remains, `error` says why and no command is queued. After the commit the
    // follow-up queries fill cmd.NeiRon and the command is queued. A true result may still
    // carry a warning in `error` when the follow-up step itself broke down.

    // The next number of view `stName` by the rule of the same key; empty when the rule or the
    // number cannot be had. A preview: nothing is reserved.
    QString dmGetNewBianHao(const QString &stName);
    // Saves a new document: draws its number and serial key (handed to the caller in `lsh` at
    // once), puts them in place of the placeholders of every statement and of the follow-up
    // queries (a copy: `followUps` is not changed), and runs the statements.
    bool dmDjbcA(const VariantArray &sqls, const VariantArray &followUps, QString &lsh, QString &error,
                 const QString &stName, TCommandInfo &cmd, quint8 qxh);
    // Saves a changed document: refused unless it exists, is valid and is not audited.
    bool dmDjBcU(const VariantArray &sqls, const VariantArray &followUps, QString &error, const QString &lsh,
                 const QString &stName, TCommandInfo &cmd, quint8 qxh);
    // Deletes a document (its lines go with it); an audited one is refused, a missing one
    // counts as deleted.
    bool dmDjSc(quint8 qxh, QString &error, TCommandInfo &cmd, const QString &tableName, const QString &lsh);
    // Audits (`audit` true) or un-audits a valid document; already in that state: no change.
    bool dmDjsh(quint8 qxh, QString &error, const VariantArray &followUps, bool audit, TCommandInfo &cmd,
                const QString &tableName, const QString &lsh);
    // Restores (`restore` true) or voids a document; voiding an audited one is refused.
    bool dmDjZfHf(quint8 qxh, QString &error, const VariantArray &followUps, bool restore, TCommandInfo &cmd,
                  const QString &tableName, const QString &lsh);

    // Commands -------------------------------------------------------------------------------

    // Hands the oldest queued command to every TCommandReceiver, then drops it; one command per
    // tick. A 1140 command for the logged-in operator updates CurUser's permissions first, a
    // 1138 command reloads the decimals and company texts of XtszInfo from its first packet.
    // A receiver that throws is logged (201103041323) and the others still get the command.
    void tmr1Timer();

    TCommandList &commandList() { return fCmdList; }
    // The read pool; null while no account set is open.
    TNetConClass *connectionPool() const { return fNetCon.get(); }

private:
    bool readAll(const VariantArray &sqls, VariantArray &results, quint8 qxh, bool asText);

    std::unique_ptr<TNetConClass> fNetCon;
    TCommandList fCmdList;
};
