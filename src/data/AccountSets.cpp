#include "AccountSets.h"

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

constexpr int RestorePageSize = 16384;

const QString BackupExtension = QStringLiteral(".LumBak");
const QString BackupFilter = QStringLiteral("备份文件(*.LumBak)");

QString templateFolder() {
    return appPaths().programFolder + QStringLiteral("defzt");
}

// Copies a folder tree. The copies are made writable for their owner: the template may be
// installed read-only, an account set never is.
bool copyFolder(const QString &from, const QString &to) {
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
        QFile::remove(target);
        if (!QFile::copy(it.filePath(), target))
            return false;
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

bool removeFolder(const QString &path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

// The path with its extension replaced by (or, without one, extended with) ".LumBak".
QString withBackupExtension(const QString &path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = path.left(path.size() - name.size());
    return folder + base + BackupExtension;
}

bool holdsAccountSet(const QString &databaseFile, QString &problem) {
    try {
        FirebirdConnection connection;
        connection.open(databaseFile);
        FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
        const DataTable t =
            transaction.query(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name in "
                                             "('SHDZB', 'SHDCB', 'YGZL', 'XTSZ', 'BHGZ')"));
        if (t.value(0, 0).toInt() != 5) {
            problem = QStringLiteral("the backup does not hold an account set");
            return false;
        }
        // The restore brings the database online only as its very last step: a backup that
        // ends early (a truncated file) leaves it in maintenance mode with part of the rows.
        const DataTable mode =
            transaction.query(QStringLiteral("select mon$shutdown_mode from mon$database"));
        if (mode.value(0, 0).toInt() == 0)
            return true;
        problem = QStringLiteral("the restore did not finish: the backup is incomplete");
    } catch (const FirebirdError &e) {
        problem = e.message();
    }
    return false;
}

} // namespace

AccountSets::AccountSets(DataModule &dm) : m_dm(dm) {}

bool AccountSets::ensureSettingsOpen() {
    return m_dm.settingsConnection().isOpen() || m_dm.openSettingsDatabase();
}

void AccountSets::executeOnSettings(const QString &sql) {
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
        writeErrorLog(e.message(), appPaths().logFile, ListQueryFailed);
        return false;
    }
    packet = list.textPacket();
    return true;
}

void AccountSets::removeUnlistedFolders(const QStringList &listedFolders) {
    QDirIterator it(appPaths().dataFolder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QStringList unlisted;
    while (it.hasNext()) {
        it.next();
        if (!listedFolders.contains(it.fileName(), Qt::CaseInsensitive))
            unlisted << it.filePath();
    }
    for (const QString &folder : std::as_const(unlisted))
        removeFolder(folder);
}

bool AccountSets::prepareFolder() {
    if (QFileInfo(currentAccountSet().path).isDir())
        return true;
    if (!copyFolder(templateFolder(), currentAccountSet().path)) {
        removeFolder(currentAccountSet().path);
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
        FirebirdTransaction transaction(m_dm.settingsConnection(), FirebirdTransaction::Mode::ReadOnly);
        rows = transaction.query(QStringLiteral("select * from ZTGLMM"));
        transaction.commit();
    } catch (const FirebirdError &e) {
        showError(QStringLiteral("验证管理密码时出错！"), e.message(), appPaths().logFile,
                  PasswordQueryFailed);
        return false;
    }
    if (rows.rowCount() != 1) {
        showInfo(QStringLiteral("由于软件被非法更改，密码验证出错！"));
        return false;
    }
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
    if (first.trimmed() != second.trimmed()) {
        showInfo(QStringLiteral("您两次输入的密码不一致!"));
        return false;
    }
    try {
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
    details.folder = details.folder.toLower();
    for (const QChar c : std::as_const(details.folder)) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!plain)
            return QStringLiteral("账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！");
    }
    return {};
}

bool AccountSets::create(const DetailsDialog &askDetails) {
    if (!verifyAdministratorPassword())
        return false;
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
    if (!askDetails || !askDetails(details))
        return false;
    const int nameColumn = listed.indexOf(QStringLiteral("ztm"));
    const int folderColumn = listed.indexOf(QStringLiteral("ztdir"));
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

    const QString folder = appPaths().dataFolder + details.folder;
    const QDir existing(folder);
    if (existing.exists() && existing.isEmpty() && !QDir().rmdir(folder))
        showInfo(QStringLiteral("账套文件夹被占用！"));
    if (!copyFolder(templateFolder(), folder)) {
        removeFolder(folder);
        showInfo(QStringLiteral("创建账套数据库失败！"));
        return false;
    }
    // A folder without a list entry would only be removed at the next list fill; it goes now.
    if (!clearDatabase(folder + QStringLiteral("/data.mdb"))) {
        removeFolder(folder);
        return false;
    }
    try {
        executeOnSettings(QStringLiteral("insert into ztlb(ztm, ztdir, bz, jlrq) values (") +
                          sqlQuote(details.name) + u',' + sqlQuote(details.folder) + u',' +
                          sqlQuote(details.remark) + u',' + QStringLiteral("current_timestamp)"));
    } catch (const FirebirdError &) {
        removeFolder(folder);
        showInfo(QStringLiteral("创建失败！"));
        return false;
    }
    showInfo(QStringLiteral("创建成功！"));
    return true;
}

bool AccountSets::remove(const QString &name) {
    if (!verifyAdministratorPassword())
        return false;
    if (!askYesNo(QStringLiteral("此操作将会彻底删除所选择账套的一切数据，且不可撤消，请谨慎操作！！")))
        return false;
    try {
        executeOnSettings(QStringLiteral("delete from ztlb where ztm = ") + sqlQuote(name));
    } catch (const FirebirdError &e) {
        showError(QStringLiteral("删除账套失败！"), e.message(), appPaths().logFile, DeleteFailed);
        return false;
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
    sqls << QStringLiteral("insert into bhgz(stm, qz, bhw) values (") + sqlQuote(QStringLiteral("SHDZBST")) +
                u',' + sqlQuote(QStringLiteral("No-")) + u',' + sqlQuote(QStringLiteral("4204")) + u')';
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
    error = QStringLiteral("操作被用户取消！");
    QString target = dialogService()->saveFileName(QStringLiteral("请输入备份文件名及备份位置"), BackupFilter,
                                                   proposedBackupName(folder, Clock::today()));
    if (target.isEmpty())
        return false;
    target = withBackupExtension(target);
    const bool replacing = QFileInfo::exists(target);
    if (replacing && !askYesNo(QStringLiteral("文件已存在，确认覆盖目标文件吗？")))
        return false;

    // The new backup is written beside the old one, which goes only when the new one is whole.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    try {
        FirebirdBackup::backup(database, partial, progress);
    } catch (const FirebirdError &e) {
        QFile::remove(partial);
        error = QStringLiteral("备份时出错！");
        writeErrorLog(e.message(), appPaths().logFile, BackupFailed);
        return false;
    }
    if (replacing && !QFile::remove(target)) {
        QFile::remove(partial);
        error = QStringLiteral("目标文件被其他程序访问，不能被覆盖！");
        return false;
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        error = QStringLiteral("备份时出错！");
        writeErrorLog(QStringLiteral("cannot rename %1 to %2").arg(partial, target), appPaths().logFile,
                      BackupFailed);
        return false;
    }
    return true;
}

bool AccountSets::restoreFrom(const QString &name, const QString &folder, QString &error,
                              const FirebirdBackup::Progress &progress) {
    error = QStringLiteral("操作被用户取消！");
    if (!askYesNo(QStringLiteral("此操作将会完全覆盖所选择的账套数据库，此操作不可挽回，请谨慎操作！")))
        return false;
    const QString source =
        dialogService()->openFileName(QStringLiteral("请选择备份文件"), BackupFilter, QString());
    if (source.isEmpty())
        return false;
    if (!QFileInfo(source).isFile()) {
        error = QStringLiteral("备份文件不存在！");
        return false;
    }
    if (!askYesNo(QStringLiteral("请再次确认，您要将要恢复的账套名为：") + name))
        return false;

    const auto fail = [&error](const QString &logText) {
        error = QStringLiteral("写入数据库时失败！");
        writeErrorLog(logText, appPaths().logFile, RestoreFailed);
        return false;
    };
    // Restored beside the database first: a backup that is damaged, is no backup at all or holds
    // some other database leaves the account set untouched.
    const QString target = appPaths().dataFolder + folder + QStringLiteral("/data.mdb");
    const QString restored = target + QStringLiteral(".restoring");
    const QString previous = target + QStringLiteral(".previous");
    QFile::remove(restored);
    try {
        FirebirdBackup::restore(source, restored, true, RestorePageSize, progress);
    } catch (const FirebirdError &e) {
        QFile::remove(restored);
        return fail(e.message());
    }
    QString problem;
    if (!holdsAccountSet(restored, problem)) {
        QFile::remove(restored);
        return fail(problem);
    }
    QFile::remove(previous);
    const bool hadDatabase = QFileInfo::exists(target);
    if (hadDatabase && !QFile::rename(target, previous)) {
        QFile::remove(restored);
        return fail(QStringLiteral("cannot move %1 aside").arg(target));
    }
    if (!QFile::rename(restored, target)) {
        if (hadDatabase && !QFile::rename(previous, target)) {
            // Nothing is lost, but the account set is not where the program looks for it.
            error = QStringLiteral("写入数据库时失败！原账套数据库已另存为：") + previous;
            writeErrorLog(QStringLiteral("cannot put %1 back").arg(previous), appPaths().logFile,
                          RestoreFailed);
            return false;
        }
        QFile::remove(restored);
        return fail(QStringLiteral("cannot move %1 to %2").arg(restored, target));
    }
    QFile::remove(previous);
    return true;
}

void AccountSets::backUpCurrent(const FirebirdBackup::Progress &progress) {
    QString error;
    VariantArray user = currentOperator().toPacket();
    if (!m_dm.checkPermission(error, user, Permissions::Backup)) {
        showInfo(QStringLiteral("当前用户没有“数据备份”权限！"));
        return;
    }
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
    if (restoreFrom(currentAccountSet().name, currentAccountSet().folderName, error, progress)) {
        showInfo(QStringLiteral("账套数据恢复成功！软件将自动关闭，请重新启动本软件！"));
        setAskOnClose(false);
        return true;
    }
    showInfo(error);
    m_dm.openAccountSetDatabase();
    return false;
}

bool AccountSets::clearAllData() {
    if (!askYesNo(QStringLiteral("此操作将清除所有单据记录和基本资料，不可挽回，请谨慎使用！！！")))
        return false;
    Command cmd;
    cmd.messageId = MessageIds::NoReaction;
    QString error;
    if (!m_dm.execute(VariantArray::fromStrings(clearingStatements()), VariantArray(), error, cmd,
                      Permissions::ClearAllData)) {
        showInfo(QStringLiteral("清除数据失败！") + error);
        return false;
    }
    showInfo(QStringLiteral("数据清除成功，软件将自动关闭！"));
    setAskOnClose(false);
    return true;
}
