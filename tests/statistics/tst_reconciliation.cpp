// The two reconciliation statements on a real account set: which notes and lines they find
// (voided notes never, both bounds of the period, literal names, notes without a handler), the
// order of the lines, footers that equal the database's sums, and a statement that fails, is
// refused or comes too large leaving the last good one in place.
#include "BackgroundQuery.h"
#include "DataModule.h"
#include "DefaultColumnSets.h"
#include "Operator.h"
#include "Reconciliation.h"
#include "ScriptedDialogService.h"
#include "StatisticsConditionBuilder.h"
#include "TestSession.h"

#include <QtTest>

Q_DECLARE_METATYPE(ReconciliationKind)
Q_DECLARE_METATYPE(StatisticsConditions)

namespace {

struct Note {
    // Used in serialKey, which drops the leading letter and keeps the number.
    const char *name; // N1 ...: the tests speak of notes by these
    const char *date;
    const char *customer;
    // Written as SQL null, so conditions on the handler must deal with a note that has none.
    const char *handler; // null: none
    // Written to yx; N6 has 0 and must never appear, while the footer sums in the tests filter on
    // yx = 1.
    int valid = 1;
    // Written to ysh; only N9 has 1, which the 已审核 row expects.
    int audited = 0;
    // When set, yjje becomes the amount minus 0.0003; otherwise it is 0.0001.
    bool settled = false;
};

// N1 and N2 lie on the two bounds of March, and N7 and N8 fall just outside it. N6 is voided, N3
// has no handler and a quote in its customer's name, and N4 and N5 test % against a plain 10. N9
// and N10 test _ against a plain letter.
const QList<Note> Notes{
    {"N1", "2011-03-01", "甲公司", "张三"},        {"N2", "2011-03-31", "乙公司", "李四"},
    {"N3", "2011-03-15", "O'Brien Ltd", nullptr},  {"N4", "2011-03-10", "10%折扣店", "张三", 1, 0, true},
    {"N5", "2011-03-11", "100折扣店", "李四"},     {"N6", "2011-03-05", "甲公司", "张三", 0},
    {"N7", "2011-02-28", "甲公司", "张三"},        {"N8", "2011-04-01", "甲公司", "张三"},
    {"N9", "2011-03-20", "A_1商行", "张三", 1, 1}, {"N10", "2011-03-21", "AB1商行", "张三"},
};

// The serial key of a note: its date and number, so that the keys sort as the notes' dates.
QString serialKey(const Note &n) {
    // Drops the leading N, so N10 on 2011-03-21 gives "20110321" + "000000010".
    const QString number = QString(n.name).mid(1);
    return QString(n.date).remove('-') + number.rightJustified(9, '0');
}

// Turns a serial key back into the note's name for readable comparisons. An unknown key comes back
// unchanged, so a stray row still shows in a failure.
QString nameOf(const QString &lsh) {
    for (const Note &n : Notes)
        if (serialKey(n) == lsh)
            return n.name;
    return lsh;
}

// Builds customer categories 01 with child 0101, plus 02. W4 to W7 are customers with no category.
// 张三 is the only employee in category S, and 螺丝 is the only product, in P1. The notes and their
// lines follow.
void fill(TestSession &s) {
    s.exec({"insert into wldwfl (lbbh, lbmc, flbh, cc) values ('01', '华东', null, 1)",
            "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('0101', '上海', '01', 2)",
            "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('02', '华北', null, 1)",
            "insert into wldwzl (id, dwmc, iskh, lbbh) values ('W1', '甲公司', 1, '01')",
            "insert into wldwzl (id, dwmc, iskh, lbbh) values ('W2', '乙公司', 1, '0101')",
            "insert into wldwzl (id, dwmc, iskh, lbbh) values ('W3', 'O''Brien Ltd', 1, '02')",
            "insert into wldwzl (id, dwmc, iskh) values ('W4', '10%折扣店', 1)",
            "insert into wldwzl (id, dwmc, iskh) values ('W5', '100折扣店', 1)",
            "insert into wldwzl (id, dwmc, iskh) values ('W6', 'A_1商行', 1)",
            "insert into wldwzl (id, dwmc, iskh) values ('W7', 'AB1商行', 1)",
            "insert into ygfl (lbbh, lbmc, flbh, cc) values ('S', '销售部', null, 1)",
            "insert into ygzl (id, ygxm, lbbh) values ('E1', '张三', 'S')",
            "insert into ygzl (id, ygxm) values ('E2', '李四')",
            "insert into spfl (lbbh, lbmc, flbh, cc) values ('P1', '五金', null, 1)",
            "insert into spzl (id, spmc, xhgg, lbbh) values ('S1', '螺丝', 'M3', 'P1')"});
    // Counts from 1 in the order of Notes. It drives each note's amount and which lines the note
    // gets.
    int number = 0;
    for (const Note &n : Notes) {
        ++number;
        const QString lsh = serialKey(n);
        // Amounts to the last 1/10000, so that a sum through floating point would show.
        const QString amount = QString("%1.0001").arg(100 * number);
        // Every note gets yhje 0.0003 and yf 1.0001. The customer's quotes are doubled inside the
        // SQL literal, and a missing handler becomes unquoted null. For a settled note, yjje is
        // the expression amount - 0.0003, which the database evaluates.
        s.exec(QString(
                   "insert into shdzb (lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yf, yx, ysh, lrsj, lry) "
                   "values ('%1', 'No-%2', '%3', %4, '%5', %6, 0.0003, %7, 1.0001, %8, %9, '%5 10:00:00', "
                   "'默认员工')")
                   .arg(lsh, n.name, QString(n.customer).replace("'", "''"),
                        n.handler ? "'" + QString(n.handler) + "'" : QString("null"), n.date, amount,
                        n.settled ? amount + " - 0.0003" : QString("0.0001"))
                   .arg(n.valid)
                   .arg(n.audited));
        // Lines out of their order, so that only the statement's order can put them right.
        const QString line = "insert into shdcb (lsh, xh, spmc, xhgg, dj, sl, je) values ('" + lsh + "', %1)";
        if (number == 1)
            s.exec({line.arg("2, '螺丝', 'M3', 1.5, 2.0001, 3.0002"), line.arg("1, '扳手', '', 2, 1, 2.3333"),
                    line.arg("3, '钳子', 'Q', 3, 1, 3.3333")});
        else if (number == 5)
            s.exec(line.arg("1, '螺丝', 'M3', 1.5, 4, 6"));
        else if (number == 3)
            s.exec({line.arg("2, '钳子', 'Q', 3, 2, 6.0001"), line.arg("1, '扳手', '', 2, 1.5, 3.0001")});
        else
            s.exec(line.arg("1, '扳手', '', 2, 1, 2"));
    }
}

// Covers all of March 2011 inclusive, with the panels that the kind's definition turns on.
StatisticsConditions march(ReconciliationKind kind) {
    StatisticsConditions c;
    c.from = QDate(2011, 3, 1);
    c.to = QDate(2011, 3, 31);
    c.panels = ReconciliationDefinition::of(kind).panels;
    return c;
}

PartyCondition byName(TextRelation relation, const QString &name) {
    PartyCondition p;
    p.enabled = true;
    p.relation = relation;
    p.name = name;
    return p;
}

// codes lists the category codes to match. With sub true, {01, 0101} also finds 乙公司 in 0101; with
// false, only 01 counts.
PartyCondition byCategory(const QString &code, const QStringList &codes, bool sub) {
    PartyCondition p;
    p.enabled = true;
    p.byCategory = true;
    p.category = CategoryChoice{code, "(所有)\\" + code, codes, sub};
    return p;
}

ColumnSet defaultLayout(ReconciliationKind kind) {
    ColumnSet layout;
    ReconciliationDefinition::of(kind).defaultColumns(layout);
    // An empty file name makes loadLayout keep the defaults that defaultColumns just set.
    layout.loadLayout(QString()); // no file: the defaults, with a valid sort
    return layout;
}

// The notes of the rows in order, each named once; for lines also checks that a note's lines
// come together and by line number.
QStringList notesOf(const DataTable &rows, ReconciliationKind kind) {
    // On a failure this returns a one-entry message list instead of the names, so the QCOMPARE
    // shows why it failed.
    QStringList names;
    QString last;
    int lastLine = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString lsh = rows.value(r, "LSH").toString();
        if (lsh != last) {
            // A key seen earlier that is not the key just before means that note's rows are split
            // apart.
            if (names.contains(nameOf(lsh)))
                return {"lines of " + nameOf(lsh) + " apart"};
            names << nameOf(lsh);
            last = lsh;
            lastLine = 0;
        }
        if (kind == ReconciliationKind::Lines) {
            const int line = rows.value(r, "XH").toInt();
            // Line numbers must strictly rise within a note, so a repeated number fails as well.
            if (line <= lastLine)
                return {"lines of " + nameOf(lsh) + " out of order"};
            lastLine = line;
        }
    }
    return names;
}

bool produce(TestSession &s, Reconciliation &r, const StatisticsConditions &c, const ColumnSet &layout) {
    // The spy is set up before produce, so a finished signal sent during the call is still caught.
    QSignalSpy finished(&r, &Reconciliation::finished);
    // False here means produce refused the conditions itself, before any read ran.
    if (!r.produce(s.dm(), c, layout))
        return false;
    if (!finished.wait(10000))
        return false;
    // The result is the first emission's first argument, the success flag of finished.
    return finished.first().first().toBool();
}

} // namespace

class TestReconciliation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void findsTheMeantRows_data();
    void findsTheMeantRows();
    void footersEqualTheDatabaseSums();
    void orderKeepsANotesLinesTogether();
    void failedOrRefusedStatementsKeepTheLastOne();
    void permissionIsChecked();

private:
    // The single session shared by all tests; none of them writes notes, so the rows stay the
    // same.
    std::unique_ptr<TestSession> m_session;
};

// One account set for every test: none of them writes notes.
void TestReconciliation::initTestCase() {
    m_session = std::make_unique<TestSession>("tst_reconciliation");
    fill(*m_session);
}

void TestReconciliation::cleanupTestCase() {
    m_session.reset();
}

void TestReconciliation::cleanup() {
    // Clears the recorded dialogs after each test, so every test sees only its own messages.
    m_session->dialogs().clear();
}

void TestReconciliation::findsTheMeantRows_data() {
    QTest::addColumn<ReconciliationKind>("kind");
    QTest::addColumn<StatisticsConditions>("conditions");
    QTest::addColumn<QStringList>("notes");

    using K = ReconciliationKind;
    const auto row = [](const char *name, K kind, const StatisticsConditions &c, const QString &notes) {
        QTest::newRow(name) << kind << c << notes.split(' ', Qt::SkipEmptyParts);
    };
    // The expected order is newest serial first: N2 on the 31st down to N1 on the 1st. N6 is
    // dropped as voided, and N7 and N8 as outside the period.
    row("lines: both bounds in, voided and outside out", K::Lines, march(K::Lines), "N2 N10 N9 N3 N5 N4 N1");
    StatisticsConditions c = march(K::Lines);
    // "10%" must match only 10%折扣店, not 100折扣店.
    c.customer = byName(TextRelation::Contains, "10%");
    row("lines: % is a plain character", K::Lines, c, "N4");
    // "a_1" must match A_1商行 but not AB1商行, and the lower-case a still matches.
    c.customer = byName(TextRelation::Contains, "a_1");
    row("lines: _ is a plain character, case ignored", K::Lines, c, "N9");
    // The two names containing 10 drop out: N4 and N5.
    c.customer = byName(TextRelation::NotContains, "10");
    row("lines: not contains", K::Lines, c, "N2 N10 N9 N3 N1");
    c.customer = byName(TextRelation::Equal, "O'Brien Ltd");
    row("lines: a quote in the name", K::Lines, c, "N3");
    c = march(K::Lines);
    // N3 has no handler and is kept, along with 李四's N2 and N5.
    c.handler = byName(TextRelation::NotEqual, "张三");
    row("lines: not equal keeps the note without handler", K::Lines, c, "N2 N3 N5");
    c = march(K::Lines);
    // Category 01 with sub-categories takes in 0101 as well, so N2 for 乙公司 appears.
    c.customer = byCategory("01", {"01", "0101"}, true);
    row("lines: customer category with sub-categories", K::Lines, c, "N2 N1");
    c.customer = byCategory("01", {"01", "0101"}, false);
    row("lines: customer category alone", K::Lines, c, "N1");
    c = march(K::Lines);
    // Category S holds only 张三, whose March notes are N1, N4, N9 and N10. Among them, only N1 has
    // a 螺丝 line.
    c.handler = byCategory("S", {"S"}, false);
    c.product.enabled = true;
    c.product.byName = true;
    c.product.nameRelation = TextRelation::Contains;
    c.product.name = "螺";
    row("lines: notes first, then their lines' product", K::Lines, c, "N1");
    c = march(K::Lines);
    c.product.enabled = true;
    c.product.byCategory = true;
    // P1 holds only 螺丝, which appears in N1 and N5 alone.
    c.product.category = CategoryChoice{"P1", "(所有)\\五金", {"P1"}, true};
    row("lines: product category", K::Lines, c, "N5 N1");
    c = march(K::Lines);
    c.panels.statuses = true;
    c.settlement = SettlementStatus::Settled;
    // Only N4 was inserted as settled, and its single line is the one expected.
    row("lines: the settled flag is the note's", K::Lines, c, "N4");

    c = march(K::Notes);
    row("notes: the period", K::Notes, c, "N2 N10 N9 N3 N5 N4 N1");
    c.settlement = SettlementStatus::Unsettled;
    // Only N4, the one settled note, drops out.
    row("notes: 未结清", K::Notes, c, "N2 N10 N9 N3 N5 N1");
    c.settlement = SettlementStatus::Settled;
    row("notes: 已结清", K::Notes, c, "N4");
    c = march(K::Notes);
    c.audit = AuditStatus::Audited;
    row("notes: 已审核", K::Notes, c, "N9");
    c = march(K::Notes);
    c.handler = byName(TextRelation::NotContains, "张");
    row("notes: not contains keeps the note without handler", K::Notes, c, "N2 N3 N5");
    c = march(K::Notes);
    // With both bounds on one day, the range is inclusive and still finds N2.
    c.from = c.to = QDate(2011, 3, 31);
    row("notes: one day", K::Notes, c, "N2");
}

void TestReconciliation::findsTheMeantRows() {
    QFETCH(ReconciliationKind, kind);
    QFETCH(StatisticsConditions, conditions);
    QFETCH(QStringList, notes);

    TestSession &s = *m_session;
    Reconciliation r(kind);
    const ColumnSet layout = defaultLayout(kind);
    QVERIFY(produce(s, r, conditions, layout));
    QVERIFY(r.current());
    QCOMPARE(notesOf(r.current()->rows, kind), notes);
    // The statement must give exactly one field for each column of the layout.
    QCOMPARE(r.current()->rows.fieldCount(), layout.columnCount());
    QVERIFY(s.dialogs().messages().isEmpty());

    // Reading the notes first finds exactly what the view would.
    if (ReconciliationStatement::readsNotesFirst(kind, conditions) && !conditions.settlement) {
        const QString viewSql = layout.selectClause() + " from shdmxst" +
                                StatisticsConditionBuilder::whereClause(conditions, StatisticsSource::Lines) +
                                ReconciliationStatement::orderBy(kind, layout);
        const QueryOutcome view = BackgroundQuery::read(s.dm().accountSetConnection(), viewSql, 0);
        QVERIFY2(view.ok(), qPrintable(view.error));
        // The tables are compared whole, values and order included.
        QVERIFY(view.table == r.current()->rows);
    }
}

void TestReconciliation::footersEqualTheDatabaseSums() {
    TestSession &s = *m_session;
    Reconciliation lines(ReconciliationKind::Lines);
    QVERIFY(produce(s, lines, march(ReconciliationKind::Lines), defaultLayout(ReconciliationKind::Lines)));
    // Mirrors march's bounds, with yx = 1 excluding the voided note.
    const QString period = " where ywrq >= '2011-3-1' and ywrq <= '2011-3-31' and yx = 1";
    QStringList sums{"sum(sl)", "sum(je)"};
    // The footer texts are joined with | and compared as text with the database's first sum row.
    // Each sum must therefore print to the last 1/10000 exactly as the database gives it.
    QCOMPARE(lines.current()->footerSum("SL")->toPlainString() + "|" +
                 lines.current()->footerSum("je")->toPlainString(),
             s.rows("select " + sums.join(',') + " from shdmxst" + period).value(0));
    // The default line layout carries exactly two footer sums.
    QCOMPARE(lines.current()->footer.size(), 2);

    Reconciliation notes(ReconciliationKind::Notes);
    QVERIFY(produce(s, notes, march(ReconciliationKind::Notes), defaultLayout(ReconciliationKind::Notes)));
    const QStringList fields{"DJJE", "YHJE", "BDYS", "YJJE", "YF", "YJYE"};
    QStringList footer;
    sums.clear();
    for (const QString &field : fields) {
        footer << notes.current()->footerSum(field)->toPlainString();
        sums << "sum(" + field + ")";
    }
    // Sums the six note fields over the same period from shdzbst and compares them field by field,
    // in order.
    QCOMPARE(footer.join('|'), s.rows("select " + sums.join(',') + " from shdzbst" + period).value(0));
    QCOMPARE(footer.value(0), QString("3400.0007")); // N1-N5, N9, N10: n * 100 + 0.0001 each
}

void TestReconciliation::orderKeepsANotesLinesTogether() {
    TestSession &s = *m_session;
    using K = ReconciliationKind;
    // A layout that names no sort at all still gives the newest note first, by line number.
    ColumnSet bare;
    defaultLineReconciliationColumns(bare);
    // defaultLineReconciliationColumns alone sets no sort terms.
    QVERIFY(bare.sortTerms().isEmpty());
    // With no sort, the order falls back to serial key descending, then line number ascending.
    QCOMPARE(ReconciliationStatement::orderBy(K::Lines, bare), QString(" order by LSH desc,XH asc"));
    Reconciliation r(K::Lines);
    QVERIFY(produce(s, r, march(K::Lines), bare));
    QCOMPARE(notesOf(r.current()->rows, K::Lines).join(' '), QString("N2 N10 N9 N3 N5 N4 N1"));

    // Sorted by product, equal products keep note and line order.
    ColumnSet byProduct = defaultLayout(K::Lines);
    byProduct.sortField = "SPMC";
    byProduct.sortDirection = "asc";
    // The chosen sort comes first, and the serial key and line number follow as tie-breakers.
    QCOMPARE(ReconciliationStatement::orderBy(K::Lines, byProduct),
             QString(" order by SPMC asc,LSH desc,XH asc"));
    QVERIFY(r.resort(s.dm(), byProduct));
    r.waitForFinished();
    QStringList keys;
    const DataTable &rows = r.current()->rows;
    for (int i = 0; i < rows.rowCount(); ++i)
        keys << rows.value(i, "SPMC").toString() + ":" + nameOf(rows.value(i, "LSH").toString()) + "/" +
                    rows.value(i, "XH").toString();
    // Within each product the newest note comes first. N5 precedes N1 for 螺丝, and N1's three lines
    // keep their numbers.
    QCOMPARE(keys.join(' '), QString("扳手:N2/1 扳手:N10/1 扳手:N9/1 扳手:N3/1 扳手:N4/1 扳手:N1/1 "
                                     "螺丝:N5/1 螺丝:N1/2 钳子:N3/2 钳子:N1/3"));

    // A note statement sorted by a column of its own ends with the key.
    ColumnSet byCustomer = defaultLayout(K::Notes);
    byCustomer.sortType = SortType::MultiColumn;
    byCustomer.sortFields = QStringList{"JSR", "LSH"};
    byCustomer.sortDirections = QStringList{"asc", "asc"};
    // When the sort fields already end with LSH, the order stays exactly as given and no further
    // key term is added.
    QCOMPARE(ReconciliationStatement::orderBy(K::Notes, byCustomer), QString(" order by JSR asc,LSH asc"));
}

void TestReconciliation::failedOrRefusedStatementsKeepTheLastOne() {
    TestSession &s = *m_session;
    using K = ReconciliationKind;
    Reconciliation r(K::Lines);
    // resort returns false while no statement has been produced yet.
    QVERIFY(!r.resort(s.dm(), defaultLayout(K::Lines))); // nothing to re-sort before a statement

    StatisticsConditions first = march(K::Lines);
    first.customer = byName(TextRelation::Equal, "甲公司");
    QVERIFY(produce(s, r, first, defaultLayout(K::Lines)));
    // Keeps the pointer to check that the same result object stays current, not just an equal one.
    const ReconciliationResult *kept = r.current();
    // Copies of the rows and condition record to compare against afterwards.
    const DataTable rows = kept->rows;
    const DataTable record = kept->conditionRecord;
    // The condition record keeps the customer name under WangLaiDanWeiMin.
    QCOMPARE(record.value(0, "WangLaiDanWeiMin").toString(), QString("甲公司"));
    // Checks that the pointer, rows, condition record and conditions all still match the first
    // statement.
    const auto unchanged = [&] {
        QVERIFY(r.current() == kept);
        QVERIFY(r.current()->rows == rows);
        QVERIFY(r.current()->conditionRecord == record);
        QCOMPARE(r.current()->conditions, first);
    };

    // The engine refuses the statement: reported as every failed read, nothing replaced.
    StatisticsConditions second = march(K::Lines);
    second.customer = byName(TextRelation::Equal, "乙公司");
    ColumnSet broken = defaultLayout(K::Lines);
    // Renaming the first column's field makes the database reject the select, while the conditions
    // stay valid.
    broken.columns[0].fieldName = "NO_SUCH_COLUMN";
    QVERIFY(!produce(s, r, second, broken));
    // Exactly one dialog is shown: an error whose text starts with the query-failure prefix.
    QCOMPARE(s.dialogs().messages().size(), 1);
    QCOMPARE(s.dialogs().lastMessage().kind, DialogMessage::Kind::Error);
    QVERIFY(s.dialogs().lastMessage().text.startsWith("数据库查询失败！"));
    unchanged();

    // A title click with a broken layout keeps the conditions of the kept statement.
    QVERIFY(r.resort(s.dm(), broken));
    r.waitForFinished();
    unchanged();

    // Refused by the checks: nothing runs.
    s.dialogs().clear();
    StatisticsConditions blank = second;
    blank.customer.name = " ";
    // Refused synchronously with the blank-name message, and no read starts.
    QVERIFY(!r.produce(s.dm(), blank, defaultLayout(K::Lines)));
    QCOMPARE(s.dialogs().lastMessage().text, QString("选择了按客户名称统计，则客户名称不能为空！"));
    QVERIFY(!r.isRunning());
    unchanged();

    // Too many rows: refused whole.
    s.dialogs().clear();
    // A limit of 3 is below March's 10 lines (N1 3, N3 2, and one each for N2, N4, N5, N9 and
    // N10).
    r.setMaxRows(3);
    QVERIFY(!produce(s, r, march(K::Lines), defaultLayout(K::Lines)));
    QCOMPARE(s.dialogs().lastMessage().text, Reconciliation::tooManyRowsMessage());
    // The message shows the fixed figure 200000, whatever limit setMaxRows set.
    QCOMPARE(Reconciliation::tooManyRowsMessage(), QString("统计结果超过200000行，请缩小统计条件后重试。"));
    unchanged();

    // The next good statement replaces it all.
    QVERIFY(produce(s, r, second, defaultLayout(K::Lines)));
    QCOMPARE(notesOf(r.current()->rows, K::Lines), QStringList{"N2"});
    QCOMPARE(r.current()->conditionRecord.value(0, "WangLaiDanWeiMin").toString(), QString("乙公司"));
}

void TestReconciliation::permissionIsChecked() {
    TestSession &s = *m_session;
    Reconciliation r(ReconciliationKind::Notes);
    const ColumnSet layout = defaultLayout(ReconciliationKind::Notes);
    // Saved so the in-memory and database permissions can both be restored.
    const QString granted = currentOperator().permissions;

    // Taken away in memory: the message, nothing runs.
    currentOperator().permissions[36] = u'0';
    QVERIFY(!r.produce(s.dm(), march(ReconciliationKind::Notes), layout));
    QCOMPARE(s.dialogs().lastMessage().text, QString("当前用户没有“生成对账单”的权限"));
    QVERIFY(!r.isRunning());

    // Taken away in the database meanwhile: refused without a word, as every read.
    currentOperator().permissions = granted;
    s.dialogs().clear();
    // The database copy of 默认员工's permissions gets the same character cleared, while memory keeps
    // the full grant. produce must fail with no message and leave no result.
    s.exec("update ygzl set qx = '" + QString(granted).replace(36, 1, u'0') + "' where ygxm = '默认员工'");
    QVERIFY(!r.produce(s.dm(), march(ReconciliationKind::Notes), layout));
    QVERIFY(s.dialogs().messages().isEmpty());
    QVERIFY(!r.isRunning());
    QVERIFY(!r.current());
    // Restores the database permissions, since the session is shared.
    s.exec("update ygzl set qx = '" + granted + "' where ygxm = '默认员工'");
}

QTEST_GUILESS_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
