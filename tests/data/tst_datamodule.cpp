// The data module on real account-set files: connections and their failures (a second process
// included), settings, reads, writes in one transaction, follow-up queries, the dispatch of
// commands, login, the permission re-check and the own-password change.
#include "CommandReceiver.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "Money.h"
#include "Operator.h"
#include "OwnPasswordChange.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"
#include "TestHome.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <ibase.h>

#include <functional>

namespace {

// The operator a fresh account set starts with. init logs in under this name with the digest of an
// empty password, and the login rows expect it to be row id 1 with 300 ones as its permissions.
const QString DefaultOperator = QStringLiteral("默认员工");

// Stands in for a window: records every command it is handed.
class RecordingReceiver final : public CommandReceiver {
public:
    // The dispatch tests only construct receivers and never register them, so being a live
    // CommandReceiver is what makes dispatch reach them. The command is recorded before action
    // runs, so the record stays even when action throws.
    void executeCommand(Command *cmd) override {
        received << *cmd;
        times << clock.elapsed();
        if (action)
            action();
    }

    // Commands in the order they arrived, with their arrival times kept alongside.
    QList<Command> received;
    QList<qint64> times;
    // Must be started by the test for the recorded times to mean anything; only dispatchOnTheTimer
    // does so.
    QElapsedTimer clock;
    // Optional hook run after recording; the tests use it to throw or to destroy another receiver
    // in the middle of a dispatch.
    std::function<void()> action;
};

// Reduces commands to their message ids so a dispatch order can be compared as one list.
QList<int> messageIds(const QList<Command> &commands) {
    QList<int> ids;
    for (const Command &c : commands)
        ids << c.messageId;
    return ids;
}

// Decodes a result packet into a table. A packet that does not load gives an empty table and a
// warning, so the caller's comparisons then fail on the empty table.
DataTable loaded(const QVariant &packet) {
    DataTable t;
    QString error;
    if (!DataPacket::load(packet, t, &error))
        qWarning() << "packet does not load:" << error;
    return t;
}

} // namespace

// Each test function gets a fresh test home with one account set, scripted dialogs in place of
// real boxes, and a new DataModule logged in as the default operator.
class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void programFolderFromHome();
    void connectionFailures();
    void secondProcessIsRefused();
    void settingsDefaults();
    void settingsFromTableAndIni();

    void readsKeepBoundsAndOrder_data();
    void readsKeepBoundsAndOrder();
    void readFailureShowsAndLogs();
    void readsUsePooledConnectionsOutsideWrites();

    void writeCommitsAndRunsFollowUps();
    void failingStatementRollsBackEverything();
    void emptyStatementListAndNoFollowUpList();
    void failingFollowUpQueuesNoReaction();

    void permissionIsRecheckedInTheDatabase_data();
    void permissionIsRecheckedInTheDatabase();
    void permissionTest_data();
    void permissionTest();

    void login_data();
    void login();
    void operatorNames();
    void ownPasswordChange_data();
    void ownPasswordChange();
    void ownPasswordChangeRefusedByDatabase();

    void dispatchOneCommandPerTick();
    void dispatchOnTheTimer();
    void dispatchSurvivesFailingAndClosedReceivers();
    void commandsForTheDataModule();

private:
    // These helpers go straight to the account-set connection, bypassing the DataModule's own read
    // and write paths, so the tests can set up data or inspect it independently.
    void exec(const QString &sql);
    QVariant value(const QString &sql);
    QString logText() const;
    // Runs one statement through execute with Permissions::NoneNeeded and no follow-ups, so
    // success queues a bare command with messageId. The default statement updates bz of row id 1.
    bool write(int messageId, const QString &sql = QStringLiteral("update ygzl set bz = 'x' where id = '1'"));

    TestHome *m_home = nullptr;
    ScriptedDialogService *m_dialogs = nullptr;
    DataModule *m_dm = nullptr;
    // Recorded in init and restored in cleanup, so a directory change made during one test does
    // not carry into the next.
    QString m_workingDir;
};

// The paths point at the test home and the account set is chosen before the DataModule is built.
// The global settings and operator are reset so nothing leaks in from an earlier test.
void TestDataModule::init() {
    m_workingDir = QDir::currentPath();
    m_home = new TestHome;
    m_home->addAccountSet("t");
    // The arguments are read like a command line; --home makes the test home the program folder,
    // as programFolderFromHome checks.
    initAppPaths({"tst_datamodule", "--home", m_home->path()});
    setCurrentAccountSet(QStringLiteral("测试账套"), "t");
    systemSettings() = SystemSettings();
    currentOperator() = Operator();
    // From here on, the message and input boxes raised by the code under test go to this scripted
    // service, which the tests inspect.
    m_dialogs = new ScriptedDialogService;
    m_dm = new DataModule;
    QString error;
    // A fresh account set accepts the digest of an empty password. execute and the reads later
    // re-check this logged-in operator against the database.
    QVERIFY2(m_dm->logIn(DefaultOperator, passwordDigest(QString()), error), qPrintable(error));
}

// Deletes in the reverse order of init, so the DataModule is gone before the files it opened are
// removed, then resets the globals again.
void TestDataModule::cleanup() {
    delete m_dm;
    m_dm = nullptr;
    delete m_dialogs;
    m_dialogs = nullptr;
    QDir::setCurrent(m_workingDir);
    delete m_home;
    m_home = nullptr;
    currentOperator() = Operator();
    systemSettings() = SystemSettings();
}

// Each call commits its own transaction, so the DataModule's later reads see the change.
void TestDataModule::exec(const QString &sql) {
    FirebirdTransaction tr(m_dm->accountSetConnection());
    tr.execute(sql);
    tr.commit();
}

// Uses a read-only transaction and returns the first column of the first row.
QVariant TestDataModule::value(const QString &sql) {
    FirebirdTransaction tr(m_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
    return tr.query(sql).value(0, 0);
}

// Rereads the whole log each time. A missing or unreadable log gives an empty string, so contains
// checks on it fail.
QString TestDataModule::logText() const {
    QFile f(appPaths().logFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool TestDataModule::write(int messageId, const QString &sql) {
    Command cmd;
    cmd.messageId = messageId;
    QString error;
    // With an empty follow-up list and NoneNeeded, success depends only on the statement, and the
    // command is queued for dispatch.
    const bool ok = m_dm->execute({sql}, {}, error, cmd, Permissions::NoneNeeded);
    if (!ok)
        qWarning() << error;
    return ok;
}

// Connections and start-up records --------------------------------------------------------------

void TestDataModule::programFolderFromHome() {
    // Saved so it can be restored at the end; a null array means the variable was not set.
    const QByteArray saved = qgetenv("LUMORA_HOME");
    qputenv("LUMORA_HOME", "/tmp/from-env");
    // --home wins over LUMORA_HOME in both the separate-argument form and the '=' form, and each
    // folder ends with a slash.
    initAppPaths({"prog", "--home", "/tmp/from-args"});
    QCOMPARE(appPaths().programFolder, QStringLiteral("/tmp/from-args/"));
    initAppPaths({"prog", "--home=/tmp/other"});
    QCOMPARE(appPaths().programFolder, QStringLiteral("/tmp/other/"));
    initAppPaths({"prog"});
    // Without the argument the environment decides, and the data and settings folders and files
    // all derive from it.
    QCOMPARE(appPaths().programFolder, QStringLiteral("/tmp/from-env/"));
    QCOMPARE(appPaths().dataFolder, QStringLiteral("/tmp/from-env/data/"));
    QCOMPARE(appPaths().settingsFolder, QStringLiteral("/tmp/from-env/set/"));
    QCOMPARE(appPaths().logFile, QStringLiteral("/tmp/from-env/set/Log.txt"));
    QCOMPARE(appPaths().iniFile, QStringLiteral("/tmp/from-env/set/Set.Ini"));
    QCOMPARE(appPaths().name, QStringLiteral("Lumora送货单管理助手_单机版"));
    QCOMPARE(appPaths().version, QStringLiteral("11.11.7"));
    // With neither the argument nor the variable, the program folder is the executable's own
    // folder.
    qunsetenv("LUMORA_HOME");
    initAppPaths({"prog"});
    QCOMPARE(appPaths().programFolder, QCoreApplication::applicationDirPath() + u'/');
    if (!saved.isNull())
        qputenv("LUMORA_HOME", saved);

    // Account-set folders sit under data/ and are named by the code, not by the display name.
    initAppPaths({"prog", "--home", m_home->path()});
    setCurrentAccountSet(QStringLiteral("甲"), "a1");
    QCOMPARE(currentAccountSet().path, m_home->path() + "data/a1/");
    QCOMPARE(currentAccountSet().iniFile, m_home->path() + "data/a1/Set.Ini");
}

void TestDataModule::connectionFailures() {
    // With the test home's files in place, every open succeeds and no message is shown.
    QVERIFY(m_dm->openSettingsDatabase());
    QVERIFY(m_dm->openTemplateDatabase());
    QVERIFY(m_dm->readPool());
    QVERIFY(m_dialogs->messages().isEmpty());

    // An account-set code with no folder behind it: the open fails with an information box, and
    // afterwards there is no read pool.
    setCurrentAccountSet(QStringLiteral("丢失"), "missing");
    QVERIFY(!m_dm->openAccountSetDatabase());
    QCOMPARE(m_dialogs->lastMessage(),
             DialogMessage(DialogMessage::Kind::Information, QStringLiteral("连接到账套数据库失败！"),
                           QStringLiteral("友情提示：")));
    QVERIFY(!m_dm->readPool());
    // The template file dymb.mdb lives in the account-set folder, as the log shows, so it fails
    // too, this time with an error box. The error number in the box is logged as well.
    QVERIFY(!m_dm->openTemplateDatabase());
    QCOMPARE(m_dialogs->lastMessage().kind, DialogMessage::Kind::Error);
    QCOMPARE(m_dialogs->lastMessage().text,
             QStringLiteral("读取系统设置库失败!请注意, 同一时刻只能运行本程序的一个实例, "
                            "不可运行多个！错误号为：201104140944"));
    QVERIFY(logText().contains("201104140944"));
    QVERIFY(logText().contains("missing/dymb.mdb"));

    // appPaths() is writable, so pointing the data folder at a missing place makes main.mdb fail.
    // Its message is a fixed prefix followed by the engine's text, which names the path.
    appPaths().dataFolder = m_home->path() + "nowhere/";
    QVERIFY(!m_dm->openSettingsDatabase());
    const QString prefix = QStringLiteral("连接账套数据库失败!错误信息如下:\r\n");
    QVERIFY(m_dialogs->lastMessage().text.startsWith(prefix));
    QVERIFY(m_dialogs->lastMessage().text.contains("nowhere/main.mdb"));

    // After closing, both connections report closed and readPool returns null.
    m_dm->closeConnections();
    QVERIFY(!m_dm->accountSetConnection().isOpen());
    QVERIFY(!m_dm->settingsConnection().isOpen());
    QVERIFY(!m_dm->readPool());
}

void TestDataModule::secondProcessIsRefused() {
    // The other process takes the files first, as a running instance would.
    m_dm->closeConnections();
    QProcess other;
    // HOLDFILES_EXE is the helper program. It prints ready once every file is open and holds them
    // until its standard input closes.
    other.start(HOLDFILES_EXE, {appPaths().dataFolder + "main.mdb", currentAccountSet().path + "data.mdb",
                                currentAccountSet().path + "dymb.mdb"});
    QVERIFY(other.waitForStarted());
    // Waiting for the ready line makes sure the opens below meet files that are already held.
    QVERIFY(other.waitForReadyRead(30000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));

    QVERIFY(!m_dm->openSettingsDatabase());
    const DialogMessage settings = m_dialogs->lastMessage();
    QVERIFY(settings.text.startsWith(QStringLiteral("连接账套数据库失败!错误信息如下:\r\n")));
    // For a file held by another process, the engine's text contains lock.
    QVERIFY2(settings.text.contains("lock"), qPrintable(settings.text));

    QString error;
    // logIn fails here without filling error; the failure is shown as a message box instead.
    QVERIFY(!m_dm->logIn(DefaultOperator, passwordDigest(QString()), error));
    QVERIFY(error.isEmpty());
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("连接到账套数据库失败！"));

    QVERIFY(!m_dm->openTemplateDatabase());
    QCOMPARE(m_dialogs->lastMessage().kind, DialogMessage::Kind::Error);
    QVERIFY(m_dialogs->lastMessage().text.endsWith(QStringLiteral("错误号为：201104140944")));
    // The log names the engine's reason by its code, not only in the engine's English.
    QVERIFY2(logText().contains(QString::number(isc_already_opened)), qPrintable(logText()));

    // Closing the helper's input makes it exit with 0 and release the files. Everything then opens
    // again, so a refused open leaves no lasting state.
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitCode(), 0);
    QVERIFY(m_dm->openSettingsDatabase());
    QVERIFY(m_dm->logIn(DefaultOperator, passwordDigest(QString()), error));
    QVERIFY(m_dm->openTemplateDatabase());
}

// These values are set first so the checks below prove that loading on a fresh account set
// overwrites them rather than keeping what was there.
void TestDataModule::settingsDefaults() {
    systemSettings().priceDecimals = 4;
    systemSettings().companyName = "old";
    systemSettings().autoAddPartners = false;
    systemSettings().lookupHintRows = 3;
    QVERIFY(m_dm->loadSystemSettings());
    QCOMPARE(systemSettings().priceDecimals, 2);
    QCOMPARE(systemSettings().quantityDecimals, 2);
    QCOMPARE(systemSettings().amountDecimals, 2);
    QCOMPARE(systemSettings().companyName, QStringLiteral("Lumora软件"));
    // A first printout is not blank where the company details go.
    for (const QString &text :
         {systemSettings().companyAddress, systemSettings().contactPerson, systemSettings().phone,
          systemSettings().fax, systemSettings().postcode, systemSettings().website, systemSettings().email})
        QCOMPARE(text, QStringLiteral("—"));
    QVERIFY(systemSettings().autoAddProducts && systemSettings().autoAddEmployees &&
            systemSettings().autoAddPartners);
    // Lookup hints are off and set to 10 rows unless the account set's ini file says otherwise.
    QVERIFY(!systemSettings().lookupHintsEnabled);
    QCOMPARE(systemSettings().lookupHintRows, 10);
    QVERIFY(m_dm->templateConnection().isOpen());
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestDataModule::settingsFromTableAndIni() {
    // The decimals and company texts come from this row. zdjxsp, zdjxyg and zdjxwldw get 0, 1 and
    // 2, and map in that order to the product, employee and partner switches.
    exec("insert into xtsz (djxsw, slxsw, jexsw, gsm, gsdz, lxr, dh, cz, yb, wz, yj, zdjxsp, zdjxyg, "
         "zdjxwldw) "
         "values (4, 3, 0, '甲公司', '地址', '联系人', '电话', '传真', '邮编', '网站', '邮件', 0, 1, 2)");
    // The lookup switch and its row count are not stored in the table; they are read from the
    // account set's own ini file, under the sys section.
    QVERIFY(iniWriteBool("QiYonShiShiTiShi", "sys", true, currentAccountSet().iniFile));
    QVERIFY(iniWriteInteger("ShiShiTiShiHangSu", "sys", 15, currentAccountSet().iniFile));
    QVERIFY(m_dm->loadSystemSettings());
    QCOMPARE(systemSettings().priceDecimals, 4);
    QCOMPARE(systemSettings().quantityDecimals, 3);
    QCOMPARE(systemSettings().amountDecimals, 0);
    const QStringList texts{systemSettings().companyName,   systemSettings().companyAddress,
                            systemSettings().contactPerson, systemSettings().phone,
                            systemSettings().fax,           systemSettings().postcode,
                            systemSettings().website,       systemSettings().email};
    QCOMPARE(texts, QStringList({"甲公司", "地址", "联系人", "电话", "传真", "邮编", "网站", "邮件"}));
    // Only the value 1 switches an automatic add on.
    QVERIFY(!systemSettings().autoAddProducts);
    QVERIFY(systemSettings().autoAddEmployees);
    QVERIFY(!systemSettings().autoAddPartners);
    QVERIFY(systemSettings().lookupHintsEnabled);
    QCOMPARE(systemSettings().lookupHintRows, 15);
}

// Reads ------------------------------------------------------------------------------------------

void TestDataModule::readsKeepBoundsAndOrder_data() {
    // text chooses readText over readBinary; lowBound is the first index of the query array.
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("lowBound");

    QTest::newRow("binary packets, from 0") << false << 0;
    QTest::newRow("text packets, from 0") << true << 0;
    QTest::newRow("text packets, from 1") << true << 1;
}

void TestDataModule::readsKeepBoundsAndOrder() {
    QFETCH(bool, text);
    QFETCH(int, lowBound);

    // 12345678901234.5678 is 123456789012345678 units of 0.0001, the top of numeric(18,4), which
    // the packet must carry without rounding.
    exec("insert into shdzb (lsh, djbh, djje, yhje, yjje) values ('L1', 'No-1', 12345678901234.5678, 0.0001, "
         "0)");
    // The results array must mirror the bounds of the queries, running from lowBound to lowBound +
    // 2, one packet per query in order.
    const VariantArray queries = VariantArray::fromList(
        {"select djbh, djje, bdys from shdzbst", "select count(*) from shdzb", "select ygxm from ygzl"},
        lowBound);
    VariantArray results;
    // The last argument is the permission the read needs; permission 2 is granted even to an empty
    // permission string, as permissionTest shows.
    QVERIFY(text ? m_dm->readText(queries, results, 2) : m_dm->readBinary(queries, results, 2));
    QCOMPARE(results.lowBound(), lowBound);
    QCOMPARE(results.highBound(), lowBound + 2);
    // Text reads give QString packets and binary reads give QByteArray packets; loaded decodes
    // either kind.
    QCOMPARE(results.at(lowBound).typeId(), text ? QMetaType::QString : QMetaType::QByteArray);

    const DataTable notes = loaded(results.at(lowBound));
    QCOMPARE(notes.value(0, "djbh").toString(), QStringLiteral("No-1"));
    QCOMPARE(notes.value(0, "djje").value<Money>(), Money::fromUnits(123456789012345678));
    // bdys, read from the shdzbst view, comes out one unit (0.0001) below djje.
    QCOMPARE(notes.value(0, "bdys").value<Money>(), Money::fromUnits(123456789012345677));
    QCOMPARE(loaded(results.at(lowBound + 1)).value(0, 0).toLongLong(), 1);
    QCOMPARE(loaded(results.at(lowBound + 2)).value(0, 0).toString(), DefaultOperator);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestDataModule::readFailureShowsAndLogs() {
    const QString bad = QStringLiteral("select nothing from nowhere");
    VariantArray results;
    // The middle query fails. That shows exactly one error box with a fixed text and error number,
    // and the log gets the number, the failing SQL after " ML:" and the engine's text naming the
    // table.
    QVERIFY(!m_dm->readText({"select 1 from rdb$database", bad, "select 2 from rdb$database"}, results, 2));
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(m_dialogs->lastMessage().kind, DialogMessage::Kind::Error);
    QCOMPARE(m_dialogs->lastMessage().text, QStringLiteral("数据库查询失败！错误号为：201101261431"));
    QVERIFY(logText().contains("201101261431"));
    QVERIFY(logText().contains(" ML:" + bad));
    QVERIFY(logText().contains("NOWHERE"));
    // What was read before the failure stays; nothing after it was run.
    QCOMPARE(loaded(results.at(0)).value(0, 0).toLongLong(), 1);
    QVERIFY(!results.at(1).isValid());
    QVERIFY(!results.at(2).isValid());

    // No query list: nothing to read.
    m_dialogs->clear();
    // This still counts as success, and results is left as no array at all rather than an array
    // with zero entries.
    QVERIFY(m_dm->readText({}, results, 2));
    QVERIFY(!results.isArray());
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestDataModule::readsUsePooledConnectionsOutsideWrites() {
    VariantArray results;
    // Three reads in a row share one pooled connection instead of opening one each.
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_dm->readText({"select ygxm from ygzl"}, results, 2));
    QCOMPARE(m_dm->readPool()->count(), 1);

    // A write in progress on the account-set connection neither blocks a read nor shows it
    // what it has not committed.
    {
        // The update stays uncommitted while the read runs, so the read returns the old name. The
        // transaction leaves scope without a commit.
        FirebirdTransaction write(m_dm->accountSetConnection());
        write.execute("update ygzl set ygxm = '改名' where id = '1'");
        QVERIFY(m_dm->readText({"select ygxm from ygzl"}, results, 2));
        QCOMPARE(loaded(results.at(0)).value(0, 0).toString(), DefaultOperator);
    }

    // Reopening the account set starts a new pool.
    QVERIFY(m_dm->openAccountSetDatabase());
    // The new pool starts with no connections.
    QCOMPARE(m_dm->readPool()->count(), 0);
}

// Writes -----------------------------------------------------------------------------------------

void TestDataModule::writeCommitsAndRunsFollowUps() {
    // This command, with ygfl as param1, is what gets queued; the follow-up packets are attached
    // to this same object.
    Command cmd;
    cmd.messageId = MessageIds::CategoryAdded;
    cmd.param1 = "ygfl";
    QString error;
    // The middle follow-up is blank, so packet indexes line up with the list: entries 0 and 2 are
    // filled and entry 1 stays invalid.
    const VariantArray followUps{"select lbbh, lbmc from ygfl order by lbbh", "   ",
                                 "select count(*) from ygfl"};
    // 31 is the permission number required, and the default operator's string of ones grants it.
    QVERIFY2(m_dm->execute({"insert into ygfl (lbbh, lbmc, cc) values ('A', '销售部', 1)",
                            "insert into ygfl (lbbh, lbmc, flbh, cc) values ('B', '一组', 'A', 2)"},
                           followUps, error, cmd, 31),
             qPrintable(error));
    QCOMPARE(value("select count(*) from ygfl").toLongLong(), 2);

    QCOMPARE(cmd.packets.lowBound(), 0);
    QCOMPARE(cmd.packets.highBound(), 2);
    const DataTable categories = loaded(cmd.packets.at(0));
    QCOMPARE(categories.rowCount(), 2);
    QCOMPARE(categories.value(1, "lbmc").toString(), QStringLiteral("一组"));
    QVERIFY(!cmd.packets.at(1).isValid()); // the blank follow-up was skipped
    QCOMPARE(loaded(cmd.packets.at(2)).value(0, 0).toLongLong(), 2);

    Command queued;
    // Success queues exactly one command, equal to cmd including its packets.
    QCOMPARE(m_dm->commandQueue().count(), 1);
    QVERIFY(m_dm->commandQueue().first(queued));
    QCOMPARE(queued, cmd);
}

// The third statement repeats key A from the first. All three run in one transaction, so when the
// engine refuses the third, nothing is kept.
void TestDataModule::failingStatementRollsBackEverything() {
    const QString duplicate = QStringLiteral("insert into ygfl (lbbh, lbmc, cc) values ('A', '重复', 1)");
    Command cmd;
    cmd.messageId = MessageIds::CategoryAdded;
    QString error;
    QVERIFY(!m_dm->execute({"insert into ygfl (lbbh, lbmc, cc) values ('A', '销售部', 1)",
                            "update ygzl set bz = '改过' where id = '1'", duplicate},
                           VariantArray{"select count(*) from ygfl"}, error, cmd, 31));
    // error is the error number joined directly to the engine's message, with no separator between
    // them.
    QVERIFY2(error.startsWith("201101261431violation of PRIMARY or UNIQUE KEY constraint"),
             qPrintable(error));
    QCOMPARE(value("select count(*) from ygfl").toLongLong(), 0);
    // The second statement's update of bz is undone as well.
    QVERIFY(value("select bz from ygzl").isNull());
    QCOMPARE(m_dm->commandQueue().count(), 0);
    // The follow-ups never ran, so cmd.packets is untouched and no command is queued.
    QVERIFY(!cmd.packets.isArray());
    QVERIFY(logText().contains(" ML:" + duplicate));
    QVERIFY(m_dialogs->messages().isEmpty()); // the caller shows the error text
    // The connection is fine for the next operation.
    QVERIFY(write(MessageIds::RecordChanged));
}

void TestDataModule::emptyStatementListAndNoFollowUpList() {
    exec("insert into ygfl (lbbh, lbmc, cc) values ('A', '销售部', 1)");
    Command cmd;
    cmd.messageId = MessageIds::NoReaction;
    QString error;
    // withBounds(0, -1) is an array with no entries; execute still runs the follow-ups and
    // succeeds.
    QVERIFY(m_dm->execute(VariantArray::withBounds(0, -1), {"select lbmc from ygfl"}, error, cmd, 2));
    QCOMPARE(loaded(cmd.packets.at(0)).value(0, 0).toString(), QStringLiteral("销售部"));

    // With an empty follow-up list, execute leaves the caller's packets as they were, and both
    // commands end up queued.
    Command keep;
    keep.messageId = MessageIds::RecordChanged;
    keep.packets = VariantArray{"a packet made by the caller"};
    QVERIFY(m_dm->execute({"update ygfl set cc = 1"}, {}, error, keep, 2));
    QCOMPARE(keep.packets, VariantArray{"a packet made by the caller"});
    QCOMPARE(m_dm->commandQueue().count(), 2);
}

void TestDataModule::failingFollowUpQueuesNoReaction() {
    Command cmd;
    cmd.messageId = MessageIds::CategoryAdded;
    QString error;
    // The write is committed before the follow-ups run, so a bad follow-up neither undoes it nor
    // makes execute return false.
    QVERIFY(m_dm->execute({"insert into ygfl (lbbh, lbmc, cc) values ('A', '销售部', 1)"},
                          {"select count(*) from ygfl", "select bad from ygfl", "select lbmc from ygfl"},
                          error, cmd, 2));
    QCOMPARE(value("select count(*) from ygfl").toLongLong(), 1); // the data stay written
    // Instead, the message id becomes -1 and the command is queued all the same.
    QCOMPARE(cmd.messageId, -1);
    QVERIFY(cmd.packets.at(0).isValid());
    QVERIFY(!cmd.packets.at(2).isValid()); // nothing after the failure ran
    Command queued;
    QVERIFY(m_dm->commandQueue().first(queued));
    QCOMPARE(queued.messageId, -1);
    // A follow-up failure is logged with its own error number and the SQL after " sql:".
    QVERIFY(logText().contains("201101272257"));
    QVERIFY(logText().contains(" sql:select bad from ygfl"));
}

// Permissions ------------------------------------------------------------------------------------

void TestDataModule::permissionIsRecheckedInTheDatabase_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("permission");
    QTest::addColumn<QString>("expected");

    // Permission 8 is read from the eighth character of qx, which is 0 here. A seven-character
    // string lacks that character and is refused the same way; the text names the permission by
    // Permissions::name(8).
    QTest::newRow("permission withdrawn")
        << "update ygzl set qx = '1111111011'" << 8 << "该操作需要：送货单添加 权限";
    QTest::newRow("string too short")
        << "update ygzl set qx = '1111111'" << 8 << "该操作需要：送货单添加 权限";
    // Clearing kdl or renaming the stored operator makes the re-check fail as if the user did not
    // exist.
    QTest::newRow("login flag cleared") << "update ygzl set kdl = 0" << 2 << "此用户不存在！";
    QTest::newRow("operator renamed") << "update ygzl set ygxm = '新名字'" << 2 << "此用户不存在！";
    // A stored digest that no longer matches the one used at login gives the wrong-password text.
    QTest::newRow("password changed elsewhere")
        << "update ygzl set mm = '" + passwordDigest("other") + "'" << 2 << "用户密码错误！";
    // Permission 2 passes even when qx is null, so no error is expected.
    QTest::newRow("open to all, no permissions") << "update ygzl set qx = null" << 2 << "";
    // Permission 1 is refused even with a null qx, and the message names it as usual.
    QTest::newRow("end marker") << "update ygzl set qx = null" << 1 << "该操作需要：起 权限";
}

void TestDataModule::permissionIsRecheckedInTheDatabase() {
    QFETCH(QString, change);
    QFETCH(int, permission);
    QFETCH(QString, expected);

    // The change is committed behind the DataModule's back, so only a check against the database
    // can see it.
    exec(change);
    const QString before = currentOperator().permissions;
    Command cmd;
    QString error;
    // On refusal the insert is not made and nothing is queued; error holds the reason text alone,
    // without an error number.
    const bool ok = m_dm->execute({"insert into ygfl (lbbh, lbmc, cc) values ('A', '销售部', 1)"}, {}, error,
                                  cmd, quint8(permission));
    QCOMPARE(ok, expected.isEmpty());
    QCOMPARE(error, expected);
    QCOMPARE(value("select count(*) from ygfl").toLongLong(), ok ? 1 : 0);
    QCOMPARE(m_dm->commandQueue().count(), ok ? 1 : 0);
    QCOMPARE(currentOperator().permissions, before); // the menus still go by what was logged in

    // Reads are refused the same way, without a message.
    VariantArray results;
    QCOMPARE(m_dm->readText({"select 1 from rdb$database"}, results, quint8(permission)), ok);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void TestDataModule::permissionTest_data() {
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("granted");

    // 300 ones, the same string the default operator gets, used to probe both ends of the range.
    const QString all = QString(300, u'1');
    // Permission 2 is granted even with an empty string.
    QTest::newRow("2 with nothing") << "" << 2 << true;
    // 0 and 45 lie outside 1 to 44 and are refused whatever the string holds.
    QTest::newRow("0 never") << all << 0 << false;
    QTest::newRow("45 never") << all << 45 << false;
    QTest::newRow("44 last") << all << 44 << true;
    QTest::newRow("7 of 7") << "1111111" << 7 << true;
    QTest::newRow("8 of 7") << "1111111" << 8 << false;
    // Positions count from 1: the third character of 1101 is 0.
    QTest::newRow("a 0") << "1101" << 3 << false;
    // Any character other than '1' counts as not granted.
    QTest::newRow("not 1") << "11x1" << 3 << false;
}

void TestDataModule::permissionTest() {
    QFETCH(QString, permissions);
    QFETCH(int, n);
    QFETCH(bool, granted);

    Operator user;
    user.permissions = permissions;
    QCOMPARE(user.hasPermission(quint8(n)), granted);
    Operator copy;
    // toPacket and fromPacket must carry the string unchanged, including empty strings and strings
    // with non-digit characters.
    copy.fromPacket(user.toPacket());
    QCOMPARE(copy.permissions, permissions);
    // Names use the same 1-based numbers, and 44 is the last one granted.
    QCOMPARE(Permissions::name(8), QStringLiteral("送货单添加"));
    QCOMPARE(Permissions::name(38), QStringLiteral("销售情况统计"));
    QCOMPARE(Permissions::name(44), QStringLiteral("止"));
}

// Login ------------------------------------------------------------------------------------------

void TestDataModule::login_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected"); // empty: logged in

    // The default operator's empty password is accepted. A single space typed in its place is not
    // treated as empty and is refused.
    QTest::newRow("empty password") << DefaultOperator << ""
                                    << "";
    QTest::newRow("empty password, something typed") << DefaultOperator << " "
                                                     << "用户密码错误！";
    QTest::newRow("own password") << "张三"
                                  << "密码"
                                  << "";
    QTest::newRow("wrong password") << "张三"
                                    << "密"
                                    << "用户密码错误！";
    // Names must match exactly; they are not trimmed.
    QTest::newRow("name not trimmed") << DefaultOperator + " "
                                      << ""
                                      << "此用户不存在！";
    // The row inserted with kdl 0 is reported as not existing, just like an unknown name.
    QTest::newRow("not an operator") << "李四"
                                     << ""
                                     << "此用户不存在！";
    QTest::newRow("unknown") << "王五"
                             << ""
                             << "此用户不存在！";
    // Quotes in the name do not change the query; the name is simply not found.
    QTest::newRow("quotes in the name") << "' or '1'='1"
                                        << ""
                                        << "此用户不存在！";
}

void TestDataModule::login() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, expected);

    // Row 2 has its own password and the permission string 0101; row 3 has kdl 0.
    exec("insert into ygzl (id, ygxm, kdl, mm, qx) values ('2', '张三', 1, '" + passwordDigest("密码") +
         "', '0101')");
    exec("insert into ygzl (id, ygxm, kdl) values ('3', '李四', 0)");
    // Cleared so a failed login can be seen to leave no operator behind.
    currentOperator() = Operator();
    QString error;
    QCOMPARE(m_dm->logIn(name, passwordDigest(password), error), expected.isEmpty());
    QCOMPARE(error, expected);
    if (expected.isEmpty()) {
        QCOMPARE(currentOperator().name, name);
        QCOMPARE(currentOperator().passwordDigest, passwordDigest(password));
        // The default operator is row 1 with 300 ones as its permissions; the other operator keeps
        // what its qx holds.
        QCOMPARE(currentOperator().id, name == DefaultOperator ? QStringLiteral("1") : QStringLiteral("2"));
        QCOMPARE(currentOperator().permissions,
                 name == DefaultOperator ? QString(300, u'1') : QStringLiteral("0101"));
    } else {
        QVERIFY(currentOperator().name.isEmpty());
    }
}

void TestDataModule::operatorNames() {
    // Only rows with kdl 1 are listed, together with the default operator, and they come in the
    // order shown below.
    exec("insert into ygzl (id, ygxm, kdl) values ('2', '张三', 1)");
    exec("insert into ygzl (id, ygxm, kdl) values ('3', '李四', 0)");
    exec("insert into ygzl (id, ygxm, kdl) values ('4', 'Abc', 1)");
    QString packet;
    QVERIFY(m_dm->operatorNames(packet));
    const DataTable names = loaded(packet);
    QStringList list;
    for (int r = 0; r < names.rowCount(); ++r)
        list << names.value(r, "ygxm").toString();
    QCOMPARE(list, QStringList({"Abc", "张三", DefaultOperator}));
}

void TestDataModule::ownPasswordChange_data() {
    QTest::addColumn<QStringList>("inputs"); // "<cancel>" cancels that box
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("newPassword"); // empty: unchanged

    // messages lists every text shown, in order: the three input prompts and the result boxes
    // alike.
    const QString oldPrompt = QStringLiteral("先输入旧密码!");
    const QString newPrompt = QStringLiteral("请输入当前操作员新密码!");
    const QString confirmPrompt = QStringLiteral("请确认您的新密码!");
    // The old password is empty on a fresh account set, so an empty first entry is accepted.
    QTest::newRow("changed") << QStringList{"", "新密码", "新密码"}
                             << QStringList{oldPrompt, newPrompt, confirmPrompt, "密码修改成功！"}
                             << "新密码";
    // A wrong old password ends the change after its message, and no new-password prompt follows.
    QTest::newRow("wrong old password")
        << QStringList{"x"} << QStringList{oldPrompt, "旧密码输入错误!"} << "";
    QTest::newRow("cancelled at once") << QStringList{"<cancel>"} << QStringList{oldPrompt} << "";
    // a and "a " differ only by a trailing space, which is not trimmed away to make them match.
    QTest::newRow("entries differ") << QStringList{"", "a", "a "}
                                    << QStringList{oldPrompt, newPrompt, confirmPrompt,
                                                   "两次所输入的密码不相同!"}
                                    << "";
    // Cancelling the confirmation ends the change quietly, without a message box.
    QTest::newRow("cancelled at the confirmation")
        << QStringList{"", "a", "<cancel>"} << QStringList{oldPrompt, newPrompt, confirmPrompt} << "";
}

void TestDataModule::ownPasswordChange() {
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, messages);
    QFETCH(QString, newPassword);

    // The answers are queued before the call, and the scripted service hands them to the input
    // boxes in order.
    for (const QString &input : inputs) {
        if (input == "<cancel>")
            m_dialogs->queueInputCancel();
        else
            m_dialogs->queueInput(input);
    }
    // Returns true only when a new password was stored.
    QCOMPARE(changeOwnPassword(*m_dm), !newPassword.isEmpty());
    QCOMPARE(m_dialogs->texts(), messages);
    // The first box, the old-password prompt, masks what is typed with '*'.
    QCOMPARE(m_dialogs->messages().first().mask, QChar(u'*'));
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);

    // When nothing changed, mm on row 1 stays empty.
    const QString stored = value("select mm from ygzl where id = '1'").toString();
    if (newPassword.isEmpty()) {
        QVERIFY(stored.isEmpty());
        return;
    }
    QCOMPARE(stored, passwordDigest(newPassword));
    // The in-memory operator must follow the change, because execute re-checks the digest against
    // the database and refuses on a mismatch, as the password-changed row shows.
    QCOMPARE(currentOperator().passwordDigest, passwordDigest(newPassword));
    // The next operation goes through with the new password, and a login needs it.
    QVERIFY(write(MessageIds::RecordChanged));
    QString error;
    // The empty password no longer logs in.
    QVERIFY(!m_dm->logIn(DefaultOperator, passwordDigest(QString()), error));
    QVERIFY(m_dm->logIn(DefaultOperator, passwordDigest(newPassword), error));
}

void TestDataModule::ownPasswordChangeRefusedByDatabase() {
    // With kdl cleared the stored operator no longer counts as a user, so the change is refused in
    // the database after all three inputs were accepted.
    exec("update ygzl set kdl = 0");
    m_dialogs->queueInput("");
    m_dialogs->queueInput("a");
    m_dialogs->queueInput("a");
    QVERIFY(!changeOwnPassword(*m_dm));
    // The error box joins a fixed prefix, the refusal reason and an error number, and the number
    // is logged too. The in-memory digest stays the empty password's.
    QCOMPARE(m_dialogs->lastMessage().kind, DialogMessage::Kind::Error);
    QCOMPARE(m_dialogs->lastMessage().text,
             QStringLiteral("修改用户密码错误!错误：此用户不存在！错误号为：201005120737"));
    QVERIFY(logText().contains("201005120737"));
    QCOMPARE(currentOperator().passwordDigest, passwordDigest(QString()));
}

// Dispatch ---------------------------------------------------------------------------------------

void TestDataModule::dispatchOneCommandPerTick() {
    // Both receivers exist before dispatch, so each command reaches both of them.
    RecordingReceiver first, second;
    QVERIFY(write(MessageIds::RecordAdded));
    QVERIFY(write(MessageIds::RecordChanged));

    // Each call hands out one queued command, oldest first: RecordAdded, then RecordChanged,
    // arriving as 1134 and 1135.
    m_dm->dispatchNextCommand();
    QCOMPARE(messageIds(first.received), QList<int>{1134});
    QCOMPARE(messageIds(second.received), QList<int>{1134});
    m_dm->dispatchNextCommand();
    QCOMPARE(messageIds(first.received), QList<int>({1134, 1135}));
    QCOMPARE(messageIds(second.received), QList<int>({1134, 1135}));
    // A call on an empty queue delivers nothing.
    m_dm->dispatchNextCommand();
    QCOMPARE(first.received.size(), 2);
    QCOMPARE(m_dm->commandQueue().count(), 0);
    // The timer that drives dispatch keeps running at 300 ms even when the queue is empty.
    QVERIFY(m_dm->dispatchTimer().isActive());
    QCOMPARE(m_dm->dispatchTimer().interval(), 300);
}

void TestDataModule::dispatchOnTheTimer() {
    RecordingReceiver receiver;
    // Started here so times holds milliseconds counted from this point.
    receiver.clock.start();
    QVERIFY(write(MessageIds::RecordAdded));
    QVERIFY(write(MessageIds::RecordDeleted));
    // There is no manual dispatch here: the running timer delivers both commands within the
    // timeout, one per tick.
    QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), 2, 5000);
    QCOMPARE(messageIds(receiver.received), QList<int>({1134, 1136}));
    // Two ticks apart.
    QVERIFY2(receiver.times[1] - receiver.times[0] >= 250,
             qPrintable(QString::number(receiver.times[1] - receiver.times[0])));
}

void TestDataModule::dispatchSurvivesFailingAndClosedReceivers() {
    RecordingReceiver failing;
    auto closed = std::make_unique<RecordingReceiver>();
    RecordingReceiver last;
    // One receiver throws and destroys another during the same dispatch. The checks pass only if
    // delivery carries on to the remaining receiver and the command still leaves the queue.
    failing.action = [&] {
        closed.reset(); // closes a window that has not had the command yet
        throw std::runtime_error("window failed");
    };
    QVERIFY(write(MessageIds::RecordChanged));
    m_dm->dispatchNextCommand();
    QCOMPARE(failing.received.size(), 1);
    QCOMPARE(last.received.size(), 1);
    QCOMPARE(m_dm->commandQueue().count(), 0);
    // The exception is caught and logged with its error number and its message text.
    QVERIFY(logText().contains("201103041323"));
    QVERIFY(logText().contains("window failed"));
}

void TestDataModule::commandsForTheDataModule() {
    const QString all = currentOperator().permissions;
    // PermissionsSaved for another operator's name leaves the current operator alone. For the
    // current operator's name, the in-memory permissions are replaced by param2.
    m_dm->commandQueue().add(MessageIds::PermissionsSaved, "张三", "0000", VariantArray());
    m_dm->dispatchNextCommand();
    QCOMPARE(currentOperator().permissions, all);
    m_dm->commandQueue().add(MessageIds::PermissionsSaved, DefaultOperator, "0111", VariantArray());
    m_dm->dispatchNextCommand();
    QCOMPARE(currentOperator().permissions, QStringLiteral("0111"));

    // Saved settings arrive as the first follow-up packet; the automatic-add switches and the
    // lookup settings are not part of it.
    systemSettings().autoAddProducts = false;
    systemSettings().lookupHintRows = 20;
    exec("insert into xtsz (djxsw, slxsw, jexsw, gsm, zdjxsp) values (3, 1, 4, '新公司', 1)");
    Command cmd;
    cmd.messageId = MessageIds::SettingsSaved;
    // runFollowUps fills cmd.packets from the query list without any write; here that is one
    // settings packet.
    m_dm->runFollowUps(cmd, {"select * from xtsz"});
    m_dm->commandQueue().add(cmd);
    m_dm->dispatchNextCommand();
    // The decimals and the company name are taken from the packet's row.
    QCOMPARE(systemSettings().priceDecimals, 3);
    QCOMPARE(systemSettings().quantityDecimals, 1);
    QCOMPARE(systemSettings().amountDecimals, 4);
    QCOMPARE(systemSettings().companyName, QStringLiteral("新公司"));
    QVERIFY(!systemSettings().autoAddProducts);
    QCOMPARE(systemSettings().lookupHintRows, 20);

    // A packet without rows changes nothing.
    exec("delete from xtsz");
    // Running the follow-up again refreshes the packet, now empty, so the same cmd carries no row.
    m_dm->runFollowUps(cmd, {"select * from xtsz"});
    m_dm->commandQueue().add(cmd);
    m_dm->dispatchNextCommand();
    QCOMPARE(systemSettings().companyName, QStringLiteral("新公司"));
}

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
