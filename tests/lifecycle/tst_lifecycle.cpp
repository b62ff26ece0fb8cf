// The document operations of the data module on a real account set: new documents with their
// number and serial key, the state rules of change, delete, audit and void, and all-or-nothing.
#include "Clock.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "ScriptedDialogService.h"
#include "TestHome.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// Short names for the delivery note permission codes; each call under test gets the matching one,
// and permissionRefusedWritesNothing uses Add - 1 as an index into the qx string.
constexpr quint8 Add = Permissions::DeliveryNoteAdd, Change = Permissions::DeliveryNoteChange,
                 Delete = Permissions::DeliveryNoteDelete, Audit = Permissions::DeliveryNoteAudit,
                 Unaudit = Permissions::DeliveryNoteUnaudit, Void = Permissions::DeliveryNoteVoid,
                 Restore = Permissions::DeliveryNoteRestore;

// Header row of a note: '||L|S|H||' and '||D|J|B|H||' are replaced by the new serial key and
// number when it is saved, and wldw must name a customer in wldwzl, which init inserts.
const QString Header =
    QStringLiteral("insert into SHDZB (lsh, djbh, wldw, jsr, ywrq, djje, yx, ysh, lrsj, lry) values "
                   "('||L|S|H||', '||D|J|B|H||', '甲公司', '默认员工', '2011-11-7', 30, 1, 0, "
                   "current_timestamp, '默认员工')");
const QString Line1 = QStringLiteral("insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je) values "
                                     "('||L|S|H||', 1, '螺丝', 'M3', '盒', 1.5, 10, 15)");
// The spaces around this statement are part of the input; the save still runs it, so two lines are
// stored.
const QString Line2 = QStringLiteral("  insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je) values "
                                     "('||L|S|H||', 2, '螺母', 'M3', '盒', 1.5, 10, 15)  ");
// Follow-up whose result becomes the packet of the queued command; after the save its lsh and djbh
// columns hold the new key and number.
const QString FollowUp = QStringLiteral("select lsh, djbh from shdzbst where lsh = '||L|S|H||'");

} // namespace

class TestLifecycle : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveNewAssignsNumberAndKey();
    void saveNewWithoutPlaceholders();
    void failingStatementLeavesNothing();
    void stateRules_data();
    void stateRules();
    void auditKeepsTheFirstAuditor();
    void permissionRefusedWritesNothing();
    void previewNumber();
    void errorPaths_data();
    void errorPaths();

private:
    QString saveNew(QString *error = nullptr);
    void exec(const QString &sql);
    QVariant value(const QString &sql);
    QString logText() const;

    // Created in init and released in cleanup in reverse order, so each test function works on a
    // freshly added account set.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<DataModule> m_dm;
    QString m_workingDir;
};

void TestLifecycle::init() {
    m_workingDir = QDir::currentPath();
    m_home = std::make_unique<TestHome>();
    m_home->addAccountSet("t");
    // The --home argument points the app paths at the temporary home created just above.
    initAppPaths({"tst_lifecycle", "--home", m_home->path()});
    setCurrentAccountSet(QStringLiteral("测试账套"), "t");
    // Clears any operator left by an earlier test before logging in.
    currentOperator() = Operator();
    m_dialogs = std::make_unique<ScriptedDialogService>();
    m_dm = std::make_unique<DataModule>();
    QString error;
    // Logs in as the default employee with the digest of an empty password; exec and value below
    // use the account set connection this opens.
    QVERIFY2(m_dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error), qPrintable(error));
    // Customer needed by the Header's wldw column; without it the insert fails on the foreign key,
    // as the second half of failingStatementLeavesNothing shows.
    exec("insert into wldwzl (id, dwmc) values ('W1', '甲公司')");
    // Freezes the clock so keys and numbers are fixed: this time gives key 20111107093623123
    // (yyyyMMddHHmmss plus the milliseconds) and month 2011-11 in the number.
    Clock::setFixed(QDateTime(QDate(2011, 11, 7), QTime(9, 36, 23, 123)));
}

void TestLifecycle::cleanup() {
    // Lets the clock run again first, so a fixed time does not carry into the next test.
    Clock::useSystem();
    // Drops the data module before the home it was opened in; cleanup restores the directory saved
    // in init before dropping the home.
    m_dm.reset();
    m_dialogs.reset();
    QDir::setCurrent(m_workingDir);
    m_home.reset();
    currentOperator() = Operator();
}

void TestLifecycle::exec(const QString &sql) {
    // Each call runs in its own committed write transaction, so setup data is visible to the data
    // module's later transactions.
    FirebirdTransaction tr(m_dm->accountSetConnection());
    tr.execute(sql);
    tr.commit();
}

QVariant TestLifecycle::value(const QString &sql) {
    FirebirdTransaction tr(m_dm->accountSetConnection(), FirebirdTransaction::Mode::ReadOnly);
    const DataTable t = tr.query(sql);
    // No row gives an invalid QVariant, which stateRules reports as gone.
    return t.rowCount() ? t.value(0, 0) : QVariant();
}

QString TestLifecycle::logText() const {
    QFile log(appPaths().logFile);
    // Empty when the log cannot be opened, as after errorPaths removed it and nothing was written
    // since; the contains checks then fail and print the empty text.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Saves the Header with both lines under the Add permission and returns the serial key, or an
// empty string on failure, with the message in error when one is given.
QString TestLifecycle::saveNew(QString *error) {
    Command cmd;
    cmd.messageId = 1134;
    QString serialKey, err;
    const bool ok =
        m_dm->saveNewDocument({Header, Line1, Line2}, {FollowUp}, serialKey, err, "Shdzbst", cmd, Add);
    if (error)
        *error = err;
    return ok ? serialKey : QString();
}

void TestLifecycle::saveNewAssignsNumberAndKey() {
    Command cmd;
    cmd.messageId = 1134;
    cmd.param1 = "shdzb";
    const VariantArray followUps{FollowUp};
    QString serialKey, error;
    QVERIFY2(m_dm->saveNewDocument({Header, Line1, Line2}, followUps, serialKey, error, "Shdzbst", cmd, Add),
             qPrintable(error));
    // The fixed clock's 2011-11-07 09:36:23.123 read as yyyyMMddHHmmsszzz.
    QCOMPARE(serialKey, QString("20111107093623123"));
    QVERIFY(error.isEmpty());
    // Number from the fresh account set's rule: prefix No-, year 2011, month 11, then running
    // number 0001 for the first note of the month.
    QCOMPARE(value("select djbh from shdzb where lsh = '" + serialKey + "'").toString(),
             QString("No-2011110001"));
    QCOMPARE(value("select count(*) from shdcb where lsh = '" + serialKey + "'").toInt(), 2);
    QCOMPARE(followUps.at(0).toString(), FollowUp); // the caller's list is left as it was

    // The queued command carries the follow-up packet of the new document.
    Command queued;
    // This save's command is the only one in the queue at this point.
    QVERIFY(m_dm->commandQueue().first(queued));
    QCOMPARE(queued.messageId, 1134);
    QCOMPARE(queued.param1.toString(), QString("shdzb"));
    DataTable packet;
    // The first packet is the result of FollowUp with the placeholder replaced, one row for the
    // new note.
    QVERIFY(DataPacket::load(queued.packets.at(0), packet, nullptr));
    QCOMPARE(packet.rowCount(), 1);
    QCOMPARE(packet.value(0, "lsh").toString(), serialKey);
    QCOMPARE(packet.value(0, "djbh").toString(), QString("No-2011110001"));

    // The next one, in the same millisecond, still gets its own key and the next number.
    const QString second = saveNew();
    // Same millisecond as the first key, so the key is raised by one to stay unique: ...123
    // becomes ...124.
    QCOMPARE(second, QString("20111107093623124"));
    QCOMPARE(value("select djbh from shdzb where lsh = '" + second + "'").toString(),
             QString("No-2011110002"));
}

void TestLifecycle::saveNewWithoutPlaceholders() {
    Command cmd;
    QString serialKey, error;
    // A statement with no placeholders that touches no note still gets a key, succeeds and queues
    // one command even without follow-ups.
    QVERIFY(m_dm->saveNewDocument({"update ygzl set bz = 'x' where id = '1'"}, {}, serialKey, error,
                                  "shdzbst", cmd, Add));
    QCOMPARE(serialKey.size(), 17);
    QCOMPARE(m_dm->commandQueue().count(), 1);
}

void TestLifecycle::failingStatementLeavesNothing() {
    Command cmd;
    QString serialKey, error;
    QVERIFY(!m_dm->saveNewDocument(
        {Header, Line1, "insert into shdcb (lsh, xh, spmc) values ('||L|S|H||', 1, 'dup')"}, {FollowUp},
        serialKey, error, "shdzbst", cmd, Add));
    QVERIFY2(error.contains("PRIMARY or UNIQUE KEY"), qPrintable(error));
    QCOMPARE(serialKey.size(), 17); // handed out before the statements ran
    // Header and first line ran before the failure, yet neither is left.
    QCOMPARE(value("select count(*) from shdzb").toInt(), 0);
    QCOMPARE(value("select count(*) from shdcb").toInt(), 0);
    QCOMPARE(m_dm->commandQueue().count(), 0);
    QFile log(appPaths().logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The log holds the save's error number and the text of the statement that failed.
    QVERIFY(logged.contains("201102131138"));
    QVERIFY(logged.contains("dup"));

    // An unknown customer is the database's refusal, passed on as it is.
    QVERIFY(!m_dm->saveNewDocument({QString(Header).replace("甲公司", "乙公司")}, {}, serialKey, error,
                                   "shdzbst", cmd, Add));
    // The message carries the database's constraint text, which names the wldw column.
    QVERIFY(error.contains("FOREIGN KEY") && error.contains("wldw", Qt::CaseInsensitive));
}

void TestLifecycle::stateRules_data() {
    QTest::addColumn<QString>("state"); // yx,ysh of the note, or "missing"
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("error"); // empty: succeeds
    QTest::addColumn<QString>("after"); // yx,ysh after, or "gone"

    const QString notFound = "此单据不存在！", isVoid = "此单据已作废！";
    QTest::newRow("change valid") << "1,0"
                                  << "change"
                                  << ""
                                  << "1,0";
    QTest::newRow("change void") << "0,0"
                                 << "change" << isVoid << "0,0";
    QTest::newRow("change audited") << "1,1"
                                    << "change"
                                    << "此单据已审核，如需修改请先反审本单！"
                                    << "1,1";
    QTest::newRow("change missing") << "missing"
                                    << "change" << notFound << "gone";
    QTest::newRow("delete valid") << "1,0"
                                  << "delete"
                                  << ""
                                  << "gone";
    QTest::newRow("delete void") << "0,0"
                                 << "delete"
                                 << ""
                                 << "gone";
    QTest::newRow("delete audited") << "1,1"
                                    << "delete"
                                    << "此单据已审核，如需删除请先反审本单！"
                                    << "1,1";
    // Deleting a note that does not exist is not an error, unlike change, audit, void and restore
    // on a missing note.
    QTest::newRow("delete missing") << "missing"
                                    << "delete"
                                    << ""
                                    << "gone";
    QTest::newRow("audit valid") << "1,0"
                                 << "audit"
                                 << ""
                                 << "1,1";
    // Auditing again succeeds and keeps yx,ysh; auditKeepsTheFirstAuditor checks that shr and shsj
    // stay too.
    QTest::newRow("audit audited") << "1,1"
                                   << "audit"
                                   << ""
                                   << "1,1";
    QTest::newRow("audit void") << "0,0"
                                << "audit" << isVoid << "0,0";
    QTest::newRow("audit missing") << "missing"
                                   << "audit" << notFound << "gone";
    QTest::newRow("unaudit audited") << "1,1"
                                     << "unaudit"
                                     << ""
                                     << "1,0";
    // With yx 0 and ysh 1 the void check wins, so unaudit is refused with the void message.
    QTest::newRow("unaudit void") << "0,1"
                                  << "unaudit" << isVoid << "0,1";
    QTest::newRow("void valid") << "1,0"
                                << "void"
                                << ""
                                << "0,0";
    QTest::newRow("void void") << "0,0"
                               << "void"
                               << ""
                               << "0,0";
    QTest::newRow("void audited") << "1,1"
                                  << "void"
                                  << "此单据已审核，如需作废请先反审本单！"
                                  << "1,1";
    QTest::newRow("void missing") << "missing"
                                  << "void" << notFound << "gone";
    QTest::newRow("restore void") << "0,0"
                                  << "restore"
                                  << ""
                                  << "1,0";
    // Restoring sets yx back to 1 and keeps ysh, so a note audited before it was voided comes back
    // audited.
    QTest::newRow("restore audited void") << "0,1"
                                          << "restore"
                                          << ""
                                          << "1,1";
    // Restoring a note that is not void succeeds and changes nothing.
    QTest::newRow("restore valid") << "1,0"
                                   << "restore"
                                   << ""
                                   << "1,0";
    QTest::newRow("restore missing") << "missing"
                                     << "restore" << notFound << "gone";
}

void TestLifecycle::stateRules() {
    QFETCH(QString, state);
    QFETCH(QString, operation);
    QFETCH(QString, error);
    QFETCH(QString, after);

    // Key for the missing rows; the clock stands in 2011, so no saved note can have it.
    QString serialKey = "20000101000000000";
    if (state != "missing") {
        serialKey = saveNew();
        QVERIFY(!serialKey.isEmpty());
        const QStringList yxYsh = state.split(',');
        // Sets the state directly, past the data module's rules, so every yx,ysh pair in the table
        // can be reached.
        exec("update shdzb set yx = " + yxYsh[0] + ", ysh = " + yxYsh[1] + " where lsh = '" + serialKey +
             "'");
        // Drops the save's queued command so the count checked below belongs to the operation
        // alone.
        m_dm->commandQueue().removeFirst();
    }
    Command cmd;
    cmd.messageId = 1135;
    QString message;
    bool ok = false;
    // Follow-up reading the state back from the view; change, audit and void take it, delete takes
    // none.
    const VariantArray followUps{"select yx, ysh from shdzbst where lsh = '" + serialKey + "'"};
    if (operation == "change")
        ok = m_dm->saveDocument({"update shdzb set bz = 'changed' where lsh = '" + serialKey + "'"},
                                followUps, message, serialKey, "shdzbst", cmd, Change);
    else if (operation == "delete")
        ok = m_dm->deleteDocument(Delete, message, cmd, "shdzb", serialKey);
    else if (operation == "audit" || operation == "unaudit")
        ok = m_dm->setAudited(operation == "audit" ? Audit : Unaudit, message, followUps,
                              operation == "audit", cmd, "shdzb", serialKey);
    else
        ok = m_dm->voidOrRestore(operation == "restore" ? Restore : Void, message, followUps,
                                 operation == "restore", cmd, "shdzb", serialKey);

    QCOMPARE(message, error);
    QCOMPARE(ok, error.isEmpty());
    // Success queues exactly one command and a refusal queues none.
    QCOMPARE(m_dm->commandQueue().count(), ok ? 1 : 0);
    // yx || ',' || ysh yields text such as 1,0 to compare with the after column; no row gives an
    // invalid value and so gone.
    const QVariant yx = value("select yx || ',' || ysh from shdzb where lsh = '" + serialKey + "'");
    QCOMPARE(yx.isValid() ? yx.toString() : QString("gone"), after);
    // Deleting a note removes its lines as well.
    if (after == "gone")
        QCOMPARE(value("select count(*) from shdcb where lsh = '" + serialKey + "'").toInt(), 0);
    if (ok && operation == "change")
        QCOMPARE(value("select bz from shdzb where lsh = '" + serialKey + "'").toString(),
                 QString("changed"));
    // Only the audit from 1,0 is checked for shr: an audited row got its ysh by the direct update
    // above, so its shr is whatever the save left.
    if (ok && operation == "audit" && state == "1,0")
        QCOMPARE(value("select shr from shdzb where lsh = '" + serialKey + "'").toString(),
                 QString("默认员工"));
    if (ok && operation == "unaudit")
        QVERIFY(value("select shsj from shdzb where lsh = '" + serialKey + "'").isNull());
}

void TestLifecycle::auditKeepsTheFirstAuditor() {
    const QString serialKey = saveNew();
    Command cmd;
    QString error;
    QVERIFY(m_dm->setAudited(Audit, error, {}, true, cmd, "shdzb", serialKey));
    const QDateTime first = value("select shsj from shdzb where lsh = '" + serialKey + "'").toDateTime();
    // Renames employee 1 and the current operator, so a second audit that rewrote shr would store
    // the new name.
    exec("update ygzl set ygxm = '张三' where id = '1'");
    currentOperator().name = "张三";
    // Waits so that a rewritten shsj would differ from the first.
    QTest::qWait(20);
    QVERIFY(m_dm->setAudited(Audit, error, {}, true, cmd, "shdzb", serialKey));
    QCOMPARE(value("select shr from shdzb where lsh = '" + serialKey + "'").toString(), QString("默认员工"));
    QCOMPARE(value("select shsj from shdzb where lsh = '" + serialKey + "'").toDateTime(), first);
}

void TestLifecycle::permissionRefusedWritesNothing() {
    // qx becomes 44 '1' characters with only index Add - 1 turned to '0', withholding the add
    // permission alone.
    exec("update ygzl set qx = '" + QString(44, '1').replace(Add - 1, 1, '0') + "' where id = '1'");
    QString error;
    QVERIFY(saveNew(&error).isEmpty());
    QCOMPARE(error, QString("该操作需要：送货单添加 权限"));
    QCOMPARE(value("select count(*) from shdzb").toInt(), 0);
    QCOMPARE(m_dm->commandQueue().count(), 0);
}

void TestLifecycle::previewNumber() {
    // The preview reserves nothing: it shows 0001 before the save, which then takes that number,
    // and 0002 after it, whatever the case of the view name.
    QCOMPARE(m_dm->previewNextNumber("shdzbst"), QString("No-2011110001"));
    saveNew();
    QCOMPARE(m_dm->previewNextNumber("SHDZBST"), QString("No-2011110002"));
    QCOMPARE(m_dm->previewNextNumber("no_such_view"), QString()); // the number query fails
}

void TestLifecycle::errorPaths_data() {
    QTest::addColumn<QString>("setup");     // statements run first (';;' between them)
    QTest::addColumn<QString>("operation"); // what is tried on an existing valid note
    QTest::addColumn<QString>("error");     // the error text; "*" + text: contains
    QTest::addColumn<QString>("logged");    // the log entry's error number and a part of it

    // The text after 'delete from ' is the table, so the check query runs on nosuch and fails
    // before anything is written.
    QTest::newRow("check query fails") << ""
                                       << "delete from nosuch"
                                       << "在查询这张单据时失败！"
                                       << "201102131527|select yx, ysh, xgcs from nosuch";
    // The setup trigger raises no_void when an update sets yx to 0, so the void statement fails
    // inside the database.
    QTest::newRow("state statement fails") << "create exception no_void 'no void here';;"
                                              "create trigger shdzb_no_void for shdzb before update as begin "
                                              "if (new.yx = 0) then exception no_void; end"
                                           << "void"
                                           << "数据库操作失败！"
                                           << "201102151218|no void here";
    // The text after 'add to ' is the view, so the number query runs on nosuchview and fails.
    QTest::newRow("no number") << ""
                               << "add to nosuchview"
                               << "取得新编号失败！"
                               << "20100316|select djbh from nosuchview";
    // Without the bhgz table the numbering rule cannot be read.
    QTest::newRow("no rule") << "drop table bhgz"
                             << "add"
                             << "取得编号规则失败！"
                             << "201003162138|BHGZ";
    // The save's own words and number, also when it is the commit that fails.
    QTest::newRow("commit of a change fails")
        << "create exception no_commit 'commit refused';;"
           "create trigger refuse_commit on transaction commit as begin "
           "if (exists(select 1 from shdzb where bz = 'refuse')) then exception no_commit; end"
        << "change"
        << "*commit refused"
        << "201102131138|commit refused";
}

void TestLifecycle::errorPaths() {
    QFETCH(QString, setup);
    QFETCH(QString, operation);
    QFETCH(QString, error);
    QFETCH(QString, logged);
    // Every row starts from one valid note saved under the Add permission.
    const QString serialKey = saveNew();
    QVERIFY(!serialKey.isEmpty());
    // Setup statements are split on ';;' because trigger bodies contain single semicolons.
    for (const QString &sql : setup.split(";;", Qt::SkipEmptyParts))
        exec(sql);
    // The log is deleted after setup so the checks see only what the failing operation wrote.
    QFile::remove(appPaths().logFile);

    Command cmd;
    QString message, key;
    bool ok = true;
    // Picks the call from the operation text: 'add to X' passes X as the view (mid(7)), 'delete
    // from X' deletes from table X (mid(12)), and change sets bz to 'refuse', which the last row's
    // commit trigger rejects.
    if (operation == "void")
        ok = m_dm->voidOrRestore(Void, message, {}, false, cmd, "shdzb", serialKey);
    else if (operation == "change")
        ok = m_dm->saveDocument({"update shdzb set bz = 'refuse' where lsh = '" + serialKey + "'"}, {},
                                message, serialKey, "shdzb", cmd, Change);
    else if (operation.startsWith("add"))
        ok = m_dm->saveNewDocument({Header}, {}, key, message,
                                   operation == "add" ? QString("shdzbst") : operation.mid(7), cmd, Add);
    else
        ok = m_dm->deleteDocument(Delete, message, cmd, operation.mid(12), serialKey);
    QVERIFY(!ok);
    if (error.startsWith('*'))
        QVERIFY2(message.contains(error.mid(1)), qPrintable(message));
    else
        QCOMPARE(message, error);
    const QStringList parts = logged.split('|');
    const QString log = logText();
    // The log line ends right after the error number; either line ending is accepted.
    QVERIFY2(log.contains("错误号：" + parts[0] + "\n") || log.contains("错误号：" + parts[0] + "\r"),
             qPrintable(log));
    QVERIFY2(log.contains(parts[1], Qt::CaseInsensitive), qPrintable(log));
    QCOMPARE(m_dm->commandQueue().count(), 1); // only the first save's
    // The failed operation left the one note in place, still with yx 1.
    QCOMPARE(value("select count(*) from shdzb").toInt(), 1);
    QCOMPARE(value("select yx from shdzb").toInt(), 1);
}

QTEST_GUILESS_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
