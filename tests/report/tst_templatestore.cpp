// The template store on a real dymb.mdb made by the build: the default templates are there, and
// list, fetch, add, rename, delete and update behave, failures included.
#include "FirebirdConnection.h"
#include "TemplateStore.h"
#include "TemplateXml.h"
#include "TestHome.h"

#include <QtTest>

// Each test starts from a fresh home holding one account set "t" and a store over that set's
// dymb.mdb, so changes made by one test are gone by the next.
class TestTemplateStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultTemplatesAreStored();
    void addRenameUpdateDelete();
    void missingTemplateIsAFailure();
    void duplicateAddFails();
    void checkName_data();
    void checkName();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FirebirdConnection> m_connection;
    std::unique_ptr<TemplateStore> m_store;
};

void TestTemplateStore::init() {
    m_home = std::make_unique<TestHome>();
    // The returned folder is joined to the file name with no separator added, so it must already
    // end in one.
    const QString folder = m_home->addAccountSet(QStringLiteral("t"));
    m_connection = std::make_unique<FirebirdConnection>();
    m_connection->open(folder + QStringLiteral("dymb.mdb"));
    m_store = std::make_unique<TemplateStore>(*m_connection);
}

void TestTemplateStore::cleanup() {
    // Released in reverse order of creation: the store was built on *m_connection, and the
    // connection opened a file inside the home.
    m_store.reset();
    m_connection.reset();
    m_home.reset();
}

void TestTemplateStore::defaultTemplatesAreStored() {
    QStringList names;
    QString error;
    QVERIFY2(m_store->names(QStringLiteral("ShdMb"), names, error), qPrintable(error));
    // The comparison is order-sensitive, and the expected order follows code points: ASCII "A4"
    // first, then 三 (U+4E09), then 二 (U+4E8C).
    QCOMPARE(names, QStringList({"A4送货单", "三等分送货单", "二等分送货单"}));
    // The same list is passed again and must hold only one name afterwards, so names() replaces
    // its content rather than appending to it.
    QVERIFY(m_store->names(QStringLiteral("XstjAnKhMb"), names, error));
    QCOMPARE(names, QStringList({"销售整体客户报表"}));

    QByteArray content;
    int rows = 0;
    QVERIFY(m_store->fetch(QStringLiteral("ShdMb"), QStringLiteral("三等分送货单"), content, rows, error));
    // fetch reports through rows how many records matched; exactly one stored copy is expected
    // here.
    QCOMPARE(rows, 1);
    QFile shipped(TestHome::builtProgramFolder() + QStringLiteral("templates/ShdMb/三等分送货单.fr3"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // The stored bytes must be identical to the shipped .fr3 file in the built program's templates
    // folder.
    QCOMPARE(content, shipped.readAll());
    ReportTemplate t;
    QVERIFY(TemplateXml::read(content, t));
    QCOMPARE(t.page.height, 93.1);
}

void TestTemplateStore::addRenameUpdateDelete() {
    const QString type = QStringLiteral("ShdMb");
    const QByteArray content = "<LumoraReport/> 它's";
    QString error;
    // The apostrophe in both the name and the content checks that a quote character passes through
    // add, rename, update and fetch unchanged.
    QVERIFY2(m_store->add(type, QStringLiteral("客户's 格式"), content, error), qPrintable(error));
    QVERIFY(m_store->rename(type, QStringLiteral("客户's 格式"), QStringLiteral("新格式"), error));
    QVERIFY(m_store->update(type, QStringLiteral("新格式"), "changed", error));
    QByteArray back;
    int rows = 0;
    QVERIFY(m_store->fetch(type, QStringLiteral("新格式"), back, rows, error));
    QCOMPARE(rows, 1);
    QCOMPARE(back, QByteArray("changed"));
    // Fetching a name that no longer exists still returns true and signals absence only through
    // rows being 0, whereas rename and update fail on a missing name.
    QVERIFY(m_store->fetch(type, QStringLiteral("客户's 格式"), back, rows, error));
    QCOMPARE(rows, 0);
    QVERIFY(m_store->remove(type, QStringLiteral("新格式"), error));
    QStringList names;
    QVERIFY(m_store->names(type, names, error));
    // Three again: the added template is gone and only the defaults remain.
    QCOMPARE(names.size(), 3);
}

void TestTemplateStore::missingTemplateIsAFailure() {
    QString error;
    QVERIFY(!m_store->rename(QStringLiteral("ShdMb"), QStringLiteral("没有"), QStringLiteral("新"), error));
    QCOMPARE(error, QStringLiteral("打印模板不存在！"));
    // Cleared so that the next check proves update sets the message itself.
    error.clear();
    QVERIFY(!m_store->update(QStringLiteral("ShdMb"), QStringLiteral("没有"), "x", error));
    QCOMPARE(error, QStringLiteral("打印模板不存在！"));
    // A template of the same name under another type is not touched.
    QVERIFY(!m_store->update(QStringLiteral("XstjAnRMb"), QStringLiteral("A4送货单"), "x", error));
}

void TestTemplateStore::duplicateAddFails() {
    QString error;
    QVERIFY(!m_store->add(QStringLiteral("ShdMb"), QStringLiteral("A4送货单"), "x", error));
    // The database's own unique-key error text is passed through as the message.
    QVERIFY2(error.contains(QStringLiteral("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive), qPrintable(error));
    // The rename onto an existing name fails the same way and changes nothing.
    QVERIFY(!m_store->rename(QStringLiteral("ShdMb"), QStringLiteral("二等分送货单"),
                             QStringLiteral("A4送货单"), error));
    QStringList names;
    QVERIFY(m_store->names(QStringLiteral("ShdMb"), names, error));
    QCOMPARE(names, QStringList({"A4送货单", "三等分送货单", "二等分送货单"}));
}

void TestTemplateStore::checkName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString refusal = QStringLiteral("模板名不能含有“=”、“[”、“]”或换行！");
    QTest::newRow("plain") << "我的格式" << true << "我的格式"
                           << "";
    QTest::newRow("trimmed") << "  我的格式 " << true << "我的格式"
                             << "";
    // Blank input is refused with an empty message, and typed becomes empty once trimmed.
    QTest::newRow("blank cancels") << "   " << false << ""
                                   << "";
    QTest::newRow("equals sign") << "a=b" << false << "a=b" << refusal;
    QTest::newRow("brackets") << "[格式]" << false << "[格式]" << refusal;
    QTest::newRow("line break") << "格\n式" << false << "格\n式" << refusal;
}

void TestTemplateStore::checkName() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QString shown;
    // checkName trims typed in place, as the "trimmed" row shows, and writes any refusal text to
    // shown.
    QCOMPARE(TemplateStore::checkName(typed, shown), accepted);
    QCOMPARE(typed, name);
    QCOMPARE(shown, message);
}

QTEST_GUILESS_MAIN(TestTemplateStore)
#include "tst_templatestore.moc"
