/*
 * Replaces a file with POSIX calls: the old target is hard-linked to `previous`, the replacement
 * is renamed over the target, the folder is synced, then `previous` is removed. recoverReplace()
 * is for after a replace that stopped midway. A non-null crashStep names CrashPoint stops after
 * the link and after the rename.
 */
#include "DurableFiles.h"

#include "CrashPoint.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The descriptor is closed whether or not fsync succeeds; O_CLOEXEC keeps it from leaking into
// child processes.
bool syncPath(const QString &path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString folderOf(const QString &path) {
    return QFileInfo(path).absolutePath();
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

void reach(const char *crashStep, const char *suffix) {
    if (crashStep)
        CrashPoint::reach((QByteArray(crashStep) + suffix).constData());
}

} // namespace

bool DurableFiles::syncFile(const QString &path) {
    return syncPath(path, O_RDONLY);
}

bool DurableFiles::syncFolder(const QString &path) {
    return syncPath(path, O_RDONLY | O_DIRECTORY);
}

bool DurableFiles::replace(const QString &replacement, const QString &target, const QString &previous,
                           QString *error, const char *crashStep) {
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray previousName = QFile::encodeName(previous);
    // A stale `previous` from an earlier cut-short replace goes first, since link() fails when the
    // name is taken.
    QFile::remove(previous);
    const bool hadTarget = QFileInfo::exists(target);
    // A file system without hard links (a FAT stick) still replaces by the one rename.
    if (hadTarget && ::link(targetName.constData(), previousName.constData()) != 0 && errno != EPERM &&
        errno != EOPNOTSUPP && errno != EMLINK) {
        if (error)
            *error = QStringLiteral("cannot link %1 to %2: %3").arg(target, previous, systemError());
        return false;
    }
    reach(crashStep, ".linked");
    // Within one folder, rename swaps the name in one step, so the target is always either the old
    // or the new file.
    if (::rename(QFile::encodeName(replacement).constData(), targetName.constData()) != 0) {
        if (error)
            *error = QStringLiteral("cannot rename %1 to %2: %3").arg(replacement, target, systemError());
        // The target is still the old file; only the extra link goes.
        QFile::remove(previous);
        return false;
    }
    // The result is ignored; the folder sync makes the new name durable before `previous` goes.
    syncFolder(folderOf(target));
    reach(crashStep, ".renamed");
    QFile::remove(previous);
    return true;
}

bool DurableFiles::recoverReplace(const QString &target, const QString &previous, const QString &unfinished) {
    if (!unfinished.isEmpty() && QFileInfo::exists(unfinished))
        QFile::remove(unfinished);
    if (QFileInfo::exists(previous)) {
        // With the target present the rename either happened or never began, so `previous` is
        // spare either way.
        if (QFileInfo::exists(target))
            QFile::remove(previous);
        else
            QFile::rename(previous, target);
    }
    return QFileInfo::exists(target);
}
