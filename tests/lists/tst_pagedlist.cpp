// The paged list on a real account set: the key-only sort joined back by the key, pages that
// never repeat or skip a row whatever the sort, the count on demand, and a failed read that
// leaves the page as it was.
#include "DataModule.h"
#include "DefaultColumnSets.h"
#include "PagedList.h"
#include "ScriptedDialogService.h"
#include "SearchCondition.h"
#include "TestSession.h"

#include <QtTest>

namespace {

// 23 products: names in tied groups, units in fewer groups still, one category of 5.
void addProducts(TestSession &s) {
    // Two categories are added: A at level 1 and its child A1 at level 2.
    QStringList sqls{"insert into spfl (lbbh, lbmc, cc) values ('A', '五金', 1)",
                     "insert into spfl (lbbh, lbmc, flbh, cc) values ('A1', '螺丝', 'A', 2)"};
    for (int i = 1; i <= 23; ++i)
        sqls << QString("insert into spzl (id, spmc, xhgg, dw, dj, lbbh) values ('%1', '品%2', 'X%1', '%3', "
                        "%4, %5)")
                    .arg(i, 2, 10, QChar('0'))
                    .arg(i % 4)
                    .arg(i % 2 ? "个" : "箱")
                    .arg(i % 3)
                    .arg(i <= 3   ? "'A'"
                         : i <= 5 ? "'A1'"
                                  : "null");
    s.exec(sqls);
}

// Collects the ID of each page row in page order, for comparison with a direct query.
QStringList ids(const DataTable &page) {
    QStringList keys;
    for (int r = 0; r < page.rowCount(); ++r)
        keys << page.value(r, "ID").toString();
    return keys;
}

} // namespace

class TestPagedList : public QObject {
    Q_OBJECT

private slots:
    void pageSqlSortsKeysOnly();
    void pagesNeverRepeatOrSkip_data();
    void pagesNeverRepeatOrSkip();
    void conditionAndCount();
    void shrunkCountShowsTheLastPage();
    void failedReadKeepsThePage();
    void mergeHelpers();
};

void TestPagedList::pageSqlSortsKeysOnly() {
    // The list reads table spzl and uses id as its key column.
    PagedList list("spzl", "id");
    defaultProductColumns(list.columns());
    list.setCondition("(lbbh = 'A')");
    // The count uses the condition alone, with no sort or rows clause.
    QCOMPARE(list.countSql(), QString("select count(*) as jls from spzl where (lbbh = 'A')"));
    // The inner select reads only the key and the sort column, then sorts and cuts a page with the
    // default size of 50. The join then fetches the full columns by key. The outer order by
    // repeats the sort, because a join does not keep the inner order. The key is appended in the
    // sort's direction, so rows tied on SPMC are ordered by id.
    QCOMPARE(
        list.pageSql(list.pagingAt(1)),
        QString("select z.SPMC,z.XHGG,z.DW,z.DJ,z.BZ,z.LBBH,z.JM,z.ID from spzl z join (select id,SPMC from "
                "spzl where (lbbh = 'A') order by SPMC DESC,id DESC rows 1 to 50) p on p.id = z.id order by "
                "p.SPMC DESC,p.id DESC"));
    // A text declared longer than 100 characters sorts by its first 100, once its size is known.
    TestSession s("tst_pagedlist");
    list.columns().sortField = "BZ";
    list.setCondition({});
    // A load has to happen before pageSql shows the substring cast, because the comment above ties
    // the cut to the column's size being known.
    QVERIFY(list.load(s.dm(), list.pagingAt(1), PagedList::Count::Recount));
    QVERIFY(
        list.pageSql(list.pagingAt(1))
            .contains(
                "select id,cast(substring(BZ from 1 for 100) as varchar(100)) as BZ from spzl order by "
                "cast(substring(BZ from 1 for 100) as varchar(100)) DESC,id DESC rows 1 to 50) p on p.id = "
                "z.id order by p.BZ DESC,p.id DESC"));
    // ... unless the list has an index that gives its order whole.
    list.setIndexedTextSorts({"bz"});
    QVERIFY(list.pageSql(list.pagingAt(1))
                .contains("(select id,BZ from spzl order by BZ DESC,id DESC rows 1 to 50)"));
    list.setIndexedTextSorts({});
    list.columns().sortField = "SPMC";

    // A sort that names the key ends with it, without a second copy.
    list.columns().sortType = SortType::MultiColumn;
    // ID sits in the middle, and the SQL stops right after it, dropping DJ desc. The key is
    // unique, so nothing after it could change the order.
    list.columns().sortFields = QStringList{"DW", "ID", "DJ"};
    list.columns().sortDirections = QStringList{"asc", "asc", "desc"};
    list.setCondition({});
    QCOMPARE(
        list.pageSql(list.pagingAt(1)),
        QString(
            "select z.SPMC,z.XHGG,z.DW,z.DJ,z.BZ,z.LBBH,z.JM,z.ID from spzl z join (select id,DW from spzl "
            "order by DW asc,ID asc rows 1 to 50) p on p.id = z.id order by p.DW asc,p.ID asc"));
}

void TestPagedList::pagesNeverRepeatOrSkip_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("directions");
    QTest::addColumn<int>("pageSize");

    QTest::newRow("default: name descending") << QStringList{"SPMC"} << QStringList{"DESC"} << 4;
    QTest::newRow("unit ascending, two values") << QStringList{"DW"} << QStringList{"asc"} << 5;
    QTest::newRow("price then unit") << QStringList{"DJ", "DW"} << QStringList{"desc", "asc"} << 3;
    QTest::newRow("by the key") << QStringList{"ID"} << QStringList{"asc"} << 7;
    QTest::newRow("empty categories first") << QStringList{"LBBH"} << QStringList{"asc"} << 2;
    QTest::newRow("a long text") << QStringList{"BZ"} << QStringList{"desc"} << 4;
}

void TestPagedList::pagesNeverRepeatOrSkip() {
    QFETCH(QStringList, fields);
    QFETCH(QStringList, directions);
    QFETCH(int, pageSize);

    TestSession s("tst_pagedlist");
    addProducts(s);
    PagedList list("spzl", "id");
    defaultProductColumns(list.columns());
    ColumnSet &cols = list.columns();
    // Both the single and the list sort settings are filled, so whichever sort type is chosen
    // finds its values.
    cols.sortType = fields.size() > 1 ? SortType::MultiColumn : SortType::SingleColumn;
    cols.sortField = fields.first();
    cols.sortDirection = directions.first();
    cols.sortFields = fields;
    cols.sortDirections = directions;
    list.paging().setPageSize(pageSize);

    // Recount loads page 1 and counts the rows. Later pages use Keep and reuse that count.
    QVERIFY(list.load(s.dm(), list.pagingAt(1), PagedList::Count::Recount));
    QCOMPARE(list.paging().recordCount(), 23);
    QStringList seen = ids(list.page());
    // For example, size 4 gives ceil(23/4) = 6 pages, and the last one holds 3 rows.
    for (qint64 page = 2; page <= list.paging().pageCount(); ++page) {
        QVERIFY(list.load(s.dm(), list.pagingAt(page), PagedList::Count::Keep));
        QCOMPARE(list.paging().currentPage(), page);
        seen << ids(list.page());
    }
    // Every row once, in the order the whole sort gives.
    QStringList terms;
    // This builds the same sort for a direct query. When ID is not named, id is appended in the
    // last term's direction, which is the rule pageSql follows above.
    for (int i = 0; i < fields.size(); ++i)
        terms << fields[i] + ' ' + directions[i];
    if (!fields.contains("ID"))
        terms << "id " + directions.last();
    const QStringList expected = s.rows("select id from spzl order by " + terms.join(','));
    QCOMPARE(seen, expected);
}

void TestPagedList::conditionAndCount() {
    TestSession s("tst_pagedlist");
    addProducts(s);
    PagedList list("spzl", "id");
    defaultProductColumns(list.columns());
    list.paging().setPageSize(2);
    // Categories A and A1 hold 3 + 2 = 5 products, so size 2 gives pages of 2, 2 and 1.
    list.setCondition(SearchCondition::inList("lbbh", {"A", "A1"}));
    QVERIFY(list.load(s.dm(), list.pagingAt(1), PagedList::Count::Recount));
    QCOMPARE(list.paging().recordCount(), 5);
    QCOMPARE(list.paging().pageCount(), 3);
    QCOMPARE(list.page().rowCount(), 2);
    // The price column shows the unit-price decimals.
    QCOMPARE(list.page().displayFormat(list.page().indexOf("DJ")), QString("0.00"));

    // A page turn does not count again: a row added meanwhile shows only after a recount.
    s.exec("insert into spzl (id, spmc, lbbh) values ('99', '新', 'A')");
    QVERIFY(list.load(s.dm(), list.pagingAt(3), PagedList::Count::Keep));
    QCOMPARE(list.paging().recordCount(), 5);
    // paging() passes the current position, page 3, rather than a fresh pagingAt.
    QVERIFY(list.load(s.dm(), list.paging(), PagedList::Count::Recount));
    QCOMPARE(list.paging().recordCount(), 6);

    list.setCondition(SearchCondition::inList("lbbh", {"none"}));
    QVERIFY(list.load(s.dm(), list.pagingAt(1), PagedList::Count::Recount));
    // Zero rows give zero pages, yet the current page still reads as 1.
    QCOMPARE(list.paging().statusText(list.page().rowCount()),
             QString("共0条. 2条/页.共0页第1页.当前页：0条"));
}

void TestPagedList::shrunkCountShowsTheLastPage() {
    TestSession s("tst_pagedlist");
    addProducts(s);
    PagedList list("spzl", "id");
    defaultProductColumns(list.columns());
    list.paging().setPageSize(5);
    // With size 5, the 23 rows fill 5 pages, and the fifth holds 3.
    QVERIFY(list.load(s.dm(), list.pagingAt(1), PagedList::Count::Recount));
    QVERIFY(list.load(s.dm(), list.pagingAt(5), PagedList::Count::Keep));
    QCOMPARE(list.page().rowCount(), 3);
    // The delete leaves ids 01–12, which is 3 pages of 5. The recount from page 5 lands on page 3,
    // which holds 11 and 12.
    s.exec("delete from spzl where id > '12'");
    QVERIFY(list.load(s.dm(), list.paging(), PagedList::Count::Recount));
    QCOMPARE(list.paging().currentPage(), 3);
    QCOMPARE(list.page().rowCount(), 2);
}

void TestPagedList::failedReadKeepsThePage() {
    TestSession s("tst_pagedlist");
    addProducts(s);
    PagedList list("spzl", "id");
    defaultProductColumns(list.columns());
    QVERIFY(list.load(s.dm(), list.pagingAt(1), PagedList::Count::Recount));
    // Copies are taken before the failing load, to show that it leaves both the page and the
    // paging untouched.
    const DataTable before = list.page();
    const Paging paging = list.paging();
    list.setCondition("(no_such_column = 1)");
    // The unknown column makes the query fail. load returns false and reports through the dialog
    // service instead of throwing.
    QVERIFY(!list.load(s.dm(), list.pagingAt(1), PagedList::Count::Recount));
    QVERIFY(s.dialogs().takeMessages().value(0).text.startsWith("数据库查询失败！"));
    QVERIFY(list.page() == before);
    QVERIFY(list.paging() == paging);
}

void TestPagedList::mergeHelpers() {
    TestSession s("tst_pagedlist");
    addProducts(s);
    PagedList list("spzl", "id");
    defaultProductColumns(list.columns());
    QVERIFY(list.load(s.dm(), list.pagingAt(1), PagedList::Count::Recount));
    // All 23 rows fit on page 1 at size 50, so '07' is on it. rowOfKey returns its row index, or
    // -1 when the key is absent.
    QCOMPARE(list.rowOfKey("07"), ids(list.page()).indexOf("07"));
    QCOMPARE(list.rowOfKey("none"), -1);
    // The lowercase id and spmc still land in the page's ID and SPMC fields. extra has no page
    // field and is dropped. DW is missing from this table and comes back null.
    DataTable other({{"id", FieldKind::Text}, {"spmc", FieldKind::Text}, {"extra", FieldKind::Text}});
    other.appendRow({"x1", "新品", "ignored"});
    const QVariantList row = list.rowFrom(other, 0);
    QCOMPARE(row.size(), list.page().fieldCount());
    QCOMPARE(row.value(list.page().indexOf("SPMC")).toString(), QString("新品"));
    QCOMPARE(row.value(list.page().indexOf("ID")).toString(), QString("x1"));
    QVERIFY(row.value(list.page().indexOf("DW")).isNull());
}

QTEST_GUILESS_MAIN(TestPagedList)
#include "tst_pagedlist.moc"
