/*
 * Replaces the running executable by a staged file beside it and keeps the previous file under a
 * second name. Both file names are derived from the program's folder. swap() first removes any old
 * previous file, then keeps the current executable and moves the staged file onto the program's
 * name. On Unix it does this with a hard link and a rename; elsewhere it uses two renames. Each
 * failure removes the staged file and reports which of the two steps broke.
 */
#include "ProgramSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Both fixed names sit in the program's own folder, so the renames in swap() never cross file
// systems.
QString besideProgram(const QString &program, const QString &name) {
    return QFileInfo(program).absoluteDir().filePath(name);
}

#ifdef Q_OS_UNIX
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes a rename in `folder` survive a power cut.
void syncFolder(const QString &folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

} // namespace

QString ProgramSwap::stagedFile(const QString &program) {
    return besideProgram(program, QStringLiteral("app.tmp"));
}

QString ProgramSwap::previousFile(const QString &program) {
    return besideProgram(program, QStringLiteral("app.tmp4"));
}

ProgramSwap::Result ProgramSwap::swap(const QString &program, QString *error) {
    const QString staged = stagedFile(program);
    const QString previous = previousFile(program);
    // A stale previous file would make link() fail, because the new name must not exist yet.
    QFile::remove(previous);
#ifdef Q_OS_UNIX
    const QByteArray programName = QFile::encodeName(program);
    const QByteArray previousName = QFile::encodeName(previous);
    // If this fails the program is untouched, so only the staged file needs removing.
    if (::link(programName.constData(), previousName.constData()) != 0) {
        if (error)
            *error = systemError();
        QFile::remove(staged);
        return Result::KeepOldFailed;
    }
    if (::rename(QFile::encodeName(staged).constData(), programName.constData()) != 0) {
        if (error)
            *error = systemError();
        QFile::remove(staged);
        // The link already exists at this point, so it goes too, leaving the folder as it was
        // before the call.
        QFile::remove(previous);
        return Result::PutNewFailed;
    }
    // Runs only after both steps succeeded, so the new name is on disk before Done is returned.
    syncFolder(QFileInfo(program).absolutePath());
#else
    // Where a running executable cannot be replaced, it can still be renamed away; and renamed
    // back when the new file cannot take its place.
    QFile old(program);
    if (!old.rename(previous)) {
        if (error)
            *error = old.errorString();
        QFile::remove(staged);
        return Result::KeepOldFailed;
    }
    QFile fresh(staged);
    if (!fresh.rename(program)) {
        if (error)
            *error = fresh.errorString();
        // Puts the old executable back under the program's name, so the program is unchanged.
        QFile::rename(previous, program);
        QFile::remove(staged);
        return Result::PutNewFailed;
    }
#endif
    return Result::Done;
}

void ProgramSwap::removeLeftover(const QString &program) {
    QFile::remove(previousFile(program));
}
