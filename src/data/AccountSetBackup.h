#pragma once

#include "FirebirdBackup.h"

#include <QString>

// The files of an account-set backup and the steps that make and restore them, without
// questions or messages (AccountSets asks, AutoBackup schedules).
//
// A backup is a pair: "X.LumBak", the account-set database, and beside it "X.LumMb", the print
// templates (dymb.mdb). Each is written as "<name>.part", forced to the disk and only then
// renamed, the templates first, so that a "X.LumBak" is always whole. A backup made before the
// templates were kept has no "X.LumMb" and restores the database alone.
//
// A restore builds each database beside its original ("data.mdb.restoring"), checks it, and
// then replaces the original by a link and one rename (DurableFiles::replace): a kill leaves
// every file old or new, and recoverFolder() at the next start tidies what is left.
namespace AccountSetBackup {

inline QString extension() {
    return QStringLiteral(".LumBak");
}
inline QString templatesExtension() {
    return QStringLiteral(".LumMb");
}
// "X.LumBak" → "X.LumMb".
QString templatesFileFor(const QString &backupFile);

// Writes the backup of the account set in `accountFolder` to `backupFile` (ending in ".LumBak").
// An existing pair is replaced only once the new one is complete. False with `logText` set.
bool write(const QString &accountFolder, const QString &backupFile, const FirebirdBackup::Progress &progress,
           QString *logText);

// Replaces the databases of the account set in `accountFolder` with those of `backupFile` (and
// of its "X.LumMb" when there is one). Nothing is replaced unless every file restored and holds
// what it should, and nothing is begun without room for it on the disk (`diskFull` then set).
// The databases must not be attached by anyone. False with `logText` set.
bool restore(const QString &backupFile, const QString &accountFolder,
             const FirebirdBackup::Progress &progress, QString *logText, bool *diskFull = nullptr);

// Whether a database file opens and holds an account set, online (a restore that stopped early
// leaves it offline). `problem` says why not.
bool holdsAccountSet(const QString &databaseFile, QString *problem = nullptr);

// Removes the unfinished backups ("*.LumBak.part", "*.LumMb.part") in `folder`, never a finished one.
void removeStaleParts(const QString &folder);
// Puts right what a restore cut short left in an account-set folder (see above).
void recoverFolder(const QString &accountFolder);

} // namespace AccountSetBackup
