#pragma once

#include "AutoBackup.h"
#include "FirebirdBackup.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class DataModule;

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
    explicit AccountSets(DataModule &dm);

    // The list ("select * from ZTLB order by jlrq asc") as a text packet, after (re)opening the
    // settings database. False when it cannot be opened (message shown) or read (logged).
    bool readList(QString &packet);
    // Deletes every folder under appPaths().dataFolder whose name (any letter case) is not one of
    // `listedFolders`, with all it holds and without asking: what a deleted list entry leaves
    // behind. A folder whose database still opens as an account set stays (logged) and is
    // returned, unless remove() marked it: its entry was lost, not deleted, and create() lists
    // it again. Files beside the
    // folders (main.mdb) stay; a symbolic link is removed as a link, never followed. Errors are
    // ignored.
    static QStringList removeUnlistedFolders(const QStringList &listedFolders);
    // Makes the folder of currentAccountSet() ready for use: when it is missing (deleted by hand), a copy of
    // the template folder defzt; else what a restore cut short left is put right. False (message
    // shown) when it cannot be written.
    static bool prepareFolder();

    // Asks for the administrator password and compares it with the stored one. False when
    // cancelled or wrong (message shown).
    bool verifyAdministratorPassword();
    // Changes the administrator password after checking the old one.
    bool changeAdministratorPassword();

    // Asks for the new account set's details (the dialog); false when it was cancelled.
    using DetailsDialog = std::function<bool(NewAccountSet &details)>;
    // Creates an account set: password check, the details, a copy of defzt reset to an empty
    // state, then the list entry. A folder of that name that still holds an account set is
    // listed again after a question instead. True when created ("创建成功！" shown).
    bool create(const DetailsDialog &askDetails);
    // The details dialog's check of its (already trimmed) texts: the message to show, or an
    // empty text when they may be used; the folder comes back in lower case.
    static QString checkNewAccountSet(NewAccountSet &details);
    // Deletes the list entry of account set `name` after the password and a question; its folder
    // is marked as deleted and goes at the next list fill.
    bool remove(const QString &name);

    // The statements that empty an account set and leave one operator "默认员工" with every
    // permission and the empty password, and the numbering rule "No-"/"4204".
    static QStringList clearingStatements();
    // Runs clearingStatements on the database file `path` over a connection of its own.
    static bool clearDatabase(const QString &path);

    // The proposed backup file name for the folder on `day`: "abc 2011-11-07 备份.LumBak".
    static QString proposedBackupName(const QString &folder, const QDate &day);
    // Backs the database up to a file the operator chooses. False with `error` set (the message
    // for the user; "操作被用户取消！" when cancelled). An existing file is replaced only once
    // the new backup is complete.
    static bool backUp(const QString &database, const QString &folder, QString &error,
                       const FirebirdBackup::Progress &progress = {});
    // Replaces the database of account set `folder` with one restored from a backup file the
    // operator chooses, after two questions; then `beforeRestore` (when given) may still stop it.
    // The print templates come back too when the backup has them ("X.LumMb"). The restore is
    // built beside the databases and takes their place only when it is complete and holds an
    // account set, so a failure leaves the account set as it was. The databases must not be
    // attached by anyone.
    static bool restoreFrom(const QString &name, const QString &folder, QString &error,
                            const FirebirdBackup::Progress &progress = {},
                            const std::function<bool()> &beforeRestore = {});

    // The menu commands on the open account set (currentAccountSet()), for the logged-in operator.
    // Backup: permission 6, then backUp; the outcome is shown.
    void backUpCurrent(const FirebirdBackup::Progress &progress = {});
    // Restore: permission 7, releases every connection to the database (the read pool
    // included), then restoreFrom with a safety backup of the data it replaces. True when restored:
    // askOnClose is then false and the program must end. Otherwise the connections are open again.
    bool restoreCurrent(const FirebirdBackup::Progress &progress = {});
    // Clear all data: a question, a safety backup, then clearingStatements as one write with
    // permission 40. True when cleared: askOnClose is then false and the program must end.
    bool clearAllData(const FirebirdBackup::Progress &progress = {});

private:
    bool ensureSettingsOpen();
    // The safety backup before the open account set's data is replaced (AutoBackup); when it
    // fails, the operator is told and decides whether to go on.
    static bool makeSafetyBackup(AutoBackup::Safety before, const FirebirdBackup::Progress &progress);
    // The ztlb row of a new account set; false with "创建失败！" shown.
    bool addListEntry(const NewAccountSet &details);
    // One statement on the settings connection in a transaction of its own; throws FirebirdError.
    void executeOnSettings(const QString &sql);

    DataModule &m_dm;
};
