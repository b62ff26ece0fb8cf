// The sales statistics on a real account set: the kept sums give the same rows as the notes for
// every window and period after inserts, edits, moves between customers, products and days,
// zero quantities, voids, deletes and a settlement; a fold leaves the sums a rebuild would make;
// the average price; conditions that narrow the notes; a failed fold, a failed query and the
// refusals keeping the last good statistic; the engine's index statistics recomputed at most once
// a day.
#include "BackgroundQuery.h"
#include "DataModule.h"
#include "GlobalInfo.h"
#include "IndexStatistics.h"
#include "Operator.h"
#include "SalesStatement.h"
#include "SalesStatistic.h"
#include "SalesSummaries.h"
#include "ScriptedDialogService.h"
#include "TestSession.h"

#include <QtTest>

// Lets kinds and condition sets be columns of data-driven tests, read back through QFETCH.
Q_DECLARE_METATYPE(SalesStatisticKind)
Q_DECLARE_METATYPE(StatisticsConditions)

namespace {

// One line of a note as SQL text; quantity and amount are put into statements as written.
struct Line {
    const char *product; // null: a line without a product name
    const char *model;
    const char *quantity;
    const char *amount;
};

// A note with its lines; discount and freight default to "0", so only N1 (freight 5) and N6
// (discount 0.495) set them.
struct Note {
    const char *key;
    const char *date;
    const char *customer;
    const char *handler; // null: none
    QList<Line> lines;
    const char *discount = "0";
    const char *freight = "0";
};

// The notes as first inserted: N11 divides 12.495 by 100 and N6 by 5; N8 has a zero line and N12
// nets to zero quantity; N10 has a line without product name. fill later changes several of these
// and adds N13.
const QList<Note> Notes{
    {"N1",
     "2011-01-20",
     "甲公司",
     "张三",
     {{"螺丝", "M3", "10", "15.0001"}, {"扳手", "", "2", "7"}},
     "0",
     "5"},
    {"N2", "2011-02-14", "abc Ltd", "李四", {{"螺丝", "M3", "4", "6"}}},
    {"N3", "2011-02-15", "甲公司", nullptr, {{"钳子", "Q", "1", "3.3333"}}},
    {"N4", "2011-03-01", "A_1商行", "张三", {{"扳手", "", "1", "2.5"}, {"螺丝", "M3", "3", "4.5"}}},
    {"N5", "2011-03-15", "AB1商行", "李四", {{"钳子", "Q", "2", "6.0001"}}},
    {"N6", "2011-03-31", "10%店", "张三", {{"扳手", "", "5", "12.495"}}, "0.495"},
    {"N7", "2011-04-01", "甲公司", "张三", {{"螺丝", "M3", "1", "1.5"}}},
    {"N8", "2011-04-15", "abc Ltd", "张三", {{"扳手", "", "0", "0"}, {"螺丝", "M3", "2", "3"}}},
    {"N9", "2011-05-10", "甲公司", "李四", {{"螺丝", "M3", "9", "9"}}},
    {"N10", "2011-06-30", "A_1商行", "李四", {{nullptr, "x", "1", "1"}}},
    {"N11", "2012-02-01", "abc Ltd", "张三", {{"螺丝", "M3", "100", "12.495"}}},
    {"N12", "2012-02-02", "甲公司", "张三", {{"扳手", "", "5", "10"}, {"扳手", "", "-5", "-10"}}},
};

QString quoted(const char *text) {
    // A null pointer becomes SQL null; embedded single quotes are doubled.
    return text ? "'" + QString::fromUtf8(text).replace("'", "''") + "'" : QString("null");
}

QStringList lineInserts(const QString &key, const QList<Line> &lines) {
    QStringList sql;
    // Line numbers xh count from 1 in list order.
    int number = 0;
    for (const Line &l : lines)
        sql << QString("insert into shdcb (lsh, xh, spmc, xhgg, sl, je) values ('%1', %2, %3, %4, %5, %6)")
                   .arg(key)
                   .arg(++number)
                   .arg(quoted(l.product), quoted(l.model), l.quantity, l.amount);
    return sql;
}

QStringList noteInserts(const Note &n) {
    // djje is the sum of the line amounts, e.g. N1: 15.0001 + 7 = 22.0001; yjje starts at 0 and
    // every note starts valid.
    Money total;
    for (const Line &l : n.lines)
        total += Money::fromString(l.amount);
    QStringList sql{QString("insert into shdzb (lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yf, yx) values "
                            "('%1', 'No-%1', %2, %3, '%4', %5, %6, 0, %7, 1)")
                        .arg(n.key, quoted(n.customer), quoted(n.handler), n.date, total.toPlainString(),
                             n.discount, n.freight)};
    return sql + lineInserts(n.key, n.lines);
}

void fill(TestSession &s) {
    // Customer category 01 and its child 0101 hold 甲公司 and abc Ltd; only 张三 is in handler category
    // S and only 螺丝 in product category P1; 新品, added later, has no product record.
    s.exec({"insert into wldwfl (lbbh, lbmc, flbh, cc) values ('01', '华东', null, 1)",
            "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('0101', '上海', '01', 2)",
            "insert into wldwzl (id, dwmc, iskh, lbbh) values ('W1', '甲公司', 1, '01')",
            "insert into wldwzl (id, dwmc, iskh, lbbh) values ('W2', 'abc Ltd', 1, '0101')",
            "insert into wldwzl (id, dwmc, iskh) values ('W3', 'A_1商行', 1)",
            "insert into wldwzl (id, dwmc, iskh) values ('W4', 'AB1商行', 1)",
            "insert into wldwzl (id, dwmc, iskh) values ('W5', '10%店', 1)",
            "insert into ygfl (lbbh, lbmc, flbh, cc) values ('S', '销售部', null, 1)",
            "insert into ygzl (id, ygxm, lbbh) values ('E1', '张三', 'S')",
            "insert into ygzl (id, ygxm) values ('E2', '李四')",
            "insert into spfl (lbbh, lbmc, flbh, cc) values ('P1', '五金', null, 1)",
            "insert into spzl (id, spmc, xhgg, lbbh) values ('S1', '螺丝', 'M3', 'P1')",
            "insert into spzl (id, spmc, xhgg) values ('S2', '扳手', '')",
            "insert into spzl (id, spmc, xhgg) values ('S3', '钳子', 'Q')"});
    for (const Note &n : Notes)
        s.exec(noteInserts(n));
    // The first fold brings the kept sums up to the inserted notes, so the later statements are
    // taken in as changes.
    SalesSummaries::fold(s.dm().accountSetConnection());

    // Edited as the entry form saves a note: the header, then its lines anew (one of a product
    // never sold before); a note moved to another customer and day; a void.
    s.exec(
        QStringList{"update shdzb set djje = 17.4 where lsh = 'N2'", "delete from shdcb where lsh = 'N2'"} +
        lineInserts("N2", {{"螺丝", "M3", "5", "7.5"}, {"新品", "X1", "1", "9.9"}}));
    // N4 becomes 甲公司's note of 2 April, leaving March and A_1商行; N5 is voided.
    s.exec({"update shdzb set wldw = '甲公司', ywrq = '2011-04-02' where lsh = 'N4'",
            "update shdzb set yx = 0 where lsh = 'N5'"});
    // The second fold takes in the edit, the move and the void.
    SalesSummaries::fold(s.dm().accountSetConnection());

    // Left waiting for the statistics' own fold: a restore, a delete, a line moved to another
    // product, a quantity set to zero, a handler taken away, a note with an empty discount and a
    // settlement of every open note from March on.
    s.exec({"update shdzb set yx = 1 where lsh = 'N9'", "delete from shdzb where lsh = 'N7'",
            "update shdcb set spmc = '钳子', xhgg = 'Q' where lsh = 'N1' and xh = 2",
            "update shdcb set sl = 0 where lsh = 'N3'", "update shdzb set jsr = null where lsh = 'N6'"});
    // N13 has null yhje and yjje, so every sum must cope with nulls.
    s.exec(QStringList{"insert into shdzb (lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yf, yx) values "
                       "('N13', 'No-N13', 'AB1商行', '张三', '2011-05-20', 3, null, null, 0, 1)"} +
           lineInserts("N13", {{"钳子", "Q", "1", "3"}}));
    // Raises yjje to djje minus yhje for the valid 2011 notes from March on: N4, N6, N8, N9, N10
    // and N13. N1 to N3 and the 2012 notes stay open.
    s.exec("update shdzb set yjje = coalesce(djje, 0) - coalesce(yhje, 0) where ywrq >= '2011-3-1' and "
           "ywrq < '2012-1-1' and yx = 1 and coalesce(yjje, 0) < coalesce(djje, 0) - coalesce(yhje, 0)");
}

StatisticsConditions period(const QDate &from, const QDate &to) {
    StatisticsConditions c;
    c.from = from;
    c.to = to;
    return c;
}

DataTable read(TestSession &s, const QString &sql) {
    // Reads through BackgroundQuery with 0 as the last argument; on failure the error and SQL are
    // logged, and the outcome's table is returned either way.
    const QueryOutcome o = BackgroundQuery::read(s.dm().accountSetConnection(), sql, 0);
    if (!o.ok())
        qWarning("%s\n%s", qPrintable(o.error), qPrintable(sql));
    return o.table;
}

// Every row as "label|value|value...", an empty value as "-".
QStringList render(const DataTable &t) {
    QStringList rows;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.fieldCount(); ++c) {
            const QVariant &v = t.value(r, c);
            // Checked in order: empty value, date, Money unless the variant holds a string, else
            // plain text; Money prints in plain form, so 2.50 reads 2.5.
            cells << (!v.isValid()                            ? QString("-")
                      : v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                      : v.canConvert<Money>() && v.metaType().id() != QMetaType::QString
                          ? v.value<Money>().toPlainString()
                          : v.toString());
        }
        rows << cells.join('|');
    }
    return rows;
}

QStringList sums(TestSession &s) {
    QStringList all;
    // Each summary table is ordered by its keys and followed by "--", so a row moving between
    // tables changes the result.
    for (const char *query :
         {"select * from rhz order by ywrq", "select * from khyhz order by ny, wldw",
          "select * from jsryhz order by ny, jsr", "select * from spyhz order by ny, spzdid"})
        all << s.rows(query) << "--";
    return all;
}

PartyCondition byName(TextRelation relation, const QString &name) {
    PartyCondition p;
    p.enabled = true;
    p.relation = relation;
    p.name = name;
    return p;
}

PartyCondition byCategory(const QString &code, const QStringList &codes, bool sub) {
    PartyCondition p;
    p.enabled = true;
    p.byCategory = true;
    // The shown path is "(所有)\" plus the code; codes lists the categories taken and sub whether
    // their sub-categories count.
    p.category = CategoryChoice{code, "(所有)\\" + code, codes, sub};
    return p;
}

ColumnSet layoutOf(SalesStatisticKind kind) {
    ColumnSet layout;
    // The kind's default columns, with an empty layout name passed to loadLayout.
    SalesStatisticDefinition::of(kind).defaultColumns(layout);
    layout.loadLayout(QString());
    return layout;
}

bool produce(TestSession &s, SalesStatistic &statistic, const StatisticsConditions &c) {
    QSignalSpy finished(&statistic, &SalesStatistic::finished);
    // false here means refused before anything ran; no finished signal within ten seconds also
    // counts as failure.
    if (!statistic.produce(s.dm(), c, layoutOf(statistic.definition().kind)))
        return false;
    if (!finished.wait(10000))
        return false;
    // Otherwise the first argument of the first finished signal tells whether the run succeeded.
    return finished.first().first().toBool();
}

} // namespace

class TestSalesStatistics : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void periodSplit_data();
    void periodSplit();
    void sumsAndNotesAgree_data();
    void sumsAndNotesAgree();
    void foldLeavesWhatARebuildMakes();
    void averagePrice_data();
    void averagePrice();
    void conditionsNarrowTheNotes_data();
    void conditionsNarrowTheNotes();
    void statisticKeepsItsResult();
    void failuresKeepTheLastGoodOne();
    void indexStatisticsAtMostOnceADay();

private:
    // Filled once in initTestCase and shared by every test, so the tests only read it;
    // failuresKeepTheLastGoodOne makes its own.
    std::unique_ptr<TestSession> m_session;
};

void TestSalesStatistics::initTestCase() {
    m_session = std::make_unique<TestSession>("tst_salesstatistics");
    fill(*m_session);
}

void TestSalesStatistics::cleanupTestCase() {
    m_session.reset();
}

void TestSalesStatistics::cleanup() {
    m_session->dialogs().clear();
    // averagePrice changes the price decimals; they go back to 2 after each test.
    systemSettings().priceDecimals = 2;
}

void TestSalesStatistics::periodSplit_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("split"); // head / months / tail, "-" for none

    const auto row = [](const char *name, QDate from, QDate to, const char *split) {
        QTest::newRow(name) << from << to << QString(split);
    };
    // A period of whole months has neither head nor tail.
    row("whole months", {2011, 3, 1}, {2011, 4, 30}, "- / 2011-03-01..2011-04-30 / -");
    // 15 Feb to 10 May: the rest of February as head, March and April as whole months, 1 to 10 May
    // as tail.
    row("days around whole months", {2011, 2, 15}, {2011, 5, 10},
        "2011-02-15..2011-02-28 / 2011-03-01..2011-04-30 / 2011-05-01..2011-05-10");
    row("within one month", {2011, 3, 5}, {2011, 3, 20}, "2011-03-05..2011-03-20 / - / -");
    // One day short of a whole month falls entirely to the head.
    row("one month but its last day", {2011, 3, 1}, {2011, 3, 30}, "2011-03-01..2011-03-30 / - / -");
    row("across a month end, no whole month", {2011, 3, 15}, {2011, 4, 10}, "2011-03-15..2011-04-10 / - / -");
    row("from a month's first day", {2011, 3, 1}, {2011, 4, 15},
        "- / 2011-03-01..2011-03-31 / 2011-04-01..2011-04-15");
    // 31 January alone is the head; February 2012 counts the 29th as its last day.
    row("to a leap February's end", {2012, 1, 31}, {2012, 2, 29},
        "2012-01-31..2012-01-31 / 2012-02-01..2012-02-29 / -");
    row("one day", {2011, 3, 31}, {2011, 3, 31}, "2011-03-31..2011-03-31 / - / -");
}

void TestSalesStatistics::periodSplit() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, split);

    // head, months and tail are optional ranges, shown as "-" when absent.
    const PeriodSplit s = PeriodSplit::of(from, to);
    const auto text = [](const std::optional<QuickPeriod::Range> &r) {
        return r ? r->first.toString(Qt::ISODate) + ".." + r->last.toString(Qt::ISODate) : QString("-");
    };
    QCOMPARE(text(s.head) + " / " + text(s.months) + " / " + text(s.tail), split);
}

void TestSalesStatistics::sumsAndNotesAgree_data() {
    QTest::addColumn<SalesStatisticKind>("kind");
    QTest::addColumn<StatisticsConditions>("conditions");

    // One period for each split shape, from a single day to every year that has notes.
    const QList<std::pair<const char *, StatisticsConditions>> periods{
        {"one month", period({2011, 3, 1}, {2011, 3, 31})},
        {"days around months", period({2011, 2, 15}, {2011, 5, 10})},
        {"within a month", period({2011, 2, 14}, {2011, 2, 15})},
        {"month and days", period({2011, 4, 1}, {2011, 4, 15})},
        {"one day", period({2011, 3, 31}, {2011, 3, 31})},
        {"all years", period({2010, 1, 1}, {2012, 12, 31})},
    };
    // Every definition against every period, one row per pair.
    for (const SalesStatisticDefinition &d : SalesStatisticDefinition::all())
        for (const auto &[name, c] : periods)
            QTest::newRow(qPrintable(d.settingsName + ": " + name)) << d.kind << c;
}

void TestSalesStatistics::sumsAndNotesAgree() {
    QFETCH(SalesStatisticKind, kind);
    QFETCH(StatisticsConditions, conditions);

    TestSession &s = *m_session;
    // All these plain periods let the statistic read the kept sums.
    QVERIFY(SalesStatement::readsSummaries(kind, conditions));
    // Folds first so the changes fill left are in the sums; 2 is the price decimals.
    SalesSummaries::fold(s.dm().accountSetConnection());
    const DataTable fromSums = read(s, SalesStatement::fromSummaries(kind, conditions, 2));
    const DataTable fromNotes = read(s, SalesStatement::fromNotes(kind, conditions, 2));
    QVERIFY(fromNotes.rowCount() > 0);
    // Compared as rendered text, then as field lists, so values and column layout must both match.
    QCOMPARE(render(fromSums), render(fromNotes));
    QVERIFY(fromSums.fields() == fromNotes.fields());
}

void TestSalesStatistics::foldLeavesWhatARebuildMakes() {
    TestSession &s = *m_session;
    SalesSummaries::fold(s.dm().accountSetConnection());
    // After a fold hzbd holds no rows.
    QCOMPARE(s.value("select count(*) from hzbd"), QString("0"));
    const QStringList folded = sums(s);
    int progressCalls = 0;
    // A rebuild recomputes the sums month by month, reporting after each month.
    SalesSummaries::rebuild(s.dm().accountSetConnection(), [&](int done, int total) {
        ++progressCalls;
        QCOMPARE(total, 14); // January 2011 to February 2012
        // done counts up from 1 with each call.
        QCOMPARE(done, progressCalls);
    });
    QCOMPARE(progressCalls, 14);
    // Rebuilt sums equal the folded ones, table by table.
    QCOMPARE(sums(s), folded);
    // A note's counts gone to zero leave no sum behind: N7 was the only note of 1 April.
    QCOMPARE(s.value("select count(*) from rhz where ywrq = '2011-4-1'"), QString("0"));
}

void TestSalesStatistics::averagePrice_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("average");

    // N11 on 1 Feb 2012: 12.495 / 100 = 0.12495, to two places 0.12.
    QTest::newRow("12.495 / 100 rounded once to 2 places") << 2 << QDate(2012, 2, 1) << "0.12";
    // At four places 0.12495 rounds to 0.1250, shown as 0.125.
    QTest::newRow("12.495 / 100 to 4 places, half away from zero") << 4 << QDate(2012, 2, 1) << "0.125";
    // N6 on 31 March 2011: 12.495 / 5 = 2.499, which is 2.50 shown as 2.5, and 2 with no places.
    QTest::newRow("12.495 / 5 to 2 places") << 2 << QDate(2011, 3, 31) << "2.5";
    QTest::newRow("12.495 / 5 to no places") << 0 << QDate(2011, 3, 31) << "2";
    // N12's 5 and −5 net to zero; N3's quantity was set to zero in fill.
    QTest::newRow("a return nets the sale: empty") << 2 << QDate(2012, 2, 2) << "-";
    QTest::newRow("a quantity of zero: empty") << 2 << QDate(2011, 2, 15) << "-";
}

void TestSalesStatistics::averagePrice() {
    QFETCH(int, decimals);
    QFETCH(QDate, day);
    QFETCH(QString, average);

    TestSession &s = *m_session;
    systemSettings().priceDecimals = decimals;
    SalesStatistic statistic(SalesStatisticKind::DetailByDay);
    QVERIFY(produce(s, statistic, period(day, day)));
    // A single day is read from the kept sums.
    QVERIFY(statistic.current()->fromSummaries);
    QCOMPARE(statistic.current()->rows.rowCount(), 1);
    // Section 2 of label|quantity|average|amount is the average.
    QCOMPARE(render(statistic.current()->rows).value(0).section('|', 2, 2), average);
    // An empty average is absent, not zero.
    QCOMPARE(statistic.current()->value(0, "PJJ").has_value(), average != "-");

    // The notes give the same.
    QCOMPARE(render(read(
                 s, SalesStatement::fromNotes(SalesStatisticKind::DetailByDay, period(day, day), decimals))),
             render(statistic.current()->rows));
}

void TestSalesStatistics::conditionsNarrowTheNotes_data() {
    QTest::addColumn<SalesStatisticKind>("kind");
    QTest::addColumn<StatisticsConditions>("conditions");
    QTest::addColumn<QStringList>("rows");

    using K = SalesStatisticKind;
    const StatisticsConditions year = period({2011, 1, 1}, {2011, 12, 31});
    StatisticsConditions c = year;
    // 不等于 张三 keeps N3 and N6, which have no handler: 甲公司 gets N3 (0, 3.3333) and N9 (9, 9), so 9,
    // 12.3333 and 12.3333 / 9 rounded to 1.37.
    c.handler = byName(TextRelation::NotEqual, "张三");
    QTest::newRow("不等于 keeps the notes without a handler")
        << K::DetailByCustomer << c
        << QStringList{"10%店|5|2.5|12.495", "A_1商行|1|1|1", "abc Ltd|6|2.9|17.4", "甲公司|9|1.37|12.3333"};
    c = year;
    // Only A_1商行 matches, though AB1商行 would if _ were a wildcard; N4 moved to 甲公司, leaving N10 by
    // 李四.
    c.customer = byName(TextRelation::Contains, "a_1");
    QTest::newRow("包含 takes _ literally and ignores case")
        << K::DetailByHandler << c << QStringList{"李四|1|1|1"};
    c = year;
    // abc Ltd's 2011 notes N2 and N8: 螺丝 5 + 2 = 7 for 7.5 + 3 = 10.5; 扳手 only the zero line, so
    // no average.
    c.customer = byName(TextRelation::Equal, "abc Ltd");
    QTest::newRow("等于 finds a name stored in lower case")
        << K::DetailByProduct << c << QStringList{"扳手 |0|-|0", "新品 X1|1|9.9|9.9", "螺丝 M3|7|1.5|10.5"};
    c = year;
    c.product.enabled = true;
    c.product.byCategory = true;
    // P1 holds only 螺丝: January keeps 10 for 15.0001 since N1's second line became 钳子; March is
    // empty because N4 moved to 2 April, where it joins N8: 3 + 2 for 4.5 + 3.
    c.product.category = CategoryChoice{"P1", "(所有)\\五金", {"P1"}, true};
    QTest::newRow("a product category, by month")
        << K::DetailByMonth << c
        << QStringList{"2011年1月|10|1.5|15.0001", "2011年2月|5|1.5|7.5", "2011年4月|5|1.5|7.5",
                       "2011年5月|9|1|9"};
    c = period({2010, 1, 1}, {2012, 12, 31});
    // 张三's 2011 notes are N1, N4, N8 and N13, since N6 lost its handler: 12 + 4 + 2 + 1 = 19 for
    // 22.0001 + 7 + 3 + 3 = 35.0001.
    c.handler = byCategory("S", {"S"}, false);
    QTest::newRow("a handler category reads the notes first, by year")
        << K::DetailByYear << c << QStringList{"2011年|19|1.84|35.0001", "2012年|100|0.12|12.495"};
    c = period({2010, 1, 1}, {2012, 12, 31});
    // Open notes over all years are N1 to N3, N11 and N12: abc Ltd 17.4 + 12.495 = 29.895; 甲公司
    // 22.0001 + 3.3333 + 0 = 25.3334 with N1's freight 5.
    c.settlement = SettlementStatus::Unsettled;
    QTest::newRow("未结清 by customer")
        << K::OverallByCustomer << c
        << QStringList{"abc Ltd|29.895|0|29.895|0|29.895|0", "甲公司|25.3334|0|25.3334|0|25.3334|5"};
    c.settlement = SettlementStatus::Settled;
    // 01 with 0101 covers 甲公司 and abc Ltd; their settled notes are N4 and N8 by 张三 (7 + 3) and N9
    // by 李四 (9).
    c.customer = byCategory("01", {"01", "0101"}, true);
    QTest::newRow("已结清 in a customer category with its sub-categories, by handler")
        << K::OverallByHandler << c << QStringList{"张三|10|0|10|10|0|0", "李四|9|0|9|9|0|0"};
}

void TestSalesStatistics::conditionsNarrowTheNotes() {
    QFETCH(SalesStatisticKind, kind);
    QFETCH(StatisticsConditions, conditions);
    QFETCH(QStringList, rows);

    TestSession &s = *m_session;
    SalesStatistic statistic(kind);
    QVERIFY(produce(s, statistic, conditions));
    // Each case here is read from the notes, not the kept sums.
    QVERIFY(!statistic.current()->fromSummaries);
    QCOMPARE(render(statistic.current()->rows), rows);
    // None of these conditions may raise a message.
    QVERIFY(s.dialogs().messages().isEmpty());
}

void TestSalesStatistics::statisticKeepsItsResult() {
    TestSession &s = *m_session;
    SalesStatistic overall(SalesStatisticKind::OverallByMonth);
    QVERIFY(produce(s, overall, period({2011, 1, 1}, {2011, 12, 31})));
    const SalesStatisticResult &r = *overall.current();
    QVERIFY(r.fromSummaries);
    // words is the readable condition text, stored again in the condition record's ZonTiaoJian
    // field.
    QCOMPARE(r.words, QString("“日期范围”在“2011/1/1至2011/12/31”"));
    QCOMPARE(r.conditionRecord.value(0, "ZonTiaoJian").toString(), r.words);
    QCOMPARE(r.label(0), QString("2011年1月"));
    // The footer is the exact sum of the notes.
    const QStringList database = s.rows(
        "select sum(djje), sum(yhje), sum(bdys), sum(yjje), sum(yjye), sum(yf) from shdzbst where ywrq >= "
        "'2011-1-1' and ywrq < '2012-1-1' and yx = 1");
    QStringList footer;
    for (const FooterSum &f : r.footer)
        footer << f.sum->toPlainString();
    QCOMPARE(footer.join('|'), database.value(0));

    SalesStatistic byDay(SalesStatisticKind::DetailByDay);
    QVERIFY(produce(s, byDay, period({2012, 2, 1}, {2012, 2, 29})));
    QCOMPARE(byDay.current()->label(0), QString("2012-02-01"));
    // February 2012 holds N11 (100 for 12.495) and N12 (net zero), so the quantity sum is 100.
    QCOMPARE(byDay.current()->footerSum("zsl")->toPlainString(), QString("100"));
    QCOMPARE(byDay.current()->footerSum("ZJE")->toPlainString(), QString("12.495"));
    // The average column has no footer sum.
    QVERIFY(!byDay.current()->footerSum("PJJ"));
}

void TestSalesStatistics::failuresKeepTheLastGoodOne() {
    // Its own account set, since this test replaces a procedure and drops a view.
    TestSession s("tst_salesstatistics_failures");
    s.exec("insert into wldwzl (id, dwmc, iskh) values ('W1', '甲公司', 1)");
    s.exec("insert into ygzl (id, ygxm) values ('E1', '张三')");
    s.exec(QStringList{
               "insert into shdzb (lsh, djbh, wldw, jsr, ywrq, djje, yx) values ('N1', 'No-1', '甲公司', "
               "'张三', '2011-01-20', 3, 1)"} +
           lineInserts("N1", {{"螺丝", "M3", "2", "3"}}));
    const StatisticsConditions january = period({2011, 1, 1}, {2011, 1, 31});

    // A fold that fails reads the notes, which give the same rows; the failure is logged.
    s.exec("create or alter procedure hzhb as begin exception e_in_use; end");
    SalesStatistic statistic(SalesStatisticKind::DetailByCustomer);
    QVERIFY(produce(s, statistic, january));
    QVERIFY(!statistic.current()->fromSummaries);
    QCOMPARE(render(statistic.current()->rows), QStringList{"甲公司|2|1.5|3"});
    QVERIFY(s.dialogs().messages().isEmpty());
    QFile log(appPaths().logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log must contain this text after the failed fold.
    QVERIFY(QString::fromUtf8(log.readAll()).contains("201111221000"));
    // The kept pointer is later compared by identity: a refused or failed run must not replace the
    // result.
    const SalesStatisticResult *kept = statistic.current();

    // The query fails: reported as every failed read, the last statistic stays.
    s.exec("drop view shdmxst");
    StatisticsConditions byHandler = january;
    byHandler.handler = byName(TextRelation::Equal, "张三");
    QVERIFY(!produce(s, statistic, byHandler));
    QCOMPARE(s.dialogs().lastMessage().kind, DialogMessage::Kind::Error);
    QVERIFY(s.dialogs().lastMessage().text.startsWith("数据库查询失败！"));
    QVERIFY(statistic.current() == kept);
    // The handler condition of the failed run must not reach the kept result.
    QCOMPARE(statistic.current()->conditions,
             SalesStatement::applicable(statistic.definition().kind, january));

    // Refused by the checks or the permission: nothing runs.
    s.dialogs().clear();
    // A blank handler name is refused by the checks before any query.
    byHandler.handler.name = " ";
    QVERIFY(!statistic.produce(s.dm(), byHandler, layoutOf(SalesStatisticKind::DetailByCustomer)));
    QCOMPARE(s.dialogs().lastMessage().text, QString("选择了按经手人名统计，则经手人姓名不能为空！"));
    const QString granted = currentOperator().permissions;
    // Position 37 of the permissions string is cleared; the original string is put back after the
    // check.
    currentOperator().permissions[37] = u'0';
    QVERIFY(!statistic.produce(s.dm(), january, layoutOf(SalesStatisticKind::DetailByCustomer)));
    QCOMPARE(s.dialogs().lastMessage().text, QString("当前用户没有“销售情况统计”的权限"));
    currentOperator().permissions = granted;
    // Neither refusal started a run or replaced the result.
    QVERIFY(!statistic.isRunning());
    QVERIFY(statistic.current() == kept);
}

void TestSalesStatistics::indexStatisticsAtMostOnceADay() {
    TestSession &s = *m_session;
    FirebirdConnection &connection = s.dm().accountSetConnection();
    const auto selectivity = [&] {
        return s.value("select rdb$statistics from rdb$indices where rdb$index_name = 'IDX_SHDZB_WLDW'")
            .toDouble();
    };
    // Opened on empty tables and filled since: the engine still thinks every note has one customer.
    QCOMPARE(selectivity(), 0.0);

    // Times are passed in, so the test decides when a day has passed.
    const QDateTime morning(QDate(2030, 1, 1), QTime(8, 0));
    QVERIFY(IndexStatistics::recomputeIfDue(connection, morning));
    QVERIFY(selectivity() > 0.0);
    QCOMPARE(IndexStatistics::lastRecomputed(connection), morning);
    // 23:00 the same day, 15 hours on: not due, and the stored time stays.
    QVERIFY(!IndexStatistics::recomputeIfDue(connection, morning.addSecs(15 * 3600)));
    QCOMPARE(IndexStatistics::lastRecomputed(connection), morning);
    // 07:00 the next day, only 23 hours on, is due: a new calendar day is what counts.
    QVERIFY(IndexStatistics::recomputeIfDue(connection, morning.addSecs(23 * 3600)));
    QCOMPARE(IndexStatistics::lastRecomputed(connection), morning.addSecs(23 * 3600));
}

QTEST_GUILESS_MAIN(TestSalesStatistics)
#include "tst_salesstatistics.moc"
