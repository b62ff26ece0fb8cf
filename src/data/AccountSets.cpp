/*
 * Keeps the installation's account sets: their list in the settings database, their folders under
 * the data folder, the administrator password, and backup, restore and reset of the open one. A
 * new set is copied from the template into "<folder>.creating", emptied there, renamed into place
 * and only then listed. Deleting removes only the list row and leaves a ".deleted" mark in the
 * folder, so a later removeUnlistedFolders can tell a deleted set from one that merely lost its
 * row and keeps the latter. Backup and restore hand the file work to AccountSetBackup and turn its
 * log text into the message the operator sees.
 */
#include "AccountSets.h"

#include "AccountSetBackup.h"
#include "AutoBackup.h"
#include "CrashPoint.h"
#include "DurableFiles.h"

#include "Clock.h"
#include "Command.h"
#include "DataModule.h"
#include "DataSet.h"
#include "DialogService.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "StringUtils.h"

#include "Permissions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// The places that report errors of this module, as the error box and the log show them.
constexpr qint64 ListQueryFailed = 201101201346;
constexpr qint64 PasswordQueryFailed = 201011111719;
constexpr qint64 PasswordChangeFailed = 201011120109;
constexpr qint64 DeleteFailed = 201011111812;
constexpr qint64 CreateListQueryFailed = 201105100812;
constexpr qint64 ResetConnectFailed = 201102231628;
constexpr qint64 ResetStatementFailed = 201102231629;
constexpr qint64 BackupFailed = 201110280827;
constexpr qint64 RestoreFailed = 201110280852;
constexpr qint64 UnlistedAccountSetKept = 201112131430;
constexpr qint64 SafetyBackupFailed = 201112131440;

// Taken from AccountSetBackup, so the names chosen here and the files it writes and recognises
// always agree.
const QString BackupExtension = AccountSetBackup::extension();
// The folder an account set is made in before it gets its name: not a name the list can hold.
const QString CreatingSuffix = QStringLiteral(".creating");
// In the folder of an account set whose list entry the operator deleted.
const QString DeletedMark = QStringLiteral(".deleted");
const QString BackupFilter = QStringLiteral("备份文件(*.LumBak)");

// No separator is added, so programFolder is expected to end with one.
QString templateFolder() {
    return appPaths().programFolder + QStringLiteral("defzt");
}

// Copies a folder tree. The copies are made writable for their owner: the template may be
// installed read-only, an account set never is.
bool copyFolder(const QString &from, const QString &to) {
    // mkpath also succeeds when `to` already exists, so copying over an earlier copy merges into
    // it; on the first failure the copy stays half made and the caller removes it.
    if (!QFileInfo(from).isDir() || !QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QString target = to + u'/' + it.fileName();
        if (it.fileInfo().isDir()) {
            if (!copyFolder(it.filePath(), target))
                return false;
            continue;
        }
        // QFile::copy does not overwrite an existing file, so any earlier copy of the file is
        // removed first.
        QFile::remove(target);
        if (!QFile::copy(it.filePath(), target))
            return false;
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

bool removeFolder(const QString &path) {
    // A symbolic link is removed as a file, so the folder it points to is never emptied through
    // it.
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

// The path with its extension replaced by (or, without one, extended with) ".LumBak".
QString withBackupExtension(const QString &path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    // dot > 0 keeps a leading dot as part of the name: "D:/b/abc.zip" becomes "D:/b/abc.LumBak",
    // "D:/b/abc" becomes "D:/b/abc.LumBak", and ".x" becomes ".x.LumBak".
    const int dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = path.left(path.size() - name.size());
    return folder + base + BackupExtension;
}

} // namespace

AccountSets::AccountSets(DataModule &dm) : m_dm(dm) {}

bool AccountSets::ensureSettingsOpen() {
    // Opens the settings database only when it is not open yet, unlike readList, which reopens it
    // every time.
    return m_dm.settingsConnection().isOpen() || m_dm.openSettingsDatabase();
}

void AccountSets::executeOnSettings(const QString &sql) {
    // A FirebirdError from execute skips the commit and reaches the caller, which reports it.
    FirebirdTransaction transaction(m_dm.settingsConnection());
    transaction.execute(sql);
    transaction.commit();
}

// The list ---------------------------------------------------------------------------------

bool AccountSets::readList(QString &packet) {
    if (!m_dm.openSettingsDatabase())
        return false;
    DataSet list(&m_dm.settingsConnection());
    list.setCommandText(QStringLiteral("select * from ZTLB order by jlrq asc"));
    try {
        list.open();
    } catch (const FirebirdError &e) {
        // Only logged here; the caller decides what the operator is told.
        writeErrorLog(e.message(), appPaths().logFile, ListQueryFailed);
        return false;
    }
    packet = list.textPacket();
    return true;
}

QStringList AccountSets::removeUnlistedFolders(const QStringList &listedFolders) {
    // Directories only, so files lying beside the folders are never touched.
    QDirIterator it(appPaths().dataFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QStringList unlisted;
    while (it.hasNext()) {
        it.next();
        if (!listedFolders.contains(it.fileName(), Qt::CaseInsensitive))
            unlisted << it.filePath();
    }
    QStringList kept;
    // Paths of unlisted folders are collected first, and only then are any deleted, so the
    // iterator never walks a directory that is changing under it.
    for (const QString &folder : std::as_const(unlisted)) {
        const QFileInfo info(folder);
        // A restore cut short may have left the database under its second name only.
        if (!info.isSymLink())
            AccountSetBackup::recoverFolder(folder);
        // A folder that still holds an account set stays: a list emptied or replaced by another
        // must not take the notes with it. 建立新的账套 with its folder name lists it again.
        if (!info.isSymLink() && !info.fileName().endsWith(CreatingSuffix) &&
            !QFileInfo::exists(folder + u'/' + DeletedMark) &&
            AccountSetBackup::holdsAccountSet(folder + QStringLiteral("/data.mdb"))) {
            writeErrorLog(
                QStringLiteral("账套文件夹 %1 不在账套列表中，但其中有账套数据，未删除").arg(folder),
                appPaths().logFile, UnlistedAccountSetKept);
            // The folder name, not its path, is returned, in the form the list's ztdir holds.
            kept << info.fileName();
            continue;
        }
        // The result is ignored: a folder that cannot be removed is tried again at the next list
        // fill.
        removeFolder(folder);
    }
    return kept;
}

bool AccountSets::prepareFolder() {
    const QString folder = currentAccountSet().path;
    if (QFileInfo(folder).isDir()) {
        // A restore cut short by a kill or a power cut.
        AccountSetBackup::recoverFolder(folder);
        return true;
    }
    QString making = folder;
    // The path may end with a slash; without stripping it the suffix would name a folder inside
    // the account set ("data/abc/" must become "data/abc.creating").
    while (making.endsWith(u'/'))
        making.chop(1);
    making += CreatingSuffix;
    // Clears what an earlier attempt cut short left under the making name.
    removeFolder(making);
    // Unlike create, the template is used as it is, without clearDatabase.
    if (!copyFolder(templateFolder(), making) || !QDir().rename(making, folder)) {
        removeFolder(making);
        showInfo(QStringLiteral("写入文件失败，请查看软件是否具有当前目录读写权限！"));
        return false;
    }
    return true;
}

// Administrator password -------------------------------------------------------------------------

bool AccountSets::verifyAdministratorPassword() {
    QString password;
    if (!inputBox(QStringLiteral("请输入管理密码(默认密码为“537”)："), password, u'*'))
        return false;
    if (!ensureSettingsOpen())
        return false;
    DataTable rows;
    try {
        // The typed password is read before the database is touched, so cancelling never opens a
        // transaction.
        FirebirdTransaction transaction(m_dm.settingsConnection(), FirebirdTransaction::Mode::ReadOnly);
        rows = transaction.query(QStringLiteral("select * from ZTGLMM"));
        transaction.commit();
    } catch (const FirebirdError &e) {
        showError(QStringLiteral("验证管理密码时出错！"), e.message(), appPaths().logFile,
                  PasswordQueryFailed);
        return false;
    }
    // Exactly one stored password is required; none or several is treated as a tampered
    // installation.
    if (rows.rowCount() != 1) {
        showInfo(QStringLiteral("由于软件被非法更改，密码验证出错！"));
        return false;
    }
    // Compared exactly as typed, while changeAdministratorPassword stores the trimmed text, so
    // spaces typed around the password make it fail.
    if (password != rows.value(0, QStringLiteral("mm")).toString()) {
        showInfo(QStringLiteral("输入密码错误！"));
        return false;
    }
    return true;
}

bool AccountSets::changeAdministratorPassword() {
    if (!verifyAdministratorPassword())
        return false;
    QString first;
    if (!inputBox(QStringLiteral("请输入新的密码："), first, u'*'))
        return false;
    QString second;
    if (!inputBox(QStringLiteral("请再次确认您的新密码："), second, u'*'))
        return false;
    // Both entries are trimmed before they are compared, so "abc " and "abc" count as the same
    // password.
    if (first.trimmed() != second.trimmed()) {
        showInfo(QStringLiteral("您两次输入的密码不一致!"));
        return false;
    }
    try {
        // No where clause: every row of ztglmm gets the new password.
        executeOnSettings(QStringLiteral("update ztglmm set mm = ") + sqlQuote(first.trimmed()));
    } catch (const FirebirdError &e) {
        showError(QStringLiteral("密码修改失败！"), e.message(), appPaths().logFile, PasswordChangeFailed);
        return false;
    }
    showInfo(QStringLiteral("密码修改成功！"));
    return true;
}

// Create and delete ------------------------------------------------------------------------------

QString AccountSets::checkNewAccountSet(NewAccountSet &details) {
    if (details.name.isEmpty())
        return QStringLiteral("账套名不能为空！");
    if (details.folder.isEmpty())
        return QStringLiteral("账套文件夹不能为空！");
    // Lowered before the check, so "Shop1" passes as "shop1"; "my-set" or letters outside a–z are
    // refused.
    details.folder = details.folder.toLower();
    for (const QChar c : std::as_const(details.folder)) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!plain)
            return QStringLiteral("账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！");
    }
    // An empty text is the sign that the details may be used.
    return {};
}

bool AccountSets::create(const DetailsDialog &askDetails) {
    if (!verifyAdministratorPassword())
        return false;
    // The list is read before the dialog opens, so a failure stops before the operator types
    // anything.
    DataTable listed;
    try {
        FirebirdTransaction transaction(m_dm.settingsConnection(), FirebirdTransaction::Mode::ReadOnly);
        listed = transaction.query(QStringLiteral("select * from ztlb"));
        transaction.commit();
    } catch (const FirebirdError &e) {
        showError(QStringLiteral("取得账套列表时失败！"), e.message(), appPaths().logFile,
                  CreateListQueryFailed);
        return false;
    }

    NewAccountSet details;
    // An empty askDetails counts as a cancelled dialog.
    if (!askDetails || !askDetails(details))
        return false;
    const int nameColumn = listed.indexOf(QStringLiteral("ztm"));
    const int folderColumn = listed.indexOf(QStringLiteral("ztdir"));
    // Names and folders are both compared ignoring letter case, matching how removeUnlistedFolders
    // matches folder names.
    for (int r = 0; r < listed.rowCount(); ++r) {
        if (listed.value(r, nameColumn).toString().compare(details.name, Qt::CaseInsensitive) == 0) {
            showInfo(QStringLiteral("已存在名为：") + details.name + QStringLiteral(" 的账套！"));
            return false;
        }
    }
    for (int r = 0; r < listed.rowCount(); ++r) {
        if (listed.value(r, folderColumn).toString().compare(details.folder, Qt::CaseInsensitive) == 0) {
            showInfo(QStringLiteral("文件夹：") + details.folder + QStringLiteral(" 已被其他账套占用！"));
            return false;
        }
    }

    // dataFolder is expected to end with a separator.
    const QString folder = appPaths().dataFolder + details.folder;
    const QDir existing(folder);
    if (existing.exists() && !QFileInfo::exists(folder + u'/' + DeletedMark) &&
        AccountSetBackup::holdsAccountSet(folder + QStringLiteral("/data.mdb"))) {
        // An account set that lost its list entry (the list was replaced or emptied): its notes
        // are listed again, never overwritten by an empty copy.
        if (!askYesNo(QStringLiteral("文件夹：") + details.folder +
                      QStringLiteral(" 中已有账套数据，是否将其重新加入账套列表？")))
            return false;
        if (!addListEntry(details))
            return false;
        showInfo(QStringLiteral("创建成功！"));
        return true;
    }
    // Only an empty folder is removed here; one with files that holds no account set is removed
    // after the copy is ready.
    if (existing.exists() && existing.isEmpty() && !QDir().rmdir(folder))
        showInfo(QStringLiteral("账套文件夹被占用！"));
    // Made complete in a folder of its own beside the others and renamed into place, so that a
    // kill never leaves half an account set under the name the list will show.
    const QString making = folder + CreatingSuffix;
    // Leftovers of an earlier create that was cut short go first, so copyFolder never merges into
    // them.
    removeFolder(making);
    if (!copyFolder(templateFolder(), making)) {
        removeFolder(making);
        showInfo(QStringLiteral("创建账套数据库失败！"));
        return false;
    }
    CrashPoint::reach("create.copied");
    // The database is emptied inside the making folder, so the final name never shows the
    // template's data.
    if (!clearDatabase(making + QStringLiteral("/data.mdb"))) {
        removeFolder(making);
        return false;
    }
    CrashPoint::reach("create.cleared");
    // What is left in the way holds no account set (above): the list fill would remove it too.
    if (QFileInfo::exists(folder))
        removeFolder(folder);
    if (!QDir().rename(making, folder)) {
        removeFolder(making);
        showInfo(QStringLiteral("创建账套数据库失败！"));
        return false;
    }
    // Makes the rename durable before the list row is written, so a listed set always has its
    // folder.
    DurableFiles::syncFolder(appPaths().dataFolder);
    CrashPoint::reach("create.renamed");
    // Without its row the new folder would still hold an account set and be kept as unlisted, so
    // it is removed.
    if (!addListEntry(details)) {
        removeFolder(folder);
        return false;
    }
    showInfo(QStringLiteral("创建成功！"));
    return true;
}

bool AccountSets::addListEntry(const NewAccountSet &details) {
    try {
        // jlrq is the creation time, the order in which readList returns the list.
        executeOnSettings(QStringLiteral("insert into ztlb(ztm, ztdir, bz, jlrq) values (") +
                          sqlQuote(details.name) + u',' + sqlQuote(details.folder) + u',' +
                          sqlQuote(details.remark) + u',' + QStringLiteral("current_timestamp)"));
    } catch (const FirebirdError &) {
        showInfo(QStringLiteral("创建失败！"));
        return false;
    }
    return true;
}

bool AccountSets::remove(const QString &name) {
    if (!verifyAdministratorPassword())
        return false;
    if (!askYesNo(QStringLiteral("此操作将会彻底删除所选择账套的一切数据，且不可撤消，请谨慎操作！！")))
        return false;
    QString folder;
    try {
        FirebirdTransaction transaction(m_dm.settingsConnection(), FirebirdTransaction::Mode::ReadOnly);
        // The folder is read before the row is deleted; afterwards nothing links the name to its
        // folder.
        folder = transaction.query(QStringLiteral("select ztdir from ztlb where ztm = ") + sqlQuote(name))
                     .value(0, 0)
                     .toString()
                     .trimmed();
        transaction.commit();
        // The delete runs in a transaction of its own after the read-only one has been committed.
        executeOnSettings(QStringLiteral("delete from ztlb where ztm = ") + sqlQuote(name));
    } catch (const FirebirdError &e) {
        showError(QStringLiteral("删除账套失败！"), e.message(), appPaths().logFile, DeleteFailed);
        return false;
    }
    // The folder goes at the next list fill; the mark tells it from one whose entry was lost.
    if (!folder.isEmpty() && QFileInfo(appPaths().dataFolder + folder).isDir()) {
        QFile mark(appPaths().dataFolder + folder + u'/' + DeletedMark);
        // Opening for writing creates the empty mark; if it fails, the folder still holds an
        // account set and the next list fill keeps it.
        if (!mark.open(QIODevice::WriteOnly))
            writeErrorLog(QStringLiteral("cannot mark %1 as deleted").arg(mark.fileName()),
                          appPaths().logFile, DeleteFailed);
    }
    showInfo(QStringLiteral("删除账套成功！"));
    return true;
}

// Reset ---------------------------------------------------------------------------------------

QStringList AccountSets::clearingStatements() {
    // Operators cannot be deleted while they may log in, so the flag goes first.
    QStringList sqls{QStringLiteral("update ygzl set kdl = 0")};
    // With every note gone the statistics' sums and their waiting changes net to nothing: they go
    // at once rather than through a fold of a change per note and line.
    for (const char *table : {"SHDZB", "hzbd", "rhz", "khyhz", "jsryhz", "spyhz", "spzd", "WLDWFL", "WLDWZL",
                              "SPFL", "SPZL", "YGFL", "YGZL", "xtsz", "bhgz"})
        sqls << QStringLiteral("delete from ") + QLatin1String(table);
    // bhgz was emptied above, so exactly one numbering rule remains.
    sqls << QStringLiteral("insert into bhgz(stm, qz, bhw) values (") + sqlQuote(QStringLiteral("SHDZBST")) +
                u',' + sqlQuote(QStringLiteral("No-")) + u',' + sqlQuote(QStringLiteral("4204")) + u')';
    // The permission text is 300 characters of '1'; the operator's kdl is 1, so it may log in
    // again.
    sqls << QStringLiteral("insert into ygzl(id, ygxm, kdl, qx) values (001, '默认员工', 1,") +
                sqlQuote(QString(300, u'1')) + u')';
    return sqls;
}

bool AccountSets::clearDatabase(const QString &path) {
    FirebirdConnection connection;
    try {
        connection.open(path);
    } catch (const FirebirdError &e) {
        showError(QStringLiteral("创建数据库时失败002"), e.message(), appPaths().logFile, ResetConnectFailed);
        return false;
    }
    const QStringList sqls = clearingStatements();
    // Each statement commits on its own; a failure stops the run with the earlier ones kept, which
    // create copes with by removing the making folder.
    for (const QString &sql : sqls) {
        try {
            FirebirdTransaction transaction(connection);
            transaction.execute(sql);
            transaction.commit();
        } catch (const FirebirdError &e) {
            showError(QStringLiteral("初始数据库时失败002"), e.message() + QStringLiteral(" sql:") + sql,
                      appPaths().logFile, ResetStatementFailed);
            return false;
        }
    }
    connection.close();
    return true;
}

// Backup and restore -------------------------------------------------------------------------------

QString AccountSets::proposedBackupName(const QString &folder, const QDate &day) {
    return folder + u' ' + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 备份") +
           BackupExtension;
}

bool AccountSets::backUp(const QString &database, const QString &folder, QString &error,
                         const FirebirdBackup::Progress &progress) {
    // Set before every early return, so a false from any question or dialog reads as a
    // cancellation.
    error = QStringLiteral("操作被用户取消！");
    QString target = dialogService()->saveFileName(QStringLiteral("请输入备份文件名及备份位置"), BackupFilter,
                                                   proposedBackupName(folder, Clock::today()));
    if (target.isEmpty())
        return false;
    // The extension is forced before the exists check, so the question is about the file that will
    // really be replaced.
    target = withBackupExtension(target);
    const bool replacing = QFileInfo::exists(target);
    if (replacing && !askYesNo(QStringLiteral("文件已存在，确认覆盖目标文件吗？")))
        return false;

    // The new backup is written beside the old one, which goes only when the new one is whole;
    // what a backup cut short left there goes first.
    AccountSetBackup::removeStaleParts(QFileInfo(target).absolutePath());
    QString logText;
    // AccountSetBackup takes the account-set folder, which is the database's own folder.
    if (!AccountSetBackup::write(QFileInfo(database).absolutePath(), target, progress, &logText)) {
        // The disk-full message is chosen by finding "disk space" in the log text AccountSetBackup
        // returns.
        error = logText.contains(QLatin1String("disk space"))
                    ? QStringLiteral("备份时出错！磁盘空间不足，请清理磁盘或另选备份位置。")
                    : QStringLiteral("备份时出错！");
        writeErrorLog(logText, appPaths().logFile, BackupFailed);
        return false;
    }
    return true;
}

bool AccountSets::restoreFrom(const QString &name, const QString &folder, QString &error,
                              const FirebirdBackup::Progress &progress,
                              const std::function<bool()> &beforeRestore) {
    error = QStringLiteral("操作被用户取消！");
    if (!askYesNo(QStringLiteral("此操作将会完全覆盖所选择的账套数据库，此操作不可挽回，请谨慎操作！")))
        return false;
    const QString source =
        dialogService()->openFileName(QStringLiteral("请选择备份文件"), BackupFilter, QString());
    if (source.isEmpty())
        return false;
    // The chosen name may not be an existing file.
    if (!QFileInfo(source).isFile()) {
        error = QStringLiteral("备份文件不存在！");
        return false;
    }
    if (!askYesNo(QStringLiteral("请再次确认，您要将要恢复的账套名为：") + name))
        return false;
    // Runs last, after both questions, so a safety backup is only made once the operator has
    // confirmed.
    if (beforeRestore && !beforeRestore())
        return false;

    QString logText;
    bool diskFull = false;
    if (!AccountSetBackup::restore(source, appPaths().dataFolder + folder, progress, &logText, &diskFull)) {
        error = diskFull ? QStringLiteral("写入数据库时失败！磁盘空间不足，请清理磁盘后再试。")
                         : QStringLiteral("写入数据库时失败！");
        writeErrorLog(logText, appPaths().logFile, RestoreFailed);
        return false;
    }
    return true;
}

void AccountSets::backUpCurrent(const FirebirdBackup::Progress &progress) {
    QString error;
    VariantArray user = currentOperator().toPacket();
    // Checked against the logged-in operator; `error` from this check is not shown, only the fixed
    // message.
    if (!m_dm.checkPermission(error, user, Permissions::Backup)) {
        showInfo(QStringLiteral("当前用户没有“数据备份”权限！"));
        return;
    }
    // path is expected to end with a separator.
    if (backUp(currentAccountSet().path + QStringLiteral("data.mdb"), currentAccountSet().folderName, error,
               progress))
        showInfo(QStringLiteral("账套数据备份成功！"));
    else
        showInfo(error);
}

bool AccountSets::restoreCurrent(const FirebirdBackup::Progress &progress) {
    QString error;
    VariantArray user = currentOperator().toPacket();
    if (!m_dm.checkPermission(error, user, Permissions::Restore)) {
        showInfo(QStringLiteral("当前用户没有“数据恢复”权限！"));
        return false;
    }
    // The engine must not hold the file while it is replaced: the account-set connection and
    // every read connection of the pool are closed. The settings database stays attached, so a
    // second instance of the program is still refused while the dialogs are open.
    m_dm.closeAccountSetDatabase();
    // Captures progress by reference; restoreFrom calls it before this function returns.
    const auto safetyBackup = [&progress] { return makeSafetyBackup(AutoBackup::Safety::Restore, progress); };
    if (restoreFrom(currentAccountSet().name, currentAccountSet().folderName, error, progress,
                    safetyBackup)) {
        showInfo(QStringLiteral("账套数据恢复成功！软件将自动关闭，请重新启动本软件！"));
        setAskOnClose(false);
        return true;
    }
    showInfo(error);
    // Reopened after any false result, a cancelled question included, so the program goes on
    // working.
    m_dm.openAccountSetDatabase();
    return false;
}

bool AccountSets::makeSafetyBackup(AutoBackup::Safety before, const FirebirdBackup::Progress &progress) {
    const AccountSetInfo &current = currentAccountSet();
    QString logText;
    // An empty path returned means no safety backup was made.
    const QString made = AutoBackup::makeSafetyBackup(current.path, current.folderName,
                                                      AutoBackupSettings::read(current.iniFile), Clock::now(),
                                                      before, progress, &logText);
    if (!made.isEmpty())
        return true;
    writeErrorLog(logText, appPaths().logFile, SafetyBackupFailed);
    // The operator may still go on: the safety backup is ours, not theirs.
    return askYesNo(QStringLiteral("操作前的安全备份失败，原数据将无法找回，确定要继续吗？"));
}

bool AccountSets::clearAllData(const FirebirdBackup::Progress &progress) {
    // The question comes before the permission check, unlike backup and restore.
    if (!askYesNo(QStringLiteral("此操作将清除所有单据记录和基本资料，不可挽回，请谨慎使用！！！")))
        return false;
    QString error;
    VariantArray user = currentOperator().toPacket();
    if (!m_dm.checkPermission(error, user, Permissions::ClearAllData)) {
        showInfo(QStringLiteral("清除数据失败！") + error);
        return false;
    }
    // A refused safety backup stops here, before any statement runs.
    if (!makeSafetyBackup(AutoBackup::Safety::ClearAllData, progress))
        return false;
    Command cmd;
    cmd.messageId = MessageIds::NoReaction;
    // Goes through the data module's write path with the same permission, not over a connection of
    // its own as clearDatabase does.
    if (!m_dm.execute(VariantArray::fromStrings(clearingStatements()), VariantArray(), error, cmd,
                      Permissions::ClearAllData)) {
        showInfo(QStringLiteral("清除数据失败！") + error);
        return false;
    }
    showInfo(QStringLiteral("数据清除成功，软件将自动关闭！"));
    // Closing is then not questioned; the caller is expected to end the program.
    setAskOnClose(false);
    return true;
}
