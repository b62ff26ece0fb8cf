// The rules of the three database files that the program relies on, checked on real files
// made from schema/.
#include "Money.h"
#include "TestHome.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Rows inserted before each test, referring to partners, employees and products by name rather
// than by id: customer W1 under sub-category C2, W2 used as the note's carrier, employee Y1 in E1,
// product S1 under P2, product S2 under P1 with a null xhgg, and note L1 with two lines.
const char *const BaseData[] = {
    "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('C1', '客户', null, 1)",
    "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('C2', '重要客户', 'C1', 2)",
    "insert into wldwzl (id, dwmc, lbbh, iskh) values ('W1', '甲公司', 'C2', 1)",
    "insert into wldwzl (id, dwmc, iswlgs) values ('W2', '快运物流', 1)",
    "insert into ygfl (lbbh, lbmc, flbh, cc) values ('E1', '销售部', null, 1)",
    "insert into ygzl (id, ygxm, lbbh, kdl) values ('Y1', '张三', 'E1', 0)",
    "insert into spfl (lbbh, lbmc, flbh, cc) values ('P1', '电子', null, 1)",
    "insert into spfl (lbbh, lbmc, flbh, cc) values ('P2', '被动元件', 'P1', 2)",
    "insert into spzl (id, spmc, xhgg, dw, dj, lbbh) values ('S1', '电阻', '10K', '个', 0.5, 'P2')",
    "insert into spzl (id, spmc, xhgg, dw, dj, lbbh) values ('S2', '电容', null, '个', 0.1, 'P1')",
    "insert into shdzb (lsh, djbh, wldw, jsr, cydw, ywrq, djje, yhje, yjje, yx, ysh) values "
    "('L1', 'No-1', '甲公司', '张三', '快运物流', '2011-11-7', 100, 10, 20, 1, 0)",
    "insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('L1', 1, '电阻', '10K', '个', 0.5, 100, "
    "50)",
    "insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('L1', 2, '电容', null, '个', 0.1, 500, "
    "50)",
};

} // namespace

// Each test runs against a fresh account set whose data.mdb holds BaseData; the settings and
// template files are opened from the same home by path.
class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void settingsDatabase();
    void templateDatabase();
    void freshAccountSet();
    void refusals_data();
    void refusals();
    void acceptedWrites_data();
    void acceptedWrites();
    void renamesKeepOldNotes();
    void categoryChangesShowInViews();
    void noteFieldsFollowIntoLines();
    void deletingNoteRemovesLines();
    void deletingCategoryCascades();
    void headerViewAmounts_data();
    void headerViewAmounts();
    void viewColumns();
    void detailProcedures();
    void columnTypesAndIndexes();

private:
    // exec fails the test with the statement and the database error; value returns the first
    // column of the first row; errorOf returns the error text, or an empty string when the
    // statement succeeds.
    void exec(const QString &sql);
    QVariant value(const QString &sql);
    QString errorOf(const QString &sql);

    // Owned here: created in init and deleted in cleanup.
    TestHome *m_home = nullptr;
    QSqlDatabase m_db;
};

void TestSchema::init() {
    m_home = new TestHome;
    m_db = m_home->open(m_home->addAccountSet("t") + "data.mdb");
    for (const char *sql : BaseData)
        exec(QString::fromUtf8(sql));
}

void TestSchema::cleanup() {
    // The connection handle is dropped before the home it was opened from is deleted.
    m_db = QSqlDatabase();
    delete m_home;
    m_home = nullptr;
}

void TestSchema::exec(const QString &sql) {
    QSqlQuery q(m_db);
    QVERIFY2(q.exec(sql), qPrintable(sql + "\n" + q.lastError().text()));
}

QVariant TestSchema::value(const QString &sql) {
    QSqlQuery q(m_db);
    // On failure or an empty result only a warning is logged, and q.value(0) then gives an invalid
    // QVariant.
    if (!q.exec(sql) || !q.next())
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.value(0);
}

QString TestSchema::errorOf(const QString &sql) {
    QSqlQuery q(m_db);
    return q.exec(sql) ? QString() : q.lastError().text();
}

void TestSchema::settingsDatabase() {
    QSqlDatabase db = m_home->open(m_home->path() + "data/main.mdb");
    QSqlQuery q(db);
    // The settings file starts with exactly one row in ZTGLMM, whose stored value is compared as
    // text.
    QVERIFY(q.exec("select count(*), max(mm) from ZTGLMM"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QString("537"));
    // A second row is refused.
    QVERIFY(!q.exec("insert into ZTGLMM (mm) values ('x')"));
    QVERIFY(
        q.exec("insert into ztlb (ztm, ztdir, bz, jlrq) values ('演示账套', 'demo', '', current_timestamp)"));
    // Account-set names are unique without regard to case.
    QVERIFY(q.exec("insert into ztlb (ztm, ztdir) values ('Abc', 'a1')"));
    // Refused because 'ABC' matches the 'Abc' just inserted; the insert after it is refused
    // because its ztdir 'demo' is already taken.
    QVERIFY(!q.exec("insert into ztlb (ztm, ztdir) values ('ABC', 'a2')"));
    QVERIFY(!q.exec("insert into ztlb (ztm, ztdir) values ('other', 'demo')"));
}

void TestSchema::templateDatabase() {
    QSqlDatabase db = m_home->open(m_home->path() + "defzt/dymb.mdb");
    QSqlQuery q(db);
    // Only checks that the template table exists with these three columns.
    QVERIFY2(q.exec("select mblx, mbm, mb from dymb"), qPrintable(q.lastError().text()));
}

void TestSchema::freshAccountSet() {
    QCOMPARE(value("select qz || '/' || bhw from bhgz where stm = 'shdzbst'").toString(),
             QString("No-/4204"));
    // Both spellings find the rule, and the count of 1 shows it is a single row, so stm is
    // compared without regard to case.
    QCOMPARE(value("select count(*) from bhgz where stm = 'Shdzbst'").toInt(), 1);
    QSqlQuery q(m_db);
    // A fresh account set already holds the employee '默认员工' with id '1', kdl 1, no mm and a qx of
    // 300 characters.
    QVERIFY(q.exec("select id, kdl, mm, char_length(qx) from ygzl where ygxm = '默认员工'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("1"));
    QCOMPARE(q.value(1).toInt(), 1);
    QVERIFY(q.value(2).isNull());
    QCOMPARE(q.value(3).toInt(), 300);
    // xtsz starts empty.
    QCOMPARE(value("select count(*) from xtsz").toInt(), 0);
}

void TestSchema::refusals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("fragments");
    // A refusal's error text must contain every fragment in its list, case ignored; the second
    // foreign-key fragment ties the message to wldw or ygzl.
    const QStringList fkWldw{"FOREIGN KEY", "wldw"};
    const QStringList fkYgzl{"FOREIGN KEY", "ygzl"};
    const QStringList unique{"PRIMARY or UNIQUE KEY"};
    const QStringList inUse{"FOREIGN"};
    QTest::newRow("unknown customer")
        << "insert into shdzb (lsh, djbh, wldw, jsr) values ('L2', 'No-2', '乙公司', '张三')" << fkWldw;
    QTest::newRow("unknown carrier")
        << "insert into shdzb (lsh, djbh, wldw, cydw) values ('L2', 'No-2', '甲公司', '慢运')" << fkWldw;
    QTest::newRow("customer changed to unknown")
        << "update shdzb set wldw = '乙公司' where lsh = 'L1'" << fkWldw;
    QTest::newRow("unknown handler")
        << "insert into shdzb (lsh, djbh, wldw, jsr) values ('L2', 'No-2', '甲公司', '李四')" << fkYgzl;
    QTest::newRow("duplicate number")
        << "insert into shdzb (lsh, djbh, wldw) values ('L2', 'No-1', '甲公司')" << unique;
    // A yx of 0 makes no exception to the unique number.
    QTest::newRow("duplicate number of a void note")
        << "insert into shdzb (lsh, djbh, wldw, yx) values ('L2', 'No-1', '甲公司', 0)" << unique;
    QTest::newRow("duplicate serial key")
        << "insert into shdzb (lsh, djbh, wldw) values ('L1', 'No-2', '甲公司')" << unique;
    QTest::newRow("duplicate partner") << "insert into wldwzl (id, dwmc) values ('W9', '甲公司')" << unique;
    QTest::newRow("duplicate partner id")
        << "insert into wldwzl (id, dwmc) values ('W1', '丙公司')" << unique;
    QTest::newRow("duplicate employee") << "insert into ygzl (id, ygxm) values ('Y9', '张三')" << unique;
    QTest::newRow("duplicate product")
        << "insert into spzl (id, spmc, xhgg) values ('S9', '电阻', '10K')" << unique;
    // Refused although xhgg is null: S2 '电容' in the base rows also has no model, so two missing
    // models count as equal.
    QTest::newRow("duplicate product without model")
        << "insert into spzl (id, spmc, xhgg) values ('S9', '电容', null)" << unique;
    // A different stm with the same qz is refused, so the prefix is unique across rules; the error
    // names UNQ1_BHGZ.
    QTest::newRow("duplicate prefix")
        << "insert into bhgz (stm, qz, bhw) values ('XSDST', 'No-', '4204')" << QStringList{"UNQ1_BHGZ"};
    QTest::newRow("duplicate top-level category")
        << "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('C9', '客户', null, 1)"
        << QStringList{"UNIQUE KEY"};
    // A sibling's name is refused both at the top level (null parent) and below C1; the same name
    // under another parent is accepted, see acceptedWrites.
    QTest::newRow("duplicate sub-category")
        << "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('C9', '重要客户', 'C1', 2)"
        << QStringList{"UNIQUE KEY"};
    // Moving P2 to the top level under the name '电子' collides with P1.
    QTest::newRow("category renamed onto a sibling")
        << "update spfl set lbmc = '电子', flbh = null where lbbh = 'P2'" << QStringList{"UNIQUE KEY"};
    // Records that note L1 names cannot be deleted: W1 through its wldw, W2 through its cydw, Y1
    // through its jsr, and S1 and S2 through its lines' spmc and xhgg.
    QTest::newRow("delete customer in use") << "delete from wldwzl where id = 'W1'" << inUse;
    QTest::newRow("delete carrier in use") << "delete from wldwzl where id = 'W2'" << inUse;
    QTest::newRow("delete handler in use") << "delete from ygzl where id = 'Y1'" << inUse;
    QTest::newRow("delete product in use")
        << "delete from spzl where spmc = '电阻' and xhgg = '10K'" << inUse;
    QTest::newRow("delete product without model in use") << "delete from spzl where id = 'S2'" << inUse;
    // The employee '默认员工' carries kdl 1 and is refused by a database exception named
    // CtrlMemberCanNotDelete; clearing kdl first lets it go, see acceptedWrites.
    QTest::newRow("delete operator") << "delete from ygzl where ygxm = '默认员工'"
                                     << QStringList{"CtrlMemberCanNotDelete"};
    QTest::newRow("product under missing category")
        << "insert into spzl (id, spmc, lbbh) values ('S9', '电感', 'NOPE')" << QStringList{"FOREIGN KEY"};
    QTest::newRow("partner moved to missing category")
        << "update wldwzl set lbbh = 'NOPE' where id = 'W2'" << QStringList{"FOREIGN KEY"};
    QTest::newRow("employee under missing category")
        << "insert into ygzl (id, ygxm, lbbh) values ('Y9', '王五', 'NOPE')" << QStringList{"FOREIGN KEY"};
    QTest::newRow("category under missing parent")
        << "insert into spfl (lbbh, lbmc, flbh, cc) values ('P9', 'x', 'NOPE', 2)"
        << QStringList{"FOREIGN KEY"};
    // Deleting P1 would take the products below it along, as deletingCategoryCascades shows, and
    // S1 and S2 are used by L1's lines.
    QTest::newRow("category whose record is in use") << "delete from spfl where lbbh = 'P1'" << inUse;
    // The first statement moves employee '1' into E1, so that deleting E1 runs into the same
    // protection as deleting that employee.
    QTest::newRow("category holding an operator")
        << "update ygzl set lbbh = 'E1' where id = '1'; delete from ygfl where lbbh = 'E1'"
        << QStringList{"CtrlMemberCanNotDelete"};
}

void TestSchema::refusals() {
    QFETCH(QString, sql);
    QFETCH(QStringList, fragments);
    // Every statement but the last is setup and must succeed; only the last is expected to fail.
    const QStringList statements = sql.split("; ");
    for (qsizetype i = 0; i + 1 < statements.size(); ++i)
        exec(statements[i]);
    // Total rows over the six tables a refusal might touch, summed in one query against the
    // one-row rdb$database.
    const int before = value("select (select count(*) from shdzb) + (select count(*) from shdcb) + "
                             "(select count(*) from spzl) + (select count(*) from spfl) + "
                             "(select count(*) from wldwzl) + (select count(*) from ygzl) from rdb$database")
                           .toInt();
    const QString error = errorOf(statements.last());
    QVERIFY2(!error.isEmpty(), "the statement should have been refused");
    for (const QString &fragment : fragments)
        QVERIFY2(error.contains(fragment, Qt::CaseInsensitive), qPrintable(fragment + " not in: " + error));
    const int after = value("select (select count(*) from shdzb) + (select count(*) from shdcb) + "
                            "(select count(*) from spzl) + (select count(*) from spfl) + "
                            "(select count(*) from wldwzl) + (select count(*) from ygzl) from rdb$database")
                          .toInt();
    QCOMPARE(after, before); // refused as a whole
}

void TestSchema::acceptedWrites_data() {
    QTest::addColumn<QString>("sql");
    // An empty string in cydw is accepted although no partner has that name, so it stands for no
    // carrier.
    QTest::newRow("empty carrier is no carrier")
        << "insert into shdzb (lsh, djbh, wldw, jsr, cydw) values ('L2', 'No-2', '甲公司', '张三', '')";
    QTest::newRow("no carrier, no handler")
        << "insert into shdzb (lsh, djbh, wldw) values ('L2', 'No-2', '甲公司')";
    QTest::newRow("carrier may be any partner")
        << "insert into shdzb (lsh, djbh, wldw, cydw) values ('L2', 'No-2', '快运物流', '甲公司')";
    // '重要客户' already exists under C1; at the top level it belongs to another set of siblings and
    // is accepted.
    QTest::newRow("same category name under other parents")
        << "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('C9', '重要客户', null, 1)";
    // Products are unique on spmc and xhgg together, so a new model may reuse the name.
    QTest::newRow("same product name, other model")
        << "insert into spzl (id, spmc, xhgg) values ('S9', '电阻', '1K')";
    QTest::newRow("unused partner deleted")
        << "insert into wldwzl (id, dwmc) values ('W9', '丙'); delete from wldwzl where id = 'W9'";
    // Compare the "delete operator" refusal: with kdl at 0, the same employee can be deleted.
    QTest::newRow("operator flag cleared, then deleted")
        << "update ygzl set kdl = 0 where id = '1'; delete from ygzl where id = '1'";
    QTest::newRow("void and audit an old note")
        << "update shdzb set yx = 0, ysh = 1, shr = '默认员工' where lsh = 'L1'";
}

void TestSchema::acceptedWrites() {
    QFETCH(QString, sql);
    // Each statement must succeed, in order.
    for (const QString &statement : sql.split("; "))
        exec(statement);
}

void TestSchema::renamesKeepOldNotes() {
    // Renaming records that note L1 names is allowed; the note keeps the old texts, which then
    // match no record.
    exec("update wldwzl set dwmc = '甲公司（新）' where id = 'W1'");
    exec("update wldwzl set dwmc = '新物流' where id = 'W2'");
    exec("update ygzl set ygxm = '张三丰' where id = 'Y1'");
    QSqlQuery q(m_db);
    QVERIFY(q.exec("select wldw, cydw, jsr, wldwid, jsrid from shdzbst where lsh = 'L1'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("甲公司"));
    QCOMPARE(q.value(1).toString(), QString("快运物流"));
    QCOMPARE(q.value(2).toString(), QString("张三"));
    QVERIFY(q.value(3).isNull()); // the note names nobody on file any more
    QVERIFY(q.value(4).isNull());
    QVERIFY(q.exec("select max(wldwlbbh), max(jsrlbbh) from shdmxst where lsh = 'L1'"));
    QVERIFY(q.next());
    QVERIFY(q.value(0).isNull()); // nor do its lines
    QVERIFY(q.value(1).isNull());
    // The old note can still be audited, and the renamed records deleted.
    exec("update shdzb set ysh = 1 where lsh = 'L1'");
    // W1 can now be deleted, since no note names '甲公司（新）'.
    exec("delete from wldwzl where id = 'W1'");
    // A partner that takes the old name again is the note's partner again.
    exec("insert into wldwzl (id, dwmc, lbbh) values ('W7', '甲公司', 'C1')");
    // The view matches partners by name at read time, so W7 and its category C1 show up for L1.
    QCOMPARE(value("select wldwid || '/' || wldwlbbh from shdzbst where lsh = 'L1'").toString(),
             QString("W7/C1"));
    QCOMPARE(value("select max(wldwlbbh) from shdmxst where lsh = 'L1'").toString(), QString("C1"));
    // A renamed product leaves its old lines without a category.
    exec("update spzl set spmc = '贴片电阻' where id = 'S1'");
    // The first line still reads '电阻', which no product has any more, so its category comes back
    // null.
    QVERIFY(value("select splbbh from shdmxst where lsh = 'L1' and xh = 1").isNull());
    QCOMPARE(value("select spmc from shdmxst where lsh = 'L1' and xh = 1").toString(), QString("电阻"));
}

void TestSchema::categoryChangesShowInViews() {
    QSqlQuery q(m_db);
    QVERIFY(q.exec("select wldwid, wldwlbbh, jsrid, jsrlbbh from shdzbst where lsh = 'L1'"));
    QVERIFY(q.next());
    // Before any change: partner W1 in C2 and employee Y1 in E1.
    QCOMPARE(q.value(0).toString() + q.value(1).toString() + q.value(2).toString() + q.value(3).toString(),
             QString("W1C2Y1E1"));
    // Category changes in the master records show in both views at once, with no write to the
    // notes themselves.
    exec("update wldwzl set lbbh = 'C1' where id = 'W1'");
    exec("update ygzl set lbbh = null where id = 'Y1'");
    exec("update spzl set lbbh = 'P1' where id = 'S1'");
    QCOMPARE(value("select wldwlbbh from shdzbst where lsh = 'L1'").toString(), QString("C1"));
    QVERIFY(value("select jsrlbbh from shdzbst where lsh = 'L1'").isNull());
    QVERIFY(q.exec("select wldwlbbh, jsrlbbh, splbbh from shdmxst where lsh = 'L1' order by xh"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("C1"));
    QVERIFY(q.value(1).isNull());
    QCOMPARE(q.value(2).toString(), QString("P1"));
    QVERIFY(q.next());
    // The second line's product S2 was already in P1.
    QCOMPARE(q.value(2).toString(), QString("P1"));
}

void TestSchema::noteFieldsFollowIntoLines() {
    QSqlQuery q(m_db);
    QVERIFY(q.exec("select djbh, wldw, jsr, ywrq, yx, ysh from shdmxst where lsh = 'L1' and xh = 1"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("No-1"));
    QCOMPARE(q.value(3).toDate(), QDate(2011, 11, 7));
    exec("insert into wldwzl (id, dwmc) values ('W3', '丙公司')");
    // W3 is added without a category, then every note field changes at once, including a null jsr.
    exec("update shdzb set djbh = 'No-9', ddh = 'D1', wldw = '丙公司', jsr = null, ywrq = '2012-1-2', yx = "
         "0, ysh = 1 "
         "where lsh = 'L1'");
    QVERIFY(q.exec("select djbh, ddh, wldw, jsr, ywrq, yx, ysh, wldwlbbh from shdmxst where lsh = 'L1'"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        QCOMPARE(q.value(0).toString(), QString("No-9"));
        QCOMPARE(q.value(1).toString(), QString("D1"));
        QCOMPARE(q.value(2).toString(), QString("丙公司"));
        QVERIFY(q.value(3).isNull());
        QCOMPARE(q.value(4).toDate(), QDate(2012, 1, 2));
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(q.value(6).toInt(), 1);
        // W3 has no category, so wldwlbbh is null.
        QVERIFY(q.value(7).isNull());
    }
    // Both lines of L1 show the new note fields.
    QCOMPARE(rows, 2);
    // A missing model is stored as '' so that lookups by name and model find the line.
    QCOMPARE(value("select count(*) from shdmxst where spmc = '电容' and xhgg = ''").toInt(), 1);
}

void TestSchema::deletingNoteRemovesLines() {
    exec("delete from shdzb where lsh = 'L1'");
    // The lines go with their note.
    QCOMPARE(value("select count(*) from shdcb").toInt(), 0);
    // With the note gone, its partner, handler and products are free to go.
    exec("delete from wldwzl");
    exec("delete from ygzl where id = 'Y1'");
    exec("delete from spzl");
}

void TestSchema::deletingCategoryCascades() {
    exec("delete from shdzb");
    // A three-level chain P1, P2, P3 with S3 in P3, and S4 outside any category; the notes were
    // deleted first so no line still uses a product.
    exec("insert into spfl (lbbh, lbmc, flbh, cc) values ('P3', '电阻', 'P2', 3)");
    exec("insert into spzl (id, spmc, xhgg, lbbh) values ('S3', '排阻', '', 'P3')");
    exec("insert into spzl (id, spmc, xhgg, lbbh) values ('S4', '散件', '', null)");
    // Deleting the top category removes the whole chain and every product inside it (S1, S2 and
    // S3), leaving only S4.
    exec("delete from spfl where lbbh = 'P1'");
    QCOMPARE(value("select count(*) from spfl").toInt(), 0);
    QCOMPARE(value("select list(id) from spzl").toString(), QString("S4"));
}

void TestSchema::headerViewAmounts_data() {
    QTest::addColumn<QString>("yjje");
    QTest::addColumn<QString>("yjye");
    QTest::addColumn<int>("yjq");
    // bdys is 90, which is djje 100 less yhje 10 from the base row; yjye is bdys less yjje, e.g.
    // 90 - 20 = 70; yjq turns 1 once yjye is 0 or below, and a null yjje counts as 0.
    QTest::newRow("partly received") << "20"
                                     << "70.0000" << 0;
    QTest::newRow("a hair short") << "89.9999"
                                  << "0.0001" << 0;
    QTest::newRow("exactly settled") << "90"
                                     << "0.0000" << 1;
    QTest::newRow("overpaid") << "95"
                              << "-5.0000" << 1;
    QTest::newRow("nothing received, null") << "null"
                                            << "90.0000" << 0;
}

void TestSchema::headerViewAmounts() {
    QFETCH(QString, yjje);
    QFETCH(QString, yjye);
    QFETCH(int, yjq);
    // The value is spliced in as SQL text, so the word null sets the column to NULL.
    exec("update shdzb set yjje = " + yjje + " where lsh = 'L1'");
    QSqlQuery q(m_db);
    // Read as text: the Qt driver passes NUMERIC(18,4) through double.
    QVERIFY(q.exec(
        "select cast(bdys as varchar(30)), cast(yjye as varchar(30)), yjq from shdzbst where lsh = 'L1'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("90.0000"));
    QCOMPARE(q.value(1).toString(), yjye);
    QCOMPARE(q.value(2).toInt(), yjq);
}

void TestSchema::viewColumns() {
    const QStringList header{"LSH",  "DJBH", "DDH",  "WLDW",   "DFLXR",    "DFDH",  "DFDZ",    "JSR",  "CYDW",
                             "CYR",  "CYDH", "YDHM", "YF",     "DJJE",     "YHJE",  "YJJE",    "FPHM", "YWRQ",
                             "LRSJ", "LRY",  "BZ",   "WLDWXX", "WLXX",     "YX",    "YSH",     "SHR",  "SHSJ",
                             "BDYS", "YJYE", "YJQ",  "WLDWID", "WLDWLBBH", "JSRID", "JSRLBBH", "XGCS"};
    const QStringList lines{"LSH", "DJBH", "DDH",      "WLDW",    "JSR",   "YWRQ", "YX",
                            "YSH", "XH",   "SPMC",     "XHGG",    "DW",    "DJ",   "SL",
                            "JE",  "BZ",   "WLDWLBBH", "JSRLBBH", "SPLBBH"};
    for (const auto &[view, columns] :
         {std::pair{QString("shdzbst"), header}, std::pair{QString("shdmxst"), lines}}) {
        QSqlQuery q(m_db);
        // Naming every column makes the query fail if the view lacks one.
        QVERIFY(q.exec("select " + columns.join(',') + " from " + view));
        QCOMPARE(q.record().count(), columns.size());
    }
}

void TestSchema::detailProcedures() {
    // lbpath starts from the label passed as the second argument and adds each category from the
    // top down, joined by backslashes; W2, which has no category, gets the label alone.
    QCOMPARE(value("select lbpath from fun_spxq('S1', '(所有)')").toString(),
             QString("(所有)\\电子\\被动元件"));
    QCOMPARE(value("select lbpath from fun_wldwxq('W1', '(所有)')").toString(),
             QString("(所有)\\客户\\重要客户"));
    QCOMPARE(value("select lbpath from fun_wldwxq('W2', '(所有)')").toString(), QString("(所有)"));
    QCOMPARE(value("select lbpath from fun_ygxxxq('Y1', '(所有)')").toString(), QString("(所有)\\销售部"));
    QSqlQuery q(m_db);
    QVERIFY(q.exec("select * from fun_spxq('S1', '(所有)')"));
    QVERIFY(q.next());
    QCOMPARE(q.value("SPMC").toString(), QString("电阻"));
    // Compared as Money so that the form in which the driver renders DJ does not matter.
    QCOMPARE(Money::fromString(q.value("DJ").toString()), Money::fromString("0.5"));
    QVERIFY(!q.next());
    // An unknown id returns no rows rather than an error.
    QVERIFY(q.exec("select * from fun_ygxxxq('nobody', '(所有)')"));
    QVERIFY(!q.next());
}

void TestSchema::columnTypesAndIndexes() {
    // Money columns are exact NUMERIC(18,4) and text is UTF8.
    QSqlQuery q(m_db);
    // Firebird stores the scale as a negative number, so NUMERIC(18,4) gives 18 * 100 + (-4) =
    // 1796 for each matched column.
    QVERIFY(q.exec(
        "select trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name), f.rdb$field_precision, "
        "f.rdb$field_scale from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = "
        "rf.rdb$field_source where rf.rdb$field_name in ('DJ', 'SL', 'JE', 'YF', 'DJJE', 'YHJE', 'YJJE') "
        "and rf.rdb$relation_name in ('SHDZB', 'SHDCB', 'SPZL')"));
    int money = 0;
    while (q.next()) {
        ++money;
        QCOMPARE(q.value(1).toInt() * 100 + q.value(2).toInt(), 18 * 100 - 4);
    }
    // Eight matched columns in all, counted as 4, 3 and 1 across the three tables.
    QCOMPARE(money, 4 + 3 + 1);
    QCOMPARE(value("select trim(rdb$character_set_name) from rdb$database").toString(), QString("UTF8"));
    // A Latin letter with a diaeresis and a CJK character must come back unchanged.
    QCOMPARE(value("select 'Ä' || '送' from rdb$database").toString(), QString("Ä送"));

    // The indexes the program's most frequent questions walk.
    const auto hasIndex = [this](const QString &table, const QString &column, int descending) {
        // Counts the indexes on the table whose first segment is the column; rdb$index_type is 1
        // for descending and null or 0 for ascending, hence the coalesce.
        return value("select count(*) from rdb$indices i join rdb$index_segments s on s.rdb$index_name = "
                     "i.rdb$index_name where i.rdb$relation_name = '" +
                     table + "' and s.rdb$field_name = '" + column +
                     "' and s.rdb$field_position = 0 and coalesce(i.rdb$index_type, 0) = " +
                     QString::number(descending))
                   .toInt() > 0;
    };
    // DJBH and LSH of SHDZB lead descending indexes; YWRQ and every column below lead ascending
    // ones.
    QVERIFY(hasIndex("SHDZB", "DJBH", 1));
    QVERIFY(hasIndex("SHDZB", "LSH", 1));
    QVERIFY(hasIndex("SHDZB", "YWRQ", 0));
    QVERIFY(hasIndex("SHDCB", "LSH", 0));
    QVERIFY(hasIndex("SHDCB", "YWRQ", 0));
    for (const auto &[table, column] : {std::pair{"WLDWZL", "DWMC"},
                                        {"YGZL", "YGXM"},
                                        {"SPZL", "SPMC"},
                                        {"SHDZB", "WLDW"},
                                        {"SHDZB", "JSR"},
                                        {"SHDZB", "CYDW"},
                                        {"SHDCB", "SPMC"},
                                        {"SPFL", "CC"},
                                        {"SPFL", "FLBH"},
                                        {"SPZL", "LBBH"}})
        QVERIFY2(hasIndex(table, column, 0), column);
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
