// Paging: rows clause, page count, the buttons' checks and the status line, as one table each.
#include "Paging.h"

#include <QtTest>

// Paging::Move needs a metatype to serve as a QTest data column and to be fetched with QFETCH.
Q_DECLARE_METATYPE(Paging::Move)

class TestPaging : public QObject {
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    void moves_data();
    void moves();
    void goTo_data();
    void goTo();
    void pageSize_data();
    void pageSize();
    void pageSizeHeld_data();
    void pageSizeHeld();
};

namespace {

// Builds a paging from the three numbers each table row supplies, with the page set last.
Paging paging(qint64 records, int size, qint64 page) {
    Paging p;
    p.setPageSize(size);
    p.setRecordCount(records);
    p.setCurrentPage(page);
    return p;
}

} // namespace

void TestPaging::pages_data() {
    QTest::addColumn<qint64>("records");
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<int>("rowsOnPage");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("status");

    // The clause runs from (page−1)·size+1 to page·size. Page 3 at size 50 gives 101 to 150 even
    // though only 120 rows exist.
    QTest::newRow("first of three") << qint64(120) << 50 << qint64(1) << 50 << " rows 1 to 50"
                                    << "共120条. 50条/页.共3页第1页.当前页：50条";
    QTest::newRow("last, partly filled") << qint64(120) << 50 << qint64(3) << 20 << " rows 101 to 150"
                                         << "共120条. 50条/页.共3页第3页.当前页：20条";
    QTest::newRow("exactly full pages") << qint64(100) << 50 << qint64(2) << 50 << " rows 51 to 100"
                                        << "共100条. 50条/页.共2页第2页.当前页：50条";
    QTest::newRow("one more row, one more page") << qint64(101) << 50 << qint64(3) << 1 << " rows 101 to 150"
                                                 << "共101条. 50条/页.共3页第3页.当前页：1条";
    // Zero rows give zero pages, yet the page stays 1. At size 1 the clause is rows 1 to 1.
    QTest::newRow("no rows: 0 pages, page 1") << qint64(0) << 1 << qint64(1) << 0 << " rows 1 to 1"
                                              << "共0条. 1条/页.共0页第1页.当前页：0条";
    // Page 9 of a 3-page list is held at page 3, both in the clause and in the status line.
    QTest::newRow("page beyond the rows held at the last")
        << qint64(120) << 50 << qint64(9) << 20 << " rows 101 to 150"
        << "共120条. 50条/页.共3页第3页.当前页：20条";
    QTest::newRow("page 0 held at 1") << qint64(120) << 50 << qint64(0) << 50 << " rows 1 to 50"
                                      << "共120条. 50条/页.共3页第1页.当前页：50条";
    // A size of 0 is replaced by 50.
    QTest::newRow("bad size gives 50") << qint64(120) << 0 << qint64(1) << 50 << " rows 1 to 50"
                                       << "共120条. 50条/页.共3页第1页.当前页：50条";
    // The counts overflow int. Page 500001 starts at 500000·10000+1 = 5000000001, so both rows and
    // pages need qint64.
    QTest::newRow("64-bit rows") << qint64(5000000005) << 10000 << qint64(500001) << 5
                                 << " rows 5000000001 to 5000010000"
                                 << "共5000000005条. 10000条/页.共500001页第500001页.当前页：5条";
}

void TestPaging::pages() {
    QFETCH(qint64, records);
    QFETCH(int, size);
    QFETCH(qint64, page);
    QFETCH(int, rowsOnPage);
    QFETCH(QString, rows);
    QFETCH(QString, status);

    const Paging p = paging(records, size, page);
    QCOMPARE(p.rowsClause(), rows);
    QCOMPARE(p.statusText(rowsOnPage), status);
    // The same text with each of the five numbers in bold, each in its own place.
    QString html = p.statusHtml(rowsOnPage);
    // The five numbers are the total, the page size, the page count, the current page and the rows
    // on the page. Removing the tags must give back the plain status line exactly.
    QCOMPARE(html.count("<b>"), 5);
    QCOMPARE(html.remove("<b>").remove("</b>"), status);
}

void TestPaging::moves_data() {
    QTest::addColumn<qint64>("records");
    QTest::addColumn<qint64>("page");
    QTest::addColumn<Paging::Move>("move");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QString>("refusal");

    const QString first = "当前已是第一页!";
    const QString last = "当前已是最后一页!";
    // A refused move yields no target plus a refusal text, and value_or(0) maps the missing target
    // to 0.
    QTest::newRow("previous on 1") << qint64(120) << qint64(1) << Paging::Move::Previous << qint64(0)
                                   << first;
    QTest::newRow("first on 1") << qint64(120) << qint64(1) << Paging::Move::First << qint64(0) << first;
    QTest::newRow("next on last") << qint64(120) << qint64(3) << Paging::Move::Next << qint64(0) << last;
    QTest::newRow("last on last") << qint64(120) << qint64(3) << Paging::Move::Last << qint64(0) << last;
    QTest::newRow("next") << qint64(120) << qint64(1) << Paging::Move::Next << qint64(2) << "";
    QTest::newRow("previous") << qint64(120) << qint64(3) << Paging::Move::Previous << qint64(2) << "";
    QTest::newRow("last") << qint64(120) << qint64(1) << Paging::Move::Last << qint64(3) << "";
    QTest::newRow("first") << qint64(120) << qint64(2) << Paging::Move::First << qint64(1) << "";
    // Zero rows give zero pages while the page is 1, so Next is refused with the last-page text.
    QTest::newRow("no rows: next stays on one page")
        << qint64(0) << qint64(1) << Paging::Move::Next << qint64(0) << last;
    QTest::newRow("no rows: last stays on one page")
        << qint64(0) << qint64(1) << Paging::Move::Last << qint64(0) << last;
}

void TestPaging::moves() {
    QFETCH(qint64, records);
    QFETCH(qint64, page);
    QFETCH(Paging::Move, move);
    QFETCH(qint64, target);
    QFETCH(QString, refusal);

    QString message;
    const std::optional<qint64> moved = paging(records, 50, page).target(move, &message);
    QCOMPARE(moved.value_or(0), target);
    QCOMPARE(message, refusal);
}

void TestPaging::goTo_data() {
    QTest::addColumn<qint64>("records");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("single");
    QTest::addColumn<qint64>("target");

    // Both 0 rows and 50 rows at size 50 count as a single page, and in that case the input is not
    // checked.
    QTest::newRow("no rows is one page") << qint64(0) << "" << true << qint64(0);
    QTest::newRow("one page") << qint64(50) << "" << true << qint64(0);
    // The input is trimmed, so " 3 " reads as page 3.
    QTest::newRow("a page") << qint64(120) << " 3 " << false << qint64(3);
    // 120 rows at size 50 make 3 pages, so 4 is out of range.
    QTest::newRow("beyond") << qint64(120) << "4" << false << qint64(0);
    QTest::newRow("zero") << qint64(120) << "0" << false << qint64(0);
    QTest::newRow("no number") << qint64(120) << "二" << false << qint64(0);
}

void TestPaging::goTo() {
    QFETCH(qint64, records);
    QFETCH(QString, input);
    QFETCH(bool, single);
    QFETCH(qint64, target);

    const Paging p = paging(records, 50, 1);
    QCOMPARE(p.hasSinglePage(), single);
    if (single)
        return;
    QString refusal;
    QCOMPARE(p.pageFromInput(input, &refusal).value_or(0), target);
    // Every refused input gets the same text, and an accepted one leaves the refusal empty.
    QCOMPARE(refusal, target ? QString() : QString("输入的值应该为1到总页数之间!"));
}

void TestPaging::pageSize_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("size");

    QTest::newRow("a size") << "300" << 300;
    QTest::newRow("blanks") << " 1 " << 1;
    QTest::newRow("zero") << "0" << 0;
    // Only whole numbers above 0 are accepted, and the value must also fit in an int: 99999999999
    // exceeds 2147483647.
    QTest::newRow("negative") << "-5" << 0;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("beyond int") << "99999999999" << 0;
}

void TestPaging::pageSize() {
    QFETCH(QString, input);
    QFETCH(int, size);

    QString refusal;
    QCOMPARE(Paging::pageSizeFromInput(input, &refusal).value_or(0), size);
    QCOMPARE(refusal, size ? QString() : QString("输入的值应该为大于0的整数!"));
}

// A size from a settings file is taken only within reason.
void TestPaging::pageSizeHeld_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("size");
    QTest::newRow("a size") << 300 << 300;
    QTest::newRow("the largest") << 10000 << 10000;
    // A stored size is capped at 10000, and zero or a negative value falls back to 50.
    QTest::newRow("beyond") << 10001 << 10000;
    QTest::newRow("int's largest") << 2147483647 << 10000;
    QTest::newRow("zero") << 0 << 50;
    QTest::newRow("negative") << -2147483647 << 50;
}

void TestPaging::pageSizeHeld() {
    QFETCH(int, stored);
    QFETCH(int, size);
    Paging p;
    p.setPageSize(stored);
    QCOMPARE(p.pageSize(), size);
    p.setRecordCount(25000);
    // The page count is the count divided by the size, rounded up. For example, 25000 rows at size
    // 300 give 84 pages, since 83·300 = 24900.
    QCOMPARE(p.pageCount(), (25000 + size - 1) / size);
}

QTEST_GUILESS_MAIN(TestPaging)
#include "tst_paging.moc"
