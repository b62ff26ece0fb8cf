#pragma once

#include "FirebirdBackup.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TDm1;

// What the operator types into the new-account-set dialog.
struct NewAccountSet {
    QString name;   // ztm
    QString folder; // ztdir: a folder under data/
    QString remark; // bz
};

// The account sets of an installation: the list in the settings database (table ztlb) with the
// administrator password that guards creating and deleting (table ztglmm), the folders under
// data/ that hold them, and backup, restore and reset of the open one. The questions, input boxes
// and messages go through the dialog service; the one window of its own, the new-account-set
// dialog, is handed in by the caller so this stays free of widgets.
//
// Works on the connections of the data module: the settings connection for the list, the
// account-set connection (and its read pool) for reset and restore.
class AccountSets final {
public:
    explicit AccountSets(TDm1 &dm);

    // The list ("select * from ZTLB order by jlrq asc") as a text packet, after (re)opening the
    // settings database. False when it cannot be opened (message shown) or read (logged).
    bool dmGetZtList(QString &xmlData);
    // Deletes every folder under AppInfo.DataPath whose name (any letter case) is not one of
    // `listedFolders`, with all it holds and without asking: what a deleted list entry leaves
    // behind. Files beside the folders (main.mdb) stay; a symbolic link is removed as a link,
    // never followed. Errors are ignored.
    static void RemoveUnlistedFolders(const QStringList &listedFolders);
    // Makes the folder of ZtInfo ready for use: when it is missing (deleted by hand), a copy of
    // the template folder defzt. False (message shown) when it cannot be written.
    static bool PrepareAccountSetFolder();

    // Asks for the administrator password and compares it with the stored one. False when
    // cancelled or wrong (message shown).
    bool ZangTaoGuanLiMiMaYanZen();
    // Changes the administrator password after checking the old one.
    bool dmXiuGaiGuanLiMiMa();

    // Asks for the new account set's details (the dialog); false when it was cancelled.
    using DetailsDialog = std::function<bool(NewAccountSet &details)>;
    // Creates an account set: password check, the details, a copy of defzt reset to an empty
    // state, then the list entry. True when created ("创建成功！" shown).
    bool dmXinJianZangTao(const DetailsDialog &askDetails);
    // The details dialog's check of its (already trimmed) texts: the message to show, or an
    // empty text when they may be used; the folder comes back in lower case.
    static QString CheckNewAccountSet(NewAccountSet &details);
    // Deletes the list entry of account set `ztm` after the password and a question; its folder
    // goes at the next list fill.
    bool dmSanCuZangTao(const QString &ztm);

    // The statements that empty an account set and leave one operator "默认员工" with every
    // permission and the empty password, and the numbering rule "No-"/"4204".
    static QStringList GetQingChuSql();
    // Runs GetQingChuSql on the database file `path` over a connection of its own.
    static bool ChuShiHuaZangTaoKu(const QString &path);

    // The proposed backup file name for the folder on `day`: "abc 2011-11-07 备份.LumBak".
    static QString ProposedBackupName(const QString &folder, const QDate &day);
    // Backs the database up to a file the operator chooses. False with `error` set (the message
    // for the user; "操作被用户取消！" when cancelled). An existing file is replaced only once
    // the new backup is complete.
    static bool BeiFenZangTao(const QString &database, const QString &folder, QString &error,
                              const FirebirdBackup::Progress &progress = {});
    // Replaces the database of account set `folder` with one restored from a backup file the
    // operator chooses, after two questions. The restore is built beside the database and takes
    // its place only when it is complete and holds an account set, so a failure leaves the
    // account set as it was. The database must not be attached by anyone.
    static bool HuiFuZangTao(const QString &name, const QString &folder, QString &error,
                             const FirebirdBackup::Progress &progress = {});

    // The menu commands on the open account set (ZtInfo), for the logged-in operator.
    // Backup: permission 6, then BeiFenZangTao; the outcome is shown.
    void Ztbf(const FirebirdBackup::Progress &progress = {});
    // Restore: permission 7, releases every connection to the database (the read pool
    // included), then HuiFuZangTao. True when restored: AskOnClose is then false and the program
    // must end. Otherwise the connections are open again.
    bool ZtHf(const FirebirdBackup::Progress &progress = {});
    // Clear all data: a question, then GetQingChuSql as one write with permission 40. True when
    // cleared: AskOnClose is then false and the program must end.
    bool QingChuSuoYouSuJu();

private:
    bool ensureSettingsOpen();
    // One statement on the settings connection in a transaction of its own; throws FirebirdError.
    void executeOnSettings(const QString &sql);

    TDm1 &m_dm;
};
