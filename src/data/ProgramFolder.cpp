/*
 * Decides the folder the program works in and, for a per-user folder, fills it from the shipped
 * files. choose() takes an explicit home first. Failing that, it takes the executable's folder
 * when that holds the program files and may be written. Otherwise it pairs a user folder with the
 * shared source. makeFromShared() then copies from that source, leaving the settings database for
 * last so that its presence marks a complete folder.
 */
#include "ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

const QString SettingsDatabase = QStringLiteral("data/main.mdb");

QString withSlash(const QString &folder) {
    // Absolute, cleaned, with forward slashes and a trailing '/'. Callers can then append relative
    // paths, and path strings compare equal, as copyMissingFiles relies on with `last`.
    QString f = QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(folder).absoluteFilePath()));
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

bool writableWhereItExists(const QString &folder, const std::function<bool(const QString &)> &isWritable) {
    // The empty entry tests the folder itself. Entries that do not exist are not held against it.
    for (const QString &entry :
         {QString(), QStringLiteral("data"), QStringLiteral("set"), SettingsDatabase}) {
        const QString path = folder + entry;
        if (QFileInfo::exists(path) && !isWritable(path))
            return false;
    }
    return true;
}

bool copyFile(const QString &from, const QString &to, QString *error) {
    // The target's parent folders are created first because nested files may sit in folders the
    // new tree lacks. QFile::copy fails rather than overwrite an existing target.
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to)) {
        if (error)
            *error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
        return false;
    }
    // The database engine opens every file for writing.
    QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// Copies the files under `from` that `to` lacks, all but `last`.
bool copyMissingFiles(const QString &from, const QString &to, const QString &last, QString *error) {
    if (!QFileInfo(from).isDir())
        return true;
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // The relative path keeps subfolders: from/sub/a.txt goes to to/sub/a.txt.
        const QString target = to + QDir(from).relativeFilePath(file);
        // Existing targets are skipped, so an earlier partial copy or the user's own changes are
        // kept. The settings database is held back for the final step.
        if (target == last || QFileInfo::exists(target))
            continue;
        if (!copyFile(file, target, error))
            return false;
    }
    return true;
}

} // namespace

bool ProgramFolder::holdsProgramFiles(const QString &folder) {
    return QFileInfo::exists(withSlash(folder) + QStringLiteral("defzt/data.mdb"));
}

ProgramFolder::Place ProgramFolder::choose(const QString &home, const QString &executableFolder,
                                           const QString &userFolder,
                                           const std::function<bool(const QString &)> &isWritable) {
    if (!home.isEmpty())
        return {withSlash(home), {}};
    const QString own = withSlash(executableFolder);
    const std::function<bool(const QString &)> writable =
        isWritable ? isWritable : [](const QString &path) { return QFileInfo(path).isWritable(); };
    QString shared;
    if (holdsProgramFiles(own)) {
        if (writableWhereItExists(own, writable))
            return {own, {}};
        // The folder holds the program files but may not be written, so it becomes the source of a
        // user folder.
        shared = own;
    } else if (const QString installed = withSlash(own + installedFilesFolder());
               holdsProgramFiles(installed)) {
        shared = installed;
    }
    // With no source to copy from or no user folder to copy to, the program works in the
    // executable's folder as it is.
    if (shared.isEmpty() || userFolder.isEmpty())
        return {own, {}};
    return {withSlash(userFolder), shared};
}

bool ProgramFolder::makeFromShared(const QString &shared, const QString &folder, QString *error) {
    const QString from = withSlash(shared);
    const QString to = withSlash(folder);
    // The settings database is copied only after everything else, so its presence means an earlier
    // run finished.
    if (QFileInfo::exists(to + SettingsDatabase))
        return true;
    for (const char *part : {"defzt/", "templates/", "set/", "data/"})
        if (!copyMissingFiles(from + QLatin1String(part), to + QLatin1String(part), to + SettingsDatabase,
                              error))
            return false;
    // Last: its presence says that the folder is complete.
    return copyFile(from + SettingsDatabase, to + SettingsDatabase, error);
}
