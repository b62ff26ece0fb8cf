// Account sets without a window: the list and its folders, the administrator password,
// creating, deleting, resetting, backup and restore through the engine's services, on real
// database files in a fresh program folder.
#include "AccountSetBackup.h"
#include "AccountSets.h"
#include "DataGenerator.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "DemoAccountSet.h"
#include "FirebirdConnection.h"
#include "FirebirdTransaction.h"
#include "FixedClock.h"
#include "GlobalInfo.h"
#include "Money.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "SalesSummaries.h"
#include "SchemaUpgrade.h"
#include "ScriptedDialogService.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

// The settings database's administrator password. createRefusals compares the queued input with it
// to know whether the details callback should have run.
const QString AdminPassword = QStringLiteral("537");

// One statement on a database file, committed.
void execute(const QString &file, const QString &sql) {
    // Each call opens its own connection and commits, so the change is on disk before the code
    // under test opens the file.
    FirebirdConnection c;
    c.open(file);
    FirebirdTransaction t(c);
    t.execute(sql);
    t.commit();
}

// Returns the first column of the first row, read in a read-only transaction that ends with the
// local connection.
QVariant scalar(const QString &file, const QString &sql) {
    FirebirdConnection c;
    c.open(file);
    FirebirdTransaction t(c, FirebirdTransaction::Mode::ReadOnly);
    return t.query(sql).value(0, 0);
}

// Sorted by folder, so comparing with a QStringList does not depend on the order of insertion.
QStringList listedFolders(const QString &settingsFile) {
    FirebirdConnection c;
    c.open(settingsFile);
    FirebirdTransaction t(c, FirebirdTransaction::Mode::ReadOnly);
    const DataTable rows = t.query(QStringLiteral("select ztdir from ztlb order by ztdir"));
    QStringList folders;
    for (int r = 0; r < rows.rowCount(); ++r)
        folders << rows.value(r, 0).toString();
    return folders;
}

// Builds the SQL by plain substitution, so the names and folders passed in must not contain a
// quote.
void addListEntry(const QString &settingsFile, const QString &name, const QString &folder) {
    execute(settingsFile,
            QStringLiteral("insert into ztlb (ztm, ztdir) values ('%1', '%2')").arg(name, folder));
}

// A sales note added after a backup; whether it is present shows whether a restore or a clear took
// effect.
const QString NoteAfterBackup = QStringLiteral("insert into shdzb (lsh, djbh, ywrq, jsr) values "
                                               "('20111107120000001', 'No-AFTER', '2011-11-07', '默认员工')");

// The rows of a query as text, one line per row, columns joined by '|' (blanks trimmed).
QStringList texts(const QString &file, const QString &sql) {
    FirebirdConnection c;
    c.open(file);
    FirebirdTransaction t(c, FirebirdTransaction::Mode::ReadOnly);
    const DataTable rows = t.query(sql);
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList fields;
        for (int f = 0; f < rows.fieldCount(); ++f) {
            const QVariant &v = rows.value(r, f);
            // Money is written in plain form so that sums compare as text; other values are
            // trimmed because CHAR columns come back padded with blanks.
            fields << (v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toPlainString()
                                                                    : v.toString().trimmed());
        }
        out << fields.join(u'|');
    }
    return out;
}

// What the definition of a database says: every column of its tables and views in their order
// with its type and default, every trigger, procedure, index and sequence with its text or
// columns, the view texts, the tables.
QStringList definitionOf(const QString &file) {
    // Compares column positions, types, lengths, scales, nullability and defaults, plus the
    // sources of triggers, procedures and views, index segments and sequences. A difference
    // between an upgraded file and the template therefore shows up in one QCOMPARE of the two
    // lists. System objects are left out by their system flag.
    return texts(file,
                 QStringLiteral("select rf.rdb$relation_name, rf.rdb$field_name, rf.rdb$field_position, "
                                "f.rdb$field_type, f.rdb$field_length, f.rdb$field_scale, "
                                "rf.rdb$null_flag, rf.rdb$default_source from rdb$relation_fields rf "
                                "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                "where coalesce(rf.rdb$system_flag, 0) = 0 order by 1, 3")) +
           texts(file,
                 QStringLiteral(
                     "select rdb$trigger_name, rdb$relation_name, rdb$trigger_sequence, rdb$trigger_type, "
                     "rdb$trigger_source from rdb$triggers where coalesce(rdb$system_flag, 0) = 0 "
                     "order by 1")) +
           texts(file, QStringLiteral("select rdb$procedure_name, rdb$procedure_source from rdb$procedures "
                                      "where coalesce(rdb$system_flag, 0) = 0 order by 1")) +
           texts(file, QStringLiteral(
                           "select i.rdb$relation_name, i.rdb$index_name, i.rdb$unique_flag, "
                           "i.rdb$index_type, s.rdb$field_position, s.rdb$field_name "
                           "from rdb$indices i join rdb$index_segments s on s.rdb$index_name = "
                           "i.rdb$index_name where coalesce(i.rdb$system_flag, 0) = 0 order by 1, 2, 5")) +
           texts(file, QStringLiteral("select rdb$generator_name from rdb$generators where "
                                      "coalesce(rdb$system_flag, 0) = 0 order by 1")) +
           texts(file, QStringLiteral("select rdb$relation_name, rdb$view_source from rdb$relations where "
                                      "coalesce(rdb$system_flag, 0) = 0 order by 1"));
}

// The kept sums of the sales statistics, in order.
QStringList salesSums(const QString &file) {
    QStringList all;
    // Each query's rows are followed by "--", so a row that moved from one table's output to the
    // next changes the result.
    for (const char *query : {"select * from rhz order by ywrq", "select * from khyhz order by ny, wldw",
                              "select * from jsryhz order by ny, jsr",
                              "select s.ny, d.spmc, d.xhgg, s.mxs, s.sl, s.je from spyhz s "
                              "join spzd d on d.id = s.spzdid order by 1, 2, 3"})
        all << texts(file, QString::fromLatin1(query)) << QStringLiteral("--");
    return all;
}

} // namespace

// Each test gets a fresh TestHome from init and loses it in cleanup, with a ScriptedDialogService
// answering in place of the operator.
class TestAccountSets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listedFoldersStayOthersGo();
    void newAccountSetTexts_data();
    void newAccountSetTexts();
    void createRefusals_data();
    void createRefusals();
    void createMakesAnEmptyAccountSet();
    void deleteAsksThenRemovesTheEntry();
    void administratorPasswordNeedsExactlyOneRow();
    void administratorPasswordChange();
    void enteringRecreatesAMissingFolder();
    void resetEmptiesAFilledAccountSet();

    void backupThenRestoreRoundTrips();
    void restoreRefusesWhatIsNotAnAccountSetBackup_data();
    void restoreRefusesWhatIsNotAnAccountSetBackup();
    void failedBackupKeepsTheOldFile();
    void backupCancelledAndRefused();
    void clearAllData();
    void demoListedOnceAtTheFirstStart();
    void demoNotesBeforeTheMomentMade();
    void olderAccountSetBroughtUpToDate();

private:
    // Logs "默认员工" into account set `folder` (listed as "账套一").
    void logIn(const QString &folder);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<DataModule> m_dm;
    QString m_settings;
};

// The paths must be set up before main.mdb's path is taken from them. The current operator and the
// ask-on-close flag are global, so they are reset here because earlier tests change them.
void TestAccountSets::init() {
    m_home = std::make_unique<TestHome>();
    initAppPaths({QStringLiteral("test"), QStringLiteral("--home"), m_home->path()});
    m_settings = appPaths().dataFolder + QStringLiteral("main.mdb");
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dm = std::make_unique<DataModule>();
    currentOperator() = Operator();
    setAskOnClose(true);
}

// Every queued dialog answer must have been used and no unexpected dialog shown. Teardown runs in
// the reverse order of creation, data module first.
void TestAccountSets::cleanup() {
    QCOMPARE(m_dialogs->pendingAnswers(), 0);
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);
    m_dm.reset();
    m_dialogs.reset();
    m_home.reset();
}

// Lists the folder, makes it current and logs in with the digest of an empty password.
void TestAccountSets::logIn(const QString &folder) {
    addListEntry(m_settings, QStringLiteral("账套一"), folder);
    setCurrentAccountSet(QStringLiteral("账套一"), folder);
    QString error;
    QVERIFY(m_dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error));
}

void TestAccountSets::listedFoldersStayOthersGo() {
    // Two listed folders, three leftovers that must go (an empty tree, a settings database, an 8
    // KiB file of junk), one real but unlisted account set and a link to a folder elsewhere.
    m_home->addAccountSet(QStringLiteral("abc"));
    m_home->addAccountSet(QStringLiteral("Kept"));
    // What a deleted entry leaves once its notes are gone: a folder without an account set in it,
    // or with a database that is no account set (the settings database) or no database at all.
    QDir(appPaths().dataFolder).mkpath(QStringLiteral("gone/sub"));
    QDir(appPaths().dataFolder).mkpath(QStringLiteral("other"));
    QVERIFY(QFile::copy(m_settings, appPaths().dataFolder + QStringLiteral("other/data.mdb")));
    QDir(appPaths().dataFolder).mkpath(QStringLiteral("junk"));
    {
        QFile junk(appPaths().dataFolder + QStringLiteral("junk/data.mdb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
    }
    // An account set whose entry was lost (an emptied or replaced list) keeps its notes.
    const QString lost = m_home->addAccountSet(QStringLiteral("lost"));
    execute(lost + QStringLiteral("data.mdb"), NoteAfterBackup);
    // A link to a folder elsewhere goes as a link; what it points to stays.
    QTemporaryDir outside;
    QFile(outside.path() + QStringLiteral("/precious.txt")).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(outside.path(), appPaths().dataFolder + QStringLiteral("link")));

    // Listed folders match regardless of case, so "ABC" keeps "abc". The result names only the
    // unlisted folder kept because it holds a real account set; gone, other, junk and the link are
    // removed.
    QCOMPARE(AccountSets::removeUnlistedFolders({QStringLiteral("ABC"), QStringLiteral("kept")}),
             QStringList{QStringLiteral("lost")});

    // QDir::System also lists broken links, so the link must really be gone and not merely be
    // unresolvable.
    QStringList left =
        QDir(appPaths().dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral("Kept"), QStringLiteral("abc"), QStringLiteral("lost"),
                                QStringLiteral("main.mdb")}));
    QVERIFY(QFile::exists(outside.path() + QStringLiteral("/precious.txt")));
    QCOMPARE(scalar(lost + QStringLiteral("data.mdb"), QStringLiteral("select djbh from shdzb")).toString(),
             QStringLiteral("No-AFTER"));
    QFile log(appPaths().logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The kept folder is written to the log; chopped(1) drops the trailing '/' of the path
    // addAccountSet returns.
    QVERIFY(QString::fromUtf8(log.readAll()).contains(lost.chopped(1)));

    // An empty list (ztlb emptied, or main.mdb replaced) takes no account set with it.
    QCOMPARE(AccountSets::removeUnlistedFolders({}).size(), 3);
    QStringList all = QDir(appPaths().dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    all.sort();
    QCOMPARE(all, (QStringList{QStringLiteral("Kept"), QStringLiteral("abc"), QStringLiteral("lost"),
                               QStringLiteral("main.mdb")}));
}

// An empty message means the details are accepted. storedFolder is what checkNewAccountSet leaves
// in details.folder: lower-cased when accepted, unchanged when refused.
void TestAccountSets::newAccountSetTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("storedFolder");
    const QString badFolder = QStringLiteral("账套文件夹只能使用a-z字母加0-9数字组成，大小写不限！");
    QTest::newRow("good, lower-cased") << "公司"
                                       << "ABC1" << QString() << "abc1";
    QTest::newRow("no name") << ""
                             << "abc"
                             << "账套名不能为空！"
                             << "abc";
    QTest::newRow("no folder") << "公司"
                               << ""
                               << "账套文件夹不能为空！"
                               << "";
    QTest::newRow("blank") << "公司"
                           << "a b" << badFolder << "a b";
    QTest::newRow("dash") << "公司"
                          << "a-b" << badFolder << "a-b";
    QTest::newRow("chinese") << "公司"
                             << "账套1" << badFolder << "账套1";
    QTest::newRow("dots") << "公司"
                          << ".." << badFolder << "..";
    // A full-width digit counts as a digit in Unicode but is not one of 0-9, so it is refused.
    QTest::newRow("full-width digit") << "公司"
                                      << "a１" << badFolder << "a１";
}

void TestAccountSets::newAccountSetTexts() {
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(QString, storedFolder);
    NewAccountSet details{name, folder, QString()};
    QCOMPARE(AccountSets::checkNewAccountSet(details), message);
    QCOMPARE(details.folder, storedFolder);
}

// The first two rows fail at the password, before the details callback runs. The last two pass it
// and fail on a name equal to the listed one ignoring case, or on the folder abc that is already
// in use.
void TestAccountSets::createRefusals_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "538"
                                    << "新公司"
                                    << "neu"
                                    << "输入密码错误！";
    // A trailing blank makes the password wrong, because the input is compared untrimmed.
    QTest::newRow("password is not trimmed") << "537 "
                                             << "新公司"
                                             << "neu"
                                             << "输入密码错误！";
    QTest::newRow("same name, other case") << "537"
                                           << "DEMO公司"
                                           << "neu"
                                           << "已存在名为：DEMO公司 的账套！";
    QTest::newRow("same folder") << "537"
                                 << "新公司"
                                 << "abc"
                                 << "文件夹：abc 已被其他账套占用！";
}

void TestAccountSets::createRefusals() {
    QFETCH(QString, password);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    addListEntry(m_settings, QStringLiteral("demo公司"), QStringLiteral("abc"));
    m_home->addAccountSet(QStringLiteral("abc"));
    // A reset leaves one row in bhgz. Emptying it here means the count of 0 checked below proves
    // the existing set was not reset by the refused create.
    execute(appPaths().dataFolder + QStringLiteral("abc/data.mdb"), QStringLiteral("delete from bhgz"));
    QVERIFY(m_dm->openSettingsDatabase());

    m_dialogs->queueInput(password);
    AccountSets sets(*m_dm);
    bool asked = false;
    QVERIFY(!sets.create([&](NewAccountSet &details) {
        asked = true;
        details = {name, folder, QString()};
        return true;
    }));
    // The details callback runs only after the right password.
    QCOMPARE(asked, password == AdminPassword);
    QCOMPARE(m_dialogs->lastMessage().text, message);
    m_dm->closeConnections();
    QCOMPARE(listedFolders(m_settings), QStringList{QStringLiteral("abc")});
    // The existing account set is untouched.
    QCOMPARE(scalar(appPaths().dataFolder + QStringLiteral("abc/data.mdb"),
                    QStringLiteral("select count(*) from bhgz"))
                 .toInt(),
             0);
    // A refused create leaves no new folder behind.
    QVERIFY(!QFile::exists(appPaths().dataFolder + QStringLiteral("neu")));
}

void TestAccountSets::createMakesAnEmptyAccountSet() {
    // The template may hold data; a new account set starts from the reset state anyway.
    execute(appPaths().programFolder + QStringLiteral("defzt/data.mdb"),
            QStringLiteral("insert into ygzl (id, ygxm, kdl) values ('77', '模板员工', 0)"));
    // An empty leftover folder of the same name is no obstacle.
    QDir().mkpath(appPaths().dataFolder + QStringLiteral("abc1"));
    QVERIFY(m_dm->openSettingsDatabase());
    m_dialogs->queueInput(AdminPassword);
    AccountSets sets(*m_dm);
    // The remark contains a quote, which is checked below to be stored intact.
    QVERIFY(sets.create([](NewAccountSet &details) {
        details = {QStringLiteral("新公司"), QStringLiteral("abc1"), QStringLiteral("备注'引号")};
        return true;
    }));
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("创建成功！"));
    m_dm->closeConnections();

    QCOMPARE(listedFolders(m_settings), QStringList{QStringLiteral("abc1")});
    QCOMPARE(scalar(m_settings, QStringLiteral("select bz from ztlb")).toString(),
             QStringLiteral("备注'引号"));
    const QString data = appPaths().dataFolder + QStringLiteral("abc1/data.mdb");
    QVERIFY(QFile::exists(appPaths().dataFolder + QStringLiteral("abc1/dymb.mdb")));
    // Only the default employee is left; the template's extra row went with the reset.
    QCOMPARE(scalar(data, QStringLiteral("select count(*) from ygzl")).toInt(), 1);
    // One concatenated value checks the name, a kdl of 1 and a qx of 300 characters at once.
    QCOMPARE(scalar(data, QStringLiteral("select ygxm || '/' || kdl || '/' || char_length(qx) from ygzl"))
                 .toString(),
             QStringLiteral("默认员工/1/300"));
    // bhgz holds exactly one row, whose three fields are joined into one text.
    QCOMPARE(scalar(data, QStringLiteral("select stm || qz || bhw from bhgz")).toString(),
             QStringLiteral("SHDZBSTNo-4204"));
}

// The first round answers No to the warning and nothing is removed; the second answers Yes.
void TestAccountSets::deleteAsksThenRemovesTheEntry() {
    addListEntry(m_settings, QStringLiteral("甲"), QStringLiteral("a1"));
    addListEntry(m_settings, QStringLiteral("乙"), QStringLiteral("b1"));
    m_home->addAccountSet(QStringLiteral("a1"));
    QVERIFY(m_dm->openSettingsDatabase());
    AccountSets sets(*m_dm);

    // Each remove asks for the administrator password first, then shows the warning question.
    m_dialogs->queueInput(AdminPassword);
    m_dialogs->queueAnswer(false);
    QVERIFY(!sets.remove(QStringLiteral("甲")));
    QCOMPARE(m_dialogs->lastMessage().text,
             QStringLiteral("此操作将会彻底删除所选择账套的一切数据，且不可撤消，请谨慎操作！！"));

    m_dialogs->queueInput(AdminPassword);
    m_dialogs->queueAnswer(true);
    QVERIFY(sets.remove(QStringLiteral("甲")));
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("删除账套成功！"));
    m_dm->closeConnections();
    // Only the deleted set's entry is gone; the other entry stays, although its folder b1 was
    // never created.
    QCOMPARE(listedFolders(m_settings), QStringList{QStringLiteral("b1")});
    // The folder goes with the next list fill, not before.
    QVERIFY(QFile::exists(appPaths().dataFolder + QStringLiteral("a1/data.mdb")));
}

// With no row in ztglmm, even the right password is refused. A cancelled input is refused too, and
// its prompt masks the input with '*'.
void TestAccountSets::administratorPasswordNeedsExactlyOneRow() {
    execute(m_settings, QStringLiteral("delete from ztglmm"));
    QVERIFY(m_dm->openSettingsDatabase());
    AccountSets sets(*m_dm);
    m_dialogs->queueInput(AdminPassword);
    QVERIFY(!sets.verifyAdministratorPassword());
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("由于软件被非法更改，密码验证出错！"));

    m_dialogs->queueInputCancel();
    QVERIFY(!sets.verifyAdministratorPassword());
    QCOMPARE(m_dialogs->lastMessage().kind, DialogMessage::Kind::Input);
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("请输入管理密码(默认密码为“537”)："));
    QCOMPARE(m_dialogs->lastMessage().mask, QChar(u'*'));
}

// Three inputs each time: the current password, the new one and its repetition. Different new
// values refuse the change.
void TestAccountSets::administratorPasswordChange() {
    QVERIFY(m_dm->openSettingsDatabase());
    AccountSets sets(*m_dm);
    m_dialogs->queueInput(AdminPassword);
    m_dialogs->queueInput(QStringLiteral("new"));
    m_dialogs->queueInput(QStringLiteral("other"));
    QVERIFY(!sets.changeAdministratorPassword());
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("您两次输入的密码不一致!"));

    // Surrounding blanks are dropped from the new password: " new" and "new " count as equal, and
    // afterwards plain "new" is accepted.
    m_dialogs->queueInput(AdminPassword);
    m_dialogs->queueInput(QStringLiteral(" new"));
    m_dialogs->queueInput(QStringLiteral("new "));
    QVERIFY(sets.changeAdministratorPassword());
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("密码修改成功！"));

    m_dialogs->queueInput(AdminPassword);
    // The old password no longer works.
    QVERIFY(!sets.verifyAdministratorPassword());
    m_dialogs->queueInput(QStringLiteral("new"));
    QVERIFY(sets.verifyAdministratorPassword());
}

// prepareFolder fills the current set's missing folder from the template; both database files
// arrive, and data.mdb can be written.
void TestAccountSets::enteringRecreatesAMissingFolder() {
    setCurrentAccountSet(QStringLiteral("甲"), QStringLiteral("gone"));
    QVERIFY(AccountSets::prepareFolder());
    QVERIFY(QFile::exists(appPaths().dataFolder + QStringLiteral("gone/data.mdb")));
    QVERIFY(QFile::exists(appPaths().dataFolder + QStringLiteral("gone/dymb.mdb")));
    QVERIFY(QFileInfo(appPaths().dataFolder + QStringLiteral("gone/data.mdb")).isWritable());

    // Without a template there is nothing to copy: the operator is told, nothing half made stays.
    QVERIFY(QDir(appPaths().programFolder + QStringLiteral("defzt")).removeRecursively());
    setCurrentAccountSet(QStringLiteral("乙"), QStringLiteral("other"));
    QVERIFY(!AccountSets::prepareFolder());
    QCOMPARE(m_dialogs->lastMessage().text,
             QStringLiteral("写入文件失败，请查看软件是否具有当前目录读写权限！"));
    QVERIFY(!QFile::exists(appPaths().dataFolder + QStringLiteral("other")));
}

// Generated data fills every table. After clearDatabase the listed tables are empty, ygzl and bhgz
// each keep the one row a new set starts with, and no dialog is shown.
void TestAccountSets::resetEmptiesAFilledAccountSet() {
    const QString folder = m_home->addAccountSet(QStringLiteral("full"));
    DataGeneratorOptions o;
    o.customers = 3;
    o.carriers = 2;
    o.products = 5;
    o.employees = 3;
    o.notes = 20;
    o.lines = 60;
    QString error;
    QVERIFY2(GenerateAccountSetData(folder + QStringLiteral("data.mdb"), o, &error), qPrintable(error));
    execute(folder + QStringLiteral("data.mdb"), QStringLiteral("update ygzl set kdl = 1"));

    QVERIFY(AccountSets::clearDatabase(folder + QStringLiteral("data.mdb")));
    const QString data = folder + QStringLiteral("data.mdb");
    for (const char *table : {"shdzb", "shdcb", "wldwzl", "wldwfl", "spzl", "spfl", "ygfl", "xtsz"})
        QCOMPARE(scalar(data, QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt(), 0);
    QCOMPARE(scalar(data, QStringLiteral("select count(*) from ygzl")).toInt(), 1);
    QCOMPARE(scalar(data, QStringLiteral("select count(*) from bhgz")).toInt(), 1);
    QVERIFY(m_dialogs->messages().isEmpty());
}

// Backs up through the save dialog, changes the data and the templates, restores, and checks the
// database, the templates and a safety copy of what the restore replaced.
void TestAccountSets::backupThenRestoreRoundTrips() {
    const QString folder = m_home->addAccountSet(QStringLiteral("abc"));
    logIn(QStringLiteral("abc"));
    execute(folder + QStringLiteral("data.mdb"),
            QStringLiteral("insert into ygzl (id, ygxm, kdl) values ('9', '备份前员工', 0)"));
    // A template redesigned before the backup comes back with the notes.
    const QString templates = folder + QStringLiteral("dymb.mdb");
    execute(templates, QStringLiteral("insert into dymb (mblx, mbm) values ('mark', 'before')"));
    // A pooled read connection is open on the database while it is replaced.
    VariantArray results;
    // The read pool holds open connections on data.mdb, which the restore has to release before it
    // replaces the file.
    QVERIFY(m_dm->readText({QStringLiteral("select count(*) from ygzl")}, results, 2));
    QVERIFY(m_dm->readPool() && m_dm->readPool()->count() > 0);

    // The fixed clock makes the suggested file name and the safety backup's name predictable.
    FixedClock clock(QDateTime(QDate(2011, 11, 7), QTime(9, 30)));
    QTemporaryDir backups;
    // Chinese and blanks in the path; the extension is forced.
    const QString chosen = backups.path() + QStringLiteral("/账套 备份.bak");
    const QString file = backups.path() + QStringLiteral("/账套 备份.LumBak");
    m_dialogs->queueFile(chosen);
    QStringList progress;
    AccountSets sets(*m_dm);
    // progress collects each line the backup reports: more than ten arrive, and the last is empty.
    sets.backUpCurrent([&progress](const QString &line) { progress << line; });
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("账套数据备份成功！"));
    const DialogMessage save = m_dialogs->messages().first();
    QCOMPARE(save.kind, DialogMessage::Kind::SaveFile);
    // The suggested name is the folder, the date and a fixed word, with the extension LumBak.
    QCOMPARE(save.value, QStringLiteral("abc 2011-11-07 备份.LumBak"));
    QVERIFY(QFileInfo(file).size() > 0);
    QCOMPARE(QDir(backups.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("账套 备份.LumBak"), QStringLiteral("账套 备份.LumMb")}));
    QVERIFY(progress.size() > 10);
    QCOMPARE(progress.last(), QString());

    execute(folder + QStringLiteral("data.mdb"), NoteAfterBackup);
    execute(templates, QStringLiteral("update dymb set mbm = 'after' where mblx = 'mark'"));
    m_dialogs->clear();
    // The answers and the file are queued in the order restoreCurrent asks for them: warning, file
    // choice, final confirmation.
    m_dialogs->queueAnswer(true);
    m_dialogs->queueFile(file);
    m_dialogs->queueAnswer(true);
    QVERIFY(m_dm->openSettingsDatabase());
    QVERIFY(sets.restoreCurrent());
    // Only the account set's own connections were let go: the settings database stays attached,
    // and with it the guard against a second instance of the program.
    QVERIFY(m_dm->settingsConnection().isOpen());
    QCOMPARE(
        m_dialogs->texts(),
        (QStringList{QStringLiteral("此操作将会完全覆盖所选择的账套数据库，此操作不可挽回，请谨慎操作！"),
                     QStringLiteral("请选择备份文件"),
                     QStringLiteral("请再次确认，您要将要恢复的账套名为：账套一"),
                     QStringLiteral("账套数据恢复成功！软件将自动关闭，请重新启动本软件！")}));
    // After the restore the program closes without asking, and the account set's connection and
    // the read pool are gone.
    QVERIFY(!askOnClose());
    QVERIFY(!m_dm->accountSetConnection().isOpen());
    QVERIFY(!m_dm->readPool());

    // The note added after the backup is gone, and the employee added before it is back.
    QCOMPARE(
        scalar(folder + QStringLiteral("data.mdb"), QStringLiteral("select count(*) from shdzb")).toInt(), 0);
    QCOMPARE(scalar(folder + QStringLiteral("data.mdb"),
                    QStringLiteral("select count(*) from ygzl where id = '9'"))
                 .toInt(),
             1);
    QCOMPARE(scalar(templates, QStringLiteral("select mbm from dymb where mblx = 'mark'")).toString(),
             QStringLiteral("before"));
    // No temporary file is left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("data.mdb"), QStringLiteral("dymb.mdb")}));

    // What the restore replaced is kept in a safety backup, beside the program's data.
    const QString safety = m_home->path() + QStringLiteral("backup/abc 2011-11-07 093000 恢复前备份.LumBak");
    QVERIFY(QFile::exists(AccountSetBackup::templatesFileFor(safety)));
    // Restored into a scratch file, the safety backup still holds the note the restore removed.
    FirebirdBackup::restore(safety, backups.path() + QStringLiteral("/check.mdb"), true, 16384);
    QCOMPARE(scalar(backups.path() + QStringLiteral("/check.mdb"), QStringLiteral("select djbh from shdzb"))
                 .toString(),
             QStringLiteral("No-AFTER"));

    // A backup made before the templates were kept restores the database and leaves them.
    execute(templates, QStringLiteral("update dymb set mbm = 'kept' where mblx = 'mark'"));
    // Removing the templates file stands for a backup that carries only the database.
    QVERIFY(QFile::remove(AccountSetBackup::templatesFileFor(file)));
    m_dialogs->clear();
    m_dialogs->queueAnswer(true);
    m_dialogs->queueFile(file);
    m_dialogs->queueAnswer(true);
    QString error;
    // restoreFrom takes the listed name and the folder directly, and asks the same three
    // questions.
    QVERIFY(AccountSets::restoreFrom(QStringLiteral("账套一"), QStringLiteral("abc"), error));
    QCOMPARE(
        scalar(folder + QStringLiteral("data.mdb"), QStringLiteral("select count(*) from shdzb")).toInt(), 0);
    QCOMPARE(scalar(templates, QStringLiteral("select mbm from dymb where mblx = 'mark'")).toString(),
             QStringLiteral("kept"));
}

// Three files the restore must refuse: random bytes, a real backup of the wrong database, and a
// real account set backup cut in half.
void TestAccountSets::restoreRefusesWhatIsNotAnAccountSetBackup_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("backup of the settings database") << "settings";
    QTest::newRow("truncated backup") << "truncated";
}

// Whatever the file, the restore fails with the same text. The set keeps its later note, its
// connections are open again, and no stray file is left beside it.
void TestAccountSets::restoreRefusesWhatIsNotAnAccountSetBackup() {
    QFETCH(QString, kind);
    const QString folder = m_home->addAccountSet(QStringLiteral("abc"));
    QTemporaryDir backups;
    const QString file = backups.path() + QStringLiteral("/x.LumBak");
    if (kind == QLatin1String("garbage")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else if (kind == QLatin1String("settings")) {
        // A valid backup, but of main.mdb, which is no account set.
        FirebirdBackup::backup(m_settings, file);
    } else {
        FirebirdBackup::backup(folder + QStringLiteral("data.mdb"), file);
        QFile f(file);
        // Halving the file cuts a valid backup short.
        QVERIFY(f.resize(f.size() / 2));
    }
    logIn(QStringLiteral("abc"));
    execute(folder + QStringLiteral("data.mdb"), NoteAfterBackup);

    m_dialogs->queueAnswer(true);
    m_dialogs->queueFile(file);
    m_dialogs->queueAnswer(true);
    AccountSets sets(*m_dm);
    QVERIFY(m_dm->openSettingsDatabase());
    QVERIFY(!sets.restoreCurrent());
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("写入数据库时失败！"));
    // A failed restore keeps the question on close.
    QVERIFY(askOnClose());
    // The account set is as it was, open again, and nothing is left beside it.
    QVERIFY(m_dm->accountSetConnection().isOpen());
    QVERIFY(m_dm->settingsConnection().isOpen());
    m_dm->closeConnections();
    QCOMPARE(scalar(folder + QStringLiteral("data.mdb"), QStringLiteral("select djbh from shdzb")).toString(),
             QStringLiteral("No-AFTER"));
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("data.mdb"), QStringLiteral("dymb.mdb")}));
}

// A backup of a missing database fails. Even with overwriting confirmed, the existing file keeps
// its content and no other file appears beside it.
void TestAccountSets::failedBackupKeepsTheOldFile() {
    QTemporaryDir backups;
    const QString file = backups.path() + QStringLiteral("/old.LumBak");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the backup of last week");
    }
    QString error;
    m_dialogs->queueFile(file);
    m_dialogs->queueAnswer(true);
    QVERIFY(!AccountSets::backUp(appPaths().dataFolder + QStringLiteral("missing/data.mdb"),
                                 QStringLiteral("x"), error));
    QCOMPARE(error, QStringLiteral("备份时出错！"));
    QCOMPARE(m_dialogs->texts().last(), QStringLiteral("文件已存在，确认覆盖目标文件吗？"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("the backup of last week"));
    QCOMPARE(QDir(backups.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.LumBak")});

    // A folder that cannot be written (here: below a plain file, which even root cannot use).
    const QString folder = m_home->addAccountSet(QStringLiteral("abc"));
    // The chosen path lies below a plain file, so its folder can never be created.
    m_dialogs->queueFile(file + QStringLiteral("/sub/new.LumBak"));
    QVERIFY(!AccountSets::backUp(folder + QStringLiteral("data.mdb"), QStringLiteral("abc"), error));
    QCOMPARE(error, QStringLiteral("备份时出错！"));
    QFile log(appPaths().logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The failure is also written to the program's log, with its error number.
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("错误号：201110280827")));
}

// An empty file name from the save dialog counts as a cancel.
void TestAccountSets::backupCancelledAndRefused() {
    m_home->addAccountSet(QStringLiteral("abc"));
    logIn(QStringLiteral("abc"));
    AccountSets sets(*m_dm);
    m_dialogs->queueFile(QString());
    sets.backUpCurrent();
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("操作被用户取消！"));

    // Withdrawn in the database after the login: the data module's check sees it.
    execute(appPaths().dataFolder + QStringLiteral("abc/data.mdb"),
            QStringLiteral("update ygzl set qx = '11111'"));
    m_dialogs->clear();
    sets.backUpCurrent();
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("当前用户没有“数据备份”权限！")});
    QVERIFY(!sets.restoreCurrent());
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("当前用户没有“数据恢复”权限！"));
    QVERIFY(m_dm->accountSetConnection().isOpen());
    m_dialogs->queueAnswer(true);
    QVERIFY(!sets.clearAllData());
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("清除数据失败！该操作需要：清除所有数据 权限"));
    QVERIFY(askOnClose());
}

// A No to the question keeps everything. A Yes clears the notes and the sums, keeps a safety
// backup, and makes the program close without asking.
void TestAccountSets::clearAllData() {
    const QString folder = m_home->addAccountSet(QStringLiteral("abc"));
    logIn(QStringLiteral("abc"));
    execute(folder + QStringLiteral("data.mdb"), NoteAfterBackup);
    AccountSets sets(*m_dm);

    m_dialogs->queueAnswer(false);
    QVERIFY(!sets.clearAllData());
    QVERIFY(askOnClose());

    m_dialogs->queueAnswer(true);
    FixedClock clock(QDateTime(QDate(2011, 11, 7), QTime(9, 30)));
    QVERIFY(sets.clearAllData());
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("数据清除成功，软件将自动关闭！"));
    QVERIFY(!askOnClose());
    m_dm->closeConnections();
    QCOMPARE(
        scalar(folder + QStringLiteral("data.mdb"), QStringLiteral("select count(*) from shdzb")).toInt(), 0);
    // The statistics' sums went with the notes, with no change left to fold.
    QCOMPARE(
        scalar(folder + QStringLiteral("data.mdb"),
               QStringLiteral("select (select count(*) from hzbd) + (select count(*) from rhz) from ztbb"))
            .toInt(),
        0);
    // The notes cleared are in the safety backup, in the automatic backups' folder when one is set.
    const QString safety = m_home->path() + QStringLiteral("backup/abc 2011-11-07 093000 清除前备份.LumBak");
    // The safety backup, restored into a scratch file, still holds the cleared note.
    FirebirdBackup::restore(safety, m_home->path() + QStringLiteral("check.mdb"), true, 16384);
    QCOMPARE(scalar(m_home->path() + QStringLiteral("check.mdb"), QStringLiteral("select djbh from shdzb"))
                 .toString(),
             QStringLiteral("No-AFTER"));
}

// The demo is listed only once its folder exists, and only then marked as offered. Once offered,
// an entry the operator deleted is not added again.
void TestAccountSets::demoListedOnceAtTheFirstStart() {
    // Without the filled folder there is nothing to offer, and nothing is remembered.
    DemoAccountSet::listOnFirstStart();
    QVERIFY(listedFolders(m_settings).isEmpty());
    QVERIFY(!DemoAccountSet::wasOffered());

    m_home->addAccountSet(QStringLiteral("demo"));
    DemoAccountSet::listOnFirstStart();
    QCOMPARE(listedFolders(m_settings), QStringList{QStringLiteral("demo")});
    QCOMPARE(scalar(m_settings, QStringLiteral("select ztm from ztlb")).toString(),
             QStringLiteral("演示账套"));
    QVERIFY(DemoAccountSet::wasOffered());

    // Deleted by the operator: it stays deleted.
    execute(m_settings, QStringLiteral("delete from ztlb"));
    DemoAccountSet::listOnFirstStart();
    QVERIFY(listedFolders(m_settings).isEmpty());
}

void TestAccountSets::demoNotesBeforeTheMomentMade() {
    // The demonstration data is made at 9:00 on the last day of its period: a note typed at
    // 9:01 sorts after every note of the demonstration.
    const QString folder = m_home->addAccountSet(QStringLiteral("demo"));
    DataGeneratorOptions o;
    o.customers = 3;
    o.carriers = 1;
    o.products = 5;
    o.employees = 2;
    o.notes = 60;
    o.lines = 120;
    // latest and lastDay bound the generated data: 60 notes over the six days from firstDay to
    // lastDay put ten on the last day, and no entry time or serial number lies past latest.
    o.latest = QDateTime(QDate(2011, 11, 7), QTime(9, 0));
    o.lastDay = o.latest.date();
    o.firstDay = o.lastDay.addDays(-5);
    QString error;
    QVERIFY2(GenerateAccountSetData(folder + QStringLiteral("data.mdb"), o, &error), qPrintable(error));
    const QString data = folder + QStringLiteral("data.mdb");
    QCOMPARE(scalar(data, QStringLiteral("select count(*) from shdzb where ywrq = '2011-11-07'")).toInt(),
             10);
    QVERIFY(scalar(data, QStringLiteral("select max(lrsj) from shdzb")).toDateTime() <= o.latest);
    // lsh begins with the entry time in the form yyyyMMddhhmmsszzz, so comparing strings in that
    // form orders them by time.
    QVERIFY(scalar(data, QStringLiteral("select max(lsh) from shdzb")).toString() <=
            o.latest.toString(QStringLiteral("yyyyMMddhhmmsszzz")));
}

// A database made from the first program's schema, filled with rows that need converting, is
// upgraded by the login that opens it.
void TestAccountSets::olderAccountSetBroughtUpToDate() {
    // An account set made by the first program, with a note whose freight was stored as null.
    const QString folder = appPaths().dataFolder + QStringLiteral("old/");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(appPaths().programFolder + QStringLiteral("defzt/dymb.mdb"),
                        folder + QStringLiteral("dymb.mdb")));
    const QString data = folder + QStringLiteral("data.mdb");
    QProcess mkdb;
    // The tool gets the database to make and the SQL script; two minutes are allowed for it.
    mkdb.start(QStringLiteral(MKDB_EXE), {data, QStringLiteral(FIXTURES "/account-first.sql")});
    QVERIFY(mkdb.waitForFinished(120000));
    QVERIFY2(mkdb.exitCode() == 0, mkdb.readAllStandardError().constData());
    execute(data, QStringLiteral("insert into wldwzl (id, dwmc) values ('W1', '甲公司')"));
    execute(data, QStringLiteral("insert into shdzb (lsh, djbh, wldw, jsr, ywrq, yf) values "
                                 "('L1', 'No-1', '甲公司', '默认员工', '2011-11-07', null)"));
    // Notes of two months with lines, one of them voided, one line without a product name.
    execute(data,
            QStringLiteral("insert into shdzb (lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yf) values "
                           "('L2', 'No-2', '甲公司', null, '2011-10-31', 9, 1, 2, 3)"));
    execute(data, QStringLiteral("insert into shdzb (lsh, djbh, wldw, jsr, ywrq, djje, yx) values "
                                 "('L3', 'No-3', '甲公司', '默认员工', '2011-11-07', 5, 0)"));
    for (const char *line :
         {"('L1', 1, '螺丝', 'M3', 2, 3)", "('L1', 2, '扳手', '', 1, 2.5)", "('L2', 1, '螺丝', 'M3', 4, 6)",
          "('L2', 2, null, 'x', 1, 0)", "('L3', 1, '螺丝', 'M3', 7, 5)"})
        execute(data, QStringLiteral("insert into shdcb (lsh, xh, spmc, xhgg, sl, je) values ") +
                          QLatin1String(line));
    FirebirdConnection old;
    old.open(data);
    // Version 0 marks a file no upgrade step has touched.
    QCOMPARE(SchemaUpgrade::version(old), 0);
    old.close();

    // Opened by today's program: upgraded, with what it held.
    int progressCalls = 0;
    int lastDone = 0;
    // Progress must rise strictly and never pass total; more than two calls show the upgrade ran
    // in several steps.
    m_dm->setUpgradeProgress([&](int done, int total) {
        ++progressCalls;
        QVERIFY(done > lastDone && done <= total);
        lastDone = done;
    });
    logIn(QStringLiteral("old"));
    m_dm->setUpgradeProgress({});
    m_dm->closeConnections();
    QVERIFY(progressCalls > 2);
    // After the upgrade the definition matches the template's, column for column and trigger for
    // trigger.
    QCOMPARE(definitionOf(data), definitionOf(appPaths().programFolder + QStringLiteral("defzt/data.mdb")));
    QCOMPARE(texts(data, QStringLiteral("select bbh from ztbb")),
             QStringList{QString::number(SchemaUpgrade::latestVersion())});
    // The null freight became 0, and the note's change counter starts at 1.
    QCOMPARE(
        texts(data, QStringLiteral("select lsh, cast(yf as integer), xgcs from shdzbst where lsh = 'L1'")),
        QStringList{QStringLiteral("L1|0|1")});
    // Its notes count their changes from now on; renaming the customer is no change of a note.
    execute(data, QStringLiteral("update shdzb set bz = '改' where lsh = 'L1'"));
    execute(data, QStringLiteral("update wldwzl set dwmc = '甲公司改名' where id = 'W1'"));
    // The note update counts as a change, raising xgcs to 2; the customer rename does not.
    QCOMPARE(scalar(data, QStringLiteral("select xgcs from shdzb where lsh = 'L1'")).toInt(), 2);

    // Its lines know their products, its sales statistics have their sums, as a rebuild makes
    // them; the index statistics were recomputed after that work.
    QCOMPARE(scalar(data, QStringLiteral("select count(*) from shdcb where spzdid is null")).toInt(), 0);
    // Three distinct products: the screw with M3, the wrench with an empty spec, and the unnamed
    // line with spec x.
    QCOMPARE(scalar(data, QStringLiteral("select count(*) from spzd")).toInt(), 3);
    const QStringList upgraded = salesSums(data);
    // First day: L2 alone, whose note sums 9, 1, 2, 3 appear, and lines of quantity 4+1=5 and
    // amount 6+0=6. Second day: only L1, since L3 is voided (yx = 0), with null sums as 0,
    // quantity 2+1=3 and amount 3+2.5=5.5.
    QCOMPARE(upgraded.mid(0, 3),
             (QStringList{"2011-10-31|1|2|9|1|2|3|5|6", "2011-11-07|1|2|0|0|0|0|3|5.5", "--"}));
    {
        FirebirdConnection c;
        c.open(data);
        // A full rebuild must give the same sums the upgrade produced.
        SalesSummaries::rebuild(c);
    }
    QCOMPARE(salesSums(data), upgraded);
    QVERIFY(scalar(data, QStringLiteral("select count(*) from sytj")).toInt() == 1);

    // A step that stopped halfway is done again without harm.
    execute(data, QStringLiteral("delete from ztbb"));
    FirebirdConnection again;
    again.open(data);
    // Without the version row, apply runs every step again, and the sums and the definition stay
    // the same.
    SchemaUpgrade::apply(again);
    QCOMPARE(SchemaUpgrade::version(again), SchemaUpgrade::latestVersion());
    again.close();
    QCOMPARE(salesSums(data), upgraded);
    QCOMPARE(definitionOf(data), definitionOf(appPaths().programFolder + QStringLiteral("defzt/data.mdb")));
}

QTEST_GUILESS_MAIN(TestAccountSets)
#include "tst_accountsets.moc"
