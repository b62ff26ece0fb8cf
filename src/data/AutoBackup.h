#pragma once

#include "FirebirdBackup.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Backups the program makes by itself: at most once a day when the program closes, every hour
// while it stays open, and one before a restore or 清除所有数据 replaces the data. They go to a
// folder of the operator's choice, named
//     "<account-set folder> yyyy-MM-dd HHmmss 自动备份.LumBak" (and ".LumMb"),
// and only the newest `keep` of those are kept, pruned after a backup succeeded. A backup the
// operator made (any other name) is never touched, nor are the safety backups
// ("… 恢复前备份.LumBak", "… 清除前备份.LumBak").
//
// The settings belong to the account set: section "AutoBackup" of its INI file, keys
// "Enabled", "Folder" and "Keep".
struct AutoBackupSettings {
    static constexpr int DefaultKeep = 10;
    static constexpr int MaxKeep = 999;

    bool enabled = false;
    QString folder;
    int keep = DefaultKeep;

    static AutoBackupSettings read(const QString &iniFile);
    // False when the file cannot be written.
    bool write(const QString &iniFile) const;
};

namespace AutoBackup {

enum class Occasion { WhileOpen, AtClose };
// What a safety backup comes before.
enum class Safety { Restore, ClearAllData };

// The message that refuses `folder` as the place of the automatic backups, or an empty text:
// it must be named, and lie outside the program's data/ (whose unlisted folders the account-set
// chooser deletes).
QString folderProblem(const QString &folder);

QString fileName(const QString &accountFolderName, const QDateTime &moment);
QString safetyFileName(const QString &accountFolderName, const QDateTime &moment, Safety before);
// The moment of the newest automatic backup of the account set in `backupFolder`; invalid when
// there is none.
QDateTime lastBackup(const QString &backupFolder, const QString &accountFolderName);
// Whether a backup is due: while open, an hour after the last one; at close, unless one was
// made today already.
bool isDue(const QDateTime &last, const QDateTime &now, Occasion occasion);

// Deletes the oldest automatic backups of the account set beyond the newest `keep`; returns the
// names deleted.
QStringList prune(const QString &backupFolder, const QString &accountFolderName, int keep);

// Makes an automatic backup of the account set in `accountFolder` (its folder name
// `accountFolderName`) at `now`, then prunes. Unfinished backups of an earlier run go first.
// False with `logText` set; nothing is pruned then.
bool run(const QString &accountFolder, const QString &accountFolderName, const AutoBackupSettings &settings,
         const QDateTime &now, const FirebirdBackup::Progress &progress, QString *logText);

// Where the safety backups go: the automatic backups' folder when one is set, else "backup/" in
// the program folder.
QString safetyFolder(const AutoBackupSettings &settings);
// The safety backup before a restore or clearing all data; its path, or empty with `logText` set.
QString makeSafetyBackup(const QString &accountFolder, const QString &accountFolderName,
                         const AutoBackupSettings &settings, const QDateTime &now, Safety before,
                         const FirebirdBackup::Progress &progress, QString *logText);

} // namespace AutoBackup
