/*
 * Names, finds, times and prunes backup files, and reads and writes the backup settings in the
 * account set's INI file. run rejects a refused folder, creates the folder, clears partial files
 * left by an earlier run, writes the backup through AccountSetBackup::write, and only then prunes.
 * makeSafetyBackup takes the same path into safetyFolder but never prunes. The timestamp inside
 * each file name is the only record of when a backup was made: lastBackup and prune recover it by
 * listing the folder, so fileName, the pattern in automaticBackups and stampOf must stay in step.
 */
#include "AutoBackup.h"

#include "AccountSetBackup.h"
#include "GlobalInfo.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString Section = QStringLiteral("AutoBackup");
const QString EnabledKey = QStringLiteral("Enabled");
const QString FolderKey = QStringLiteral("Folder");
const QString KeepKey = QStringLiteral("Keep");

// Fixed-width fields with the year first make text order equal time order; the stamp is always 17
// characters, which stampOf relies on.
const QString StampFormat = QStringLiteral("yyyy-MM-dd HHmmss");
// The leading space is part of the mark. Safety backups carry a different suffix, so the pattern
// never matches them and prune never deletes them.
const QString AutomaticMark = QStringLiteral(" 自动备份");

// Adds '/' only when it is missing, so joined paths come out the same either way. It also makes
// the prefix tests in folderProblem compare whole folders: "…/data/" is not a prefix of
// "…/database/".
QString withSlash(const QString &folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The automatic backups of one account set in a folder, oldest first (the stamp sorts as text).
QStringList automaticBackups(const QString &backupFolder, const QString &accountFolderName) {
    // The pattern is anchored: account name, one space, a stamp shaped like StampFormat, the mark,
    // the extension. Escaping makes dots or brackets in the account name match literally.
    const QRegularExpression pattern(QStringLiteral("^%1 (\\d{4}-\\d\\d-\\d\\d \\d{6})%2%3$")
                                         .arg(QRegularExpression::escape(accountFolderName),
                                              QRegularExpression::escape(AutomaticMark),
                                              QRegularExpression::escape(AccountSetBackup::extension())),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    const QStringList files =
        QDir(backupFolder)
            .entryList({QStringLiteral("*") + AccountSetBackup::extension()}, QDir::Files, QDir::Name);
    for (const QString &name : files)
        if (pattern.match(name).hasMatch())
            names << name;
    // Every match shares the same account prefix, so the text sort puts the oldest stamp first and
    // the newest last; lastBackup and prune depend on that order.
    std::sort(names.begin(), names.end());
    return names;
}

QDateTime stampOf(const QString &name, const QString &accountFolderName) {
    // Skips the account name and its space, then takes exactly StampFormat.size() characters. A
    // stamp that does not parse gives an invalid QDateTime, which isDue treats as no backup.
    return QDateTime::fromString(name.mid(accountFolderName.size() + 1, StampFormat.size()), StampFormat);
}

} // namespace

AutoBackupSettings AutoBackupSettings::read(const QString &iniFile) {
    const IniFile ini(iniFile);
    AutoBackupSettings s;
    s.enabled = ini.readBool(Section, EnabledKey, false);
    s.folder = ini.readString(Section, FolderKey);
    // Out-of-range values are clamped: 0 becomes 1 and 5000 becomes 999; a missing key gives
    // DefaultKeep.
    s.keep = std::clamp(ini.readInteger(Section, KeepKey, DefaultKeep), 1, MaxKeep);
    return s;
}

bool AutoBackupSettings::write(const QString &iniFile) const {
    IniFile ini(iniFile);
    ini.writeBool(Section, EnabledKey, enabled);
    ini.writeString(Section, FolderKey, folder);
    ini.writeInteger(Section, KeepKey, keep);
    return ini.save();
}

QString AutoBackup::folderProblem(const QString &folder) {
    if (folder.trimmed().isEmpty())
        return QStringLiteral("请选择自动备份的文件夹！");
    if (QDir::isRelativePath(folder))
        return QStringLiteral("自动备份的文件夹应为完整路径！");
    // Compared as the files are reached: through links, in either direction.
    const auto canonical = [](const QString &path) {
        // Climbs to the deepest part of the path that exists and resolves links there, then
        // re-appends the rest. For "/mnt/x/new/sub" with only "/mnt/x" present, rest is
        // "/new/sub", so a folder not yet created still compares correctly.
        QString existing = QDir::cleanPath(path);
        QString rest;
        while (!QFileInfo::exists(existing) && existing.contains(u'/')) {
            rest = existing.mid(existing.lastIndexOf(u'/')) + rest;
            existing = existing.left(existing.lastIndexOf(u'/'));
        }
        const QString found = QFileInfo(existing).canonicalFilePath();
        return withSlash((found.isEmpty() ? existing : found) + rest);
    };
    const QString data = canonical(appPaths().dataFolder);
    // Checking both directions refuses a backup folder inside data as well as a data folder inside
    // the backup folder.
    if (canonical(folder).startsWith(data) || data.startsWith(canonical(folder)))
        return QStringLiteral("自动备份的文件夹不能在账套数据文件夹(data)之内！");
    return {};
}

QString AutoBackup::fileName(const QString &accountFolderName, const QDateTime &moment) {
    return accountFolderName + u' ' + moment.toString(StampFormat) + AutomaticMark +
           AccountSetBackup::extension();
}

QString AutoBackup::safetyFileName(const QString &accountFolderName, const QDateTime &moment, Safety before) {
    return accountFolderName + u' ' + moment.toString(StampFormat) +
           (before == Safety::Restore ? QStringLiteral(" 恢复前备份") : QStringLiteral(" 清除前备份")) +
           AccountSetBackup::extension();
}

QDateTime AutoBackup::lastBackup(const QString &backupFolder, const QString &accountFolderName) {
    const QStringList names = automaticBackups(backupFolder, accountFolderName);
    // The last name is the newest because automaticBackups sorts ascending.
    return names.isEmpty() ? QDateTime() : stampOf(names.last(), accountFolderName);
}

bool AutoBackup::isDue(const QDateTime &last, const QDateTime &now, Occasion occasion) {
    if (!last.isValid())
        return true;
    // A clock set back (or a backup stamped in the future) must not stop the backups for good.
    if (last > now)
        return true;
    if (occasion == Occasion::AtClose)
        return last.date() != now.date();
    // At close the calendar date decides: a backup at 23:50 makes one at 00:10 the next day due
    // after only 20 minutes. While open it takes 3600 seconds.
    return last.secsTo(now) >= 60 * 60;
}

QStringList AutoBackup::prune(const QString &backupFolder, const QString &accountFolderName, int keep) {
    QStringList names = automaticBackups(backupFolder, accountFolderName);
    QStringList removed;
    // keep below 1 counts as 1, so the newest backup always stays. With 12 files and keep 10,
    // surplus is 2 and names[0] and names[1] go; a negative surplus deletes nothing.
    const qsizetype surplus = names.size() - std::max(keep, 1);
    for (qsizetype i = 0; i < surplus; ++i) {
        const QString file = withSlash(backupFolder) + names[i];
        // The templates first: a ".LumBak" left alone still restores.
        QFile::remove(AccountSetBackup::templatesFileFor(file));
        // Only names whose main file was actually removed are reported.
        if (QFile::remove(file))
            removed << names[i];
    }
    return removed;
}

bool AutoBackup::run(const QString &accountFolder, const QString &accountFolderName,
                     const AutoBackupSettings &settings, const QDateTime &now,
                     const FirebirdBackup::Progress &progress, QString *logText) {
    if (const QString problem = folderProblem(settings.folder); !problem.isEmpty()) {
        *logText = problem + u' ' + settings.folder;
        return false;
    }
    if (!QDir().mkpath(settings.folder)) {
        *logText = QStringLiteral("cannot make the folder %1").arg(settings.folder);
        return false;
    }
    // Clears partial files from an interrupted earlier backup before a new one starts.
    AccountSetBackup::removeStaleParts(settings.folder);
    const QString file = withSlash(settings.folder) + fileName(accountFolderName, now);
    if (!AccountSetBackup::write(accountFolder, file, progress, logText))
        return false;
    // Pruning follows a successful write only, so a failed backup never costs an older one; its
    // result is ignored.
    prune(settings.folder, accountFolderName, settings.keep);
    return true;
}

QString AutoBackup::safetyFolder(const AutoBackupSettings &settings) {
    // An unset or refused folder falls back to the program's backup folder rather than failing.
    if (!settings.folder.isEmpty() && folderProblem(settings.folder).isEmpty())
        return settings.folder;
    return appPaths().programFolder + QStringLiteral("backup");
}

QString AutoBackup::makeSafetyBackup(const QString &accountFolder, const QString &accountFolderName,
                                     const AutoBackupSettings &settings, const QDateTime &now, Safety before,
                                     const FirebirdBackup::Progress &progress, QString *logText) {
    const QString folder = safetyFolder(settings);
    if (!QDir().mkpath(folder)) {
        *logText = QStringLiteral("cannot make the folder %1").arg(folder);
        return {};
    }
    AccountSetBackup::removeStaleParts(folder);
    const QString file = withSlash(folder) + safetyFileName(accountFolderName, now, before);
    if (!AccountSetBackup::write(accountFolder, file, progress, logText))
        return {};
    return file;
}
