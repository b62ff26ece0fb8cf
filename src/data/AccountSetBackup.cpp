/*
 * Backs up an account set's data.mdb, and its dymb.mdb when present, through the Firebird backup
 * service, and restores them. Every file is first produced under a temporary suffix and synced to
 * disk before it counts. Backups are written as .part and then renamed into place. Restores are
 * written as .restoring beside the database and swapped in by DurableFiles::replace, which keeps a
 * .previous copy. recoverFolder settles a swap left half done, and CrashPoint::reach marks the
 * steps between which a crash can fall.
 */
#include "AccountSetBackup.h"

#include "CrashPoint.h"
#include "DurableFiles.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#include <cstdio>

namespace {

constexpr int RestorePageSize = 16384;

const QString PartSuffix = QStringLiteral(".part");
const QString RestoringSuffix = QStringLiteral(".restoring");
const QString PreviousSuffix = QStringLiteral(".previous");

QString withSlash(const QString &folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString dataFile(const QString &accountFolder) {
    return withSlash(accountFolder) + QStringLiteral("data.mdb");
}

QString templatesFile(const QString &accountFolder) {
    return withSlash(accountFolder) + QStringLiteral("dymb.mdb");
}

// True when the database is online and holds all of `tables`.
bool holdsTables(const QString &databaseFile, const QStringList &tables, QString *problem) {
    try {
        FirebirdConnection connection;
        connection.open(databaseFile);
        FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
        // The names are quoted into one IN list. For example, DYMB alone gives in ('DYMB'), and
        // the count must then equal the number of names given.
        const DataTable t = transaction.query(
            QStringLiteral("select count(*) from rdb$relations where rdb$relation_name in ('%1')")
                .arg(tables.join(QStringLiteral("', '"))));
        if (t.value(0, 0).toInt() != tables.size()) {
            if (problem)
                *problem =
                    QStringLiteral("%1 does not hold the tables %2").arg(databaseFile, tables.join(u','));
            return false;
        }
        // The restore brings the database online only as its very last step: a backup that
        // ends early (a truncated file) leaves it in maintenance mode with part of the rows.
        const DataTable mode =
            transaction.query(QStringLiteral("select mon$shutdown_mode from mon$database"));
        if (mode.value(0, 0).toInt() == 0)
            return true;
        if (problem)
            *problem = QStringLiteral("the restore did not finish: the backup is incomplete");
    } catch (const FirebirdError &e) {
        if (problem)
            *problem = e.message();
    }
    return false;
}

bool holdsTemplates(const QString &databaseFile, QString *problem) {
    return holdsTables(databaseFile, {QStringLiteral("DYMB")}, problem);
}

// One database through the backup service into `target` + ".part", on the disk before it counts.
bool writePart(const QString &database, const QString &target, const FirebirdBackup::Progress &progress,
               QString *logText) {
    const QString part = target + PartSuffix;
    // A .part left by an earlier attempt is removed, so the service writes a fresh file.
    QFile::remove(part);
    try {
        FirebirdBackup::backup(database, part, progress);
    } catch (const FirebirdError &e) {
        QFile::remove(part);
        *logText = e.message();
        return false;
    }
    // Syncing before any rename means a renamed backup is already on the disk.
    if (!DurableFiles::syncFile(part)) {
        QFile::remove(part);
        *logText = QStringLiteral("cannot write %1 to the disk").arg(part);
        return false;
    }
    return true;
}

bool restoreBeside(const QString &backup, const QString &database, const FirebirdBackup::Progress &progress,
                   QString *logText) {
    const QString restoring = database + RestoringSuffix;
    QFile::remove(restoring);
    try {
        FirebirdBackup::restore(backup, restoring, true, RestorePageSize, progress);
    } catch (const FirebirdError &e) {
        QFile::remove(restoring);
        *logText = e.message();
        return false;
    }
    if (!DurableFiles::syncFile(restoring)) {
        QFile::remove(restoring);
        *logText = QStringLiteral("cannot write %1 to the disk").arg(restoring);
        return false;
    }
    return true;
}

} // namespace

QString AccountSetBackup::templatesFileFor(const QString &backupFile) {
    QString base = backupFile;
    // A name that ends in extension(), matched without regard to case, loses it before
    // templatesExtension() is added. A name without it keeps its whole name and gets the suffix
    // appended.
    if (base.endsWith(extension(), Qt::CaseInsensitive))
        base.chop(extension().size());
    return base + templatesExtension();
}

bool AccountSetBackup::write(const QString &accountFolder, const QString &backupFile,
                             const FirebirdBackup::Progress &progress, QString *logText) {
    QString ignored;
    // A null logText is pointed at a local string, so every failure path can write its message
    // without checking.
    if (!logText)
        logText = &ignored;
    const QString templatesBackup = templatesFileFor(backupFile);
    // Templates are backed up only when dymb.mdb exists in the account folder.
    const bool withTemplates = QFileInfo::exists(templatesFile(accountFolder));
    if (!writePart(dataFile(accountFolder), backupFile, progress, logText))
        return false;
    CrashPoint::reach("backup.data-written");
    if (withTemplates && !writePart(templatesFile(accountFolder), templatesBackup, progress, logText)) {
        // A failed templates backup also drops the data part, so nothing of this attempt is left
        // behind.
        QFile::remove(backupFile + PartSuffix);
        return false;
    }
    CrashPoint::reach("backup.templates-written");
    // The templates first: a finished "X.LumBak" never stands beside a "X.LumMb" still on its way.
    const QByteArray dataPart = QFile::encodeName(backupFile + PartSuffix);
    if (withTemplates) {
        if (std::rename(QFile::encodeName(templatesBackup + PartSuffix).constData(),
                        QFile::encodeName(templatesBackup).constData()) != 0) {
            QFile::remove(templatesBackup + PartSuffix);
            QFile::remove(backupFile + PartSuffix);
            *logText = QStringLiteral("cannot rename %1%2 to %1").arg(templatesBackup, PartSuffix);
            return false;
        }
    } else {
        // An older pair of the same name must not lend its templates to this backup.
        QFile::remove(templatesBackup);
    }
    CrashPoint::reach("backup.templates-renamed");
    if (std::rename(dataPart.constData(), QFile::encodeName(backupFile).constData()) != 0) {
        QFile::remove(backupFile + PartSuffix);
        *logText = QStringLiteral("cannot rename %1%2 to %1").arg(backupFile, PartSuffix);
        return false;
    }
    DurableFiles::syncFolder(QFileInfo(backupFile).absolutePath());
    return true;
}

bool AccountSetBackup::restore(const QString &backupFile, const QString &accountFolder,
                               const FirebirdBackup::Progress &progress, QString *logText, bool *diskFull) {
    QString ignored;
    if (!logText)
        logText = &ignored;
    const QString data = dataFile(accountFolder);
    const QString templates = templatesFile(accountFolder);
    const QString templatesBackup = templatesFileFor(backupFile);
    // Whether templates are restored follows the backup, not the account folder. A backup with no
    // templates file leaves dymb.mdb as it is.
    const bool withTemplates = QFileInfo(templatesBackup).isFile();
    // Half-done swaps from an earlier run are settled first, so the sizes below are taken from the
    // real databases.
    recoverFolder(accountFolder);
    // The engine does not stop cleanly when the disk fills up under a restore (it may take the
    // process down), so the room is made sure of first: the restored databases take about what
    // the present ones do, and never less than their backups.
    const auto sizeOf = [](const QString &file) { return QFileInfo(file).size(); };
    // For example, a 100 MB data.mdb with a 30 MB backup needs 100 MB. With a 60 MB backup it
    // needs 120 MB.
    qint64 needed = std::max(sizeOf(data), 2 * sizeOf(backupFile));
    if (withTemplates)
        needed += std::max(sizeOf(templates), 2 * sizeOf(templatesBackup));
    const qint64 available = QStorageInfo(accountFolder).bytesAvailable();
    // A negative value means the free space could not be found, and the restore goes ahead anyway.
    if (available >= 0 && available < needed) {
        *logText = QStringLiteral("not enough free space in %1: %2 bytes needed, %3 available")
                       .arg(accountFolder)
                       .arg(needed)
                       .arg(available);
        if (diskFull)
            *diskFull = true;
        return false;
    }

    // Deletes both .restoring files. It is called on each failure after the first restore has
    // started.
    const auto removeRestored = [&] {
        QFile::remove(data + RestoringSuffix);
        QFile::remove(templates + RestoringSuffix);
    };
    // Restored and checked beside the databases first: a backup that is damaged, is no backup at
    // all or holds some other database leaves the account set untouched.
    if (!restoreBeside(backupFile, data, progress, logText))
        return false;
    // The check runs on the .restoring file, so the live database is never touched by a wrong
    // backup.
    if (!holdsAccountSet(data + RestoringSuffix, logText)) {
        removeRestored();
        return false;
    }
    CrashPoint::reach("restore.data-restored");
    if (withTemplates) {
        if (!restoreBeside(templatesBackup, templates, progress, logText)) {
            removeRestored();
            return false;
        }
        if (!holdsTemplates(templates + RestoringSuffix, logText)) {
            removeRestored();
            return false;
        }
        CrashPoint::reach("restore.templates-restored");
    }
    // replace swaps the restored file in and keeps the old database under the .previous name.
    if (!DurableFiles::replace(data + RestoringSuffix, data, data + PreviousSuffix, logText,
                               "restore.data")) {
        removeRestored();
        return false;
    }
    if (withTemplates && !DurableFiles::replace(templates + RestoringSuffix, templates,
                                                templates + PreviousSuffix, logText, "restore.templates")) {
        // The notes are back; only the templates stay as they were.
        removeRestored();
        return false;
    }
    return true;
}

bool AccountSetBackup::holdsAccountSet(const QString &databaseFile, QString *problem) {
    return holdsTables(databaseFile,
                       {QStringLiteral("SHDZB"), QStringLiteral("SHDCB"), QStringLiteral("YGZL"),
                        QStringLiteral("XTSZ"), QStringLiteral("BHGZ")},
                       problem);
}

void AccountSetBackup::removeStaleParts(const QString &folder) {
    // Hidden and system files are listed too. Only names ending in either backup extension
    // followed by .part match.
    const QStringList parts =
        QDir(folder).entryList({QStringLiteral("*") + extension() + PartSuffix,
                                QStringLiteral("*") + templatesExtension() + PartSuffix},
                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : parts)
        QFile::remove(withSlash(folder) + name);
}

void AccountSetBackup::recoverFolder(const QString &accountFolder) {
    // recoverReplace gets, for each database, the live file, its .previous copy and its .restoring
    // file: the same three names that restore's swap uses.
    for (const QString &database : {dataFile(accountFolder), templatesFile(accountFolder)})
        DurableFiles::recoverReplace(database, database + PreviousSuffix, database + RestoringSuffix);
}
