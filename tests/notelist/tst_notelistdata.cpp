// The delivery-note list without windows, on a real account set: the SQL from filter state +
// search + sort as one table (each row also run, counting exactly the notes it means), the lines'
// order, the date tree's years, quick periods on a fixed clock, batch settlement (numbers split
// at any white space, IN lists of at most 1,000, empty amounts as 0 as the view's 已结清 rule),
// the list's commands, the merging of published changes as command x own/other window x search
// mode, and the count off the UI thread.
#include "BackgroundCount.h"
#include "BatchSettlement.h"
#include "Clock.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "DefaultColumnSets.h"
#include "FixedClock.h"
#include "GlobalInfo.h"
#include "NoteFixture.h"
#include "NoteListCommands.h"
#include "NoteListFilter.h"
#include "NoteQueries.h"
#include "NoteYears.h"
#include "Operator.h"
#include "PageMerge.h"
#include "PagedList.h"
#include "Permissions.h"
#include "QuickPeriod.h"
#include "ScriptedDialogService.h"
#include "SearchCondition.h"

#include <QSignalSpy>
#include <QtTest>

// QTest::addColumn and QFETCH need these types registered with the meta-type system; Change gets
// the same treatment further down, after it is declared.
Q_DECLARE_METATYPE(NoteListFilter)
Q_DECLARE_METATYPE(SearchInput)
Q_DECLARE_METATYPE(PageMerge::Action)

namespace {

// Eight notes in every state the filters tell apart (amounts 100 unless said):
//   N1 甲公司 张三 2011-03-05 valid, open, unpaid       N5 甲公司 李四 2011-12-31 valid, open, yjje null
//   N2 乙公司 张三 2011-03-31 valid, audited, paid      N6 乙公司 张三 2012-01-01 valid, discount 100
//   N3 O'Brien 李四 2011-04-01 valid, audited, unpaid   N7 丙公司 张三 2011-03-15 voided, paid
//   N4 丙公司 李四 2010-12-31 voided, unpaid            N8 甲公司 张三 2011-06-10 valid, audited, 300
void addNotes(TestSession &s) {
    addNoteMasterData(s);
    // The closing update gives N8 fixed lrsj, shr and shsj values, which the searches for a second
    // and for a time stamp shown as text each find exactly once.
    s.exec({insertNote({"N1", "No-1", "甲公司", "张三", "2011-03-05"}),
            insertNote({"N2", "No-2", "乙公司", "张三", "2011-03-31", "100", "0", "100", 1, 1}),
            insertNote({"N3", "No-3", "O'Brien Ltd", "李四", "2011-04-01", "100", "0", "0", 1, 1}),
            insertNote({"N4", "No-4", "丙公司", "李四", "2010-12-31", "100", "0", "0", 0, 0}),
            insertNote({"N5", "No-5", "甲公司", "李四", "2011-12-31", "100", "0", "null"}),
            insertNote({"N6", "No-6", "乙公司", "张三", "2012-01-01", "100", "100", "0"}),
            insertNote({"N7", "No-7", "丙公司", "张三", "2011-03-15", "100", "0", "100", 0, 0}),
            insertNote({"N8", "No-8", "甲公司", "张三", "2011-06-10", "300", "0", "0", 1, 1}),
            "update shdzb set lrsj = '2011-06-10 12:30:45', shr = '默认员工', shsj = '2011-06-11 09:15:00' "
            "where lsh = 'N8'"});
}

// Returns the LSH of each row in page order, so one comparison checks both which notes are shown
// and their order.
QStringList keys(const DataTable &page) {
    QStringList shown;
    for (int r = 0; r < page.rowCount(); ++r)
        shown << page.value(r, "LSH").toString();
    return shown;
}

// The first row of a command's first packet, by field.
QVariant carried(const Command &cmd, const QString &field) {
    DataTable t;
    // lowBound() picks the packet with the lowest key. A packet that fails to load or holds no
    // rows gives an invalid QVariant, and toInt() on that yields 0.
    if (!DataPacket::load(cmd.packets.value(cmd.packets.lowBound()), t) || t.rowCount() == 0)
        return {};
    return t.value(0, field);
}

// The count of changes of a note, as a list's page shows it.
qint64 version(TestSession &s, const QString &lsh) {
    // Read again before each command call, because the call is checked against the stored value
    // and an earlier command may have changed it.
    return s.value("select xgcs from shdzb where lsh = " + sqlQuote(lsh)).toLongLong();
}

Command takeCommand(TestSession &s) {
    Command cmd;
    // first() fails on an empty queue and leaves cmd default-constructed. Only a command actually
    // read is removed, so nothing is lost when the queue is empty.
    if (s.dm().commandQueue().first(cmd))
        s.dm().commandQueue().removeFirst();
    return cmd;
}

void dropCommands(TestSession &s) {
    // Clears everything published so far, so the next takeCommand reads the command of the next
    // call.
    while (s.dm().commandQueue().count() > 0)
        s.dm().commandQueue().removeFirst();
}

} // namespace

// Each _data slot feeds the slot of the same name row by row. Every slot that touches the account
// set opens its own TestSession, so no state carries between slots.
class TestNoteListData : public QObject {
    Q_OBJECT

private slots:
    void sqlBuilder_data();
    void sqlBuilder();
    void linesInTheirOrder();
    void years();
    void quickPeriods_data();
    void quickPeriods();
    void splitNumbers_data();
    void splitNumbers();
    void settlementStatements();
    void settlementOnTheAccountSet();
    void settlementRefusedWithoutPermission();
    void listCommands();
    void staleListRefused_data();
    void staleListRefused();
    void amountsFromInput_data();
    void amountsFromInput();
    void merging_data();
    void merging();
    void countOffTheUiThread();
};

// Filter, search and sort -------------------------------------------------------------------------

void TestNoteListData::sqlBuilder_data() {
    QTest::addColumn<NoteListFilter>("filter");
    QTest::addColumn<SearchInput>("search");
    QTest::addColumn<QStringList>("sort"); // field, direction, field, direction ...
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("inner"); // the key query the page is joined back from
    QTest::addColumn<int>("count");

    const SearchInput none;
    const QStringList byLsh{"LSH", "DESC"};
    const NoteListFilter opening; // valid notes only
    // For filter rows the expected key query is the condition wrapped the same way: keys of
    // shdzbst sorted by LSH DESC, first page of 50.
    const auto row = [&](const char *name, const NoteListFilter &f, const QString &condition, int count) {
        QTest::newRow(name) << f << none << byLsh << condition
                            << "select lsh from shdzbst where " + condition +
                                   " order by LSH DESC rows 1 to 50"
                            << count;
    };
    // The valid notes are N1, N2, N3, N5, N6 and N8, so the default filter counts 6; N4 and N7 are
    // left out.
    row("opening: valid notes", opening, "(yx = 1)", 6);

    NoteListFilter f = opening;
    f.auditFilter = true;
    // With the audit filter on and audited shown, the count is N2, N3 and N8; turning showAudited
    // off flips the 1 to 0 and gives N1, N5 and N6.
    row("audited", f, "(ysh = 1) and (yx = 1)", 3);
    f.showAudited = false;
    row("not audited", f, "(ysh = 0) and (yx = 1)", 3);

    f = opening;
    f.showVoided = true;
    // showVoided replaces yx = 1 with yx = 0 rather than adding to it, so only N4 and N7 remain.
    // With validityFilter also off, the condition is empty and no where clause is written at all.
    row("voided", f, "(yx = 0)", 2);
    f.validityFilter = false;
    QTest::newRow("no filter at all") << f << none << byLsh << ""
                                      << "select lsh from shdzbst order by LSH DESC rows 1 to 50" << 8;

    f = opening;
    f.settlementFilter = true;
    f.showSettled = false;
    // The unsettled valid notes are N1, N3, N8 and N5, whose empty received amount counts as 0.
    // The settled ones are N2, paid in full, and N6, whose discount of 100 equals its amount.
    row("unsettled: empty received counts as 0", f, "(yjq = 0) and (yx = 1)", 4);
    f.showSettled = true;
    row("settled: a discount of the whole amount settles", f, "(yjq = 1) and (yx = 1)", 2);

    f = opening;
    // The condition puts the state parts first, then customer, handler and date, each in
    // parentheses and joined by and.
    f.customer = {true, false, "甲公司", {}, {}, {}, true};
    row("customer by name", f, "(yx = 1) and (wldw = '甲公司')", 3);
    f.customer = {true, false, "O'Brien Ltd", {}, {}, {}, true};
    // A quote in the name is doubled inside the SQL literal.
    row("customer with a quote", f, "(yx = 1) and (wldw = 'O''Brien Ltd')", 1);
    f.customer = {true, true, {}, "01", "(所有)\\华东", {"01", "0101"}, true};
    // With sub-categories, the codes listed in the struct form an IN list. With
    // includeSubcategories off, only the category's own code is compared with =, which narrows 5
    // notes to 3.
    row("customer category with sub-categories", f, "(yx = 1) and (wldwlbbh in ('01','0101'))", 5);
    f.customer.includeSubcategories = false;
    row("customer category alone", f, "(yx = 1) and (wldwlbbh = '01')", 3);

    f = opening;
    f.handler = {true, true, {}, "S", "(所有)\\销售部", {"S"}, true};
    // A handler category builds the same IN list, even with a single code.
    row("handler category", f, "(yx = 1) and (jsrlbbh in ('S'))", 4);
    f.handler = {true, false, "李四", {}, {}, {}, true};
    f.customer = {true, false, "甲公司", {}, {}, {}, true};
    row("customer and handler", f, "(yx = 1) and (wldw = '甲公司') and (jsr = '李四')", 1);

    f = opening;
    f.year = 2011;
    // A year node becomes a half-open range up to the first day of the next year, written without
    // zero padding. For 2011 it covers N1, N2, N3, N5 and N8.
    row("year node as a range", f, "(yx = 1) and (ywrq >= '2011-1-1' and ywrq < '2012-1-1')", 5);
    f.month = 3;
    row("month node", f, "(yx = 1) and (ywrq >= '2011-3-1' and ywrq < '2011-4-1')", 2);
    f.month = 12;
    // For month 12 the upper bound rolls to 1 January of the next year; N5 is the only valid note
    // inside that range.
    row("december ends with the year", f, "(yx = 1) and (ywrq >= '2011-12-1' and ywrq < '2012-1-1')", 1);
    f.auditFilter = true;
    f.settlementFilter = true;
    f.showSettled = false;
    f.customer = {true, false, "甲公司", {}, {}, {}, true};
    f.handler = {true, false, "李四", {}, {}, {}, true};
    // N5 is the only valid note of that customer and handler in December 2011, but it is not
    // audited, so the count is 0 while the order of the parts is still checked.
    row("every filter in its order", f,
        "(ysh = 1) and (yjq = 0) and (yx = 1) and (wldw = '甲公司') and (jsr = '李四') and "
        "(ywrq >= '2011-12-1' and ywrq < '2012-1-1')",
        0);

    // A search replaces the filter (voided notes included) and its node replaces the date.
    f = opening;
    // f still carries year 2011, yet a search ignores the whole filter. Voided notes and other
    // years can therefore match.
    f.year = 2011;
    const auto search = [&](const char *name, const SearchInput &input, const QString &condition, int count) {
        QTest::newRow(name) << f << input << byLsh << condition
                            << "select lsh from shdzbst where " + condition +
                                   " order by LSH DESC rows 1 to 50"
                            << count;
    };
    // The search writes the field as given and doubles the quote in the value.
    search("search O'Brien", {ColumnType::Text, "WLDW", "包含", "O'Brien", {}},
           "(WLDW containing 'O''Brien')", 1);
    // The lower-case text is kept as typed and still finds N3, so the engine's containing match
    // ignores case.
    search("search ignores case", {ColumnType::Text, "WLDW", "包含", "o'brien", {}},
           "(WLDW containing 'o''brien')", 1);
    // Not containing also admits rows whose field is null. The five matches are N2, N3, N4, N6 and
    // N7, voided ones included.
    search("search not containing", {ColumnType::Text, "WLDW", "不包含", "甲", {}},
           "(WLDW is null or WLDW not containing '甲')", 5);
    // =假 on a Boolean column compares with 0 and also admits null. N1, N3, N4, N5 and N8 match;
    // N2, N6 and N7 do not.
    search("search yes/no as 1/0", {ColumnType::Boolean, "YJQ", "=假", {}, {}}, "(YJQ is null or YJQ = 0)",
           5);
    // The value is trimmed and written as a bare number; only N8 at 300 exceeds 150.
    search("search a number", {ColumnType::Decimal, "DJJE", ">", " 150 ", {}}, "(DJJE > 150)", 1);
    // A date search drops the time of day and spans from that day up to the next, which finds N2.
    search("search a day", {ColumnType::Date, "YWRQ", "=", {}, QDateTime(QDate(2011, 3, 31), QTime(8, 0))},
           "(YWRQ >= '2011-03-31' and YWRQ < '2011-04-01')", 1);
    // A date-time search spans one second, from the given second up to the next.
    search("search a second",
           {ColumnType::DateTime, "LRSJ", "=", {}, QDateTime(QDate(2011, 6, 10), QTime(12, 30, 45))},
           "(LRSJ >= '2011-06-10 12:30:45' and LRSJ < '2011-06-10 12:30:46')", 1);
    // A text field may be an SQL expression; it is copied into the condition unchanged.
    search("search a time stamp shown as text",
           {ColumnType::Text,
            "substring(cast(shsj as varchar(24)) from 1 for 19)",
            "包含",
            "2011-06-11 09:15",
            {}},
           "(substring(cast(shsj as varchar(24)) from 1 for 19) containing '2011-06-11 09:15')", 1);

    // Sorting reads the sort keys only, ending with the key.
    QTest::newRow("title click on an amount")
        << opening << none << QStringList{"DJJE", "asc"} << "(yx = 1)"
        << "select lsh,DJJE from shdzbst where (yx = 1) order by DJJE asc,lsh asc rows 1 to 50" << 6;
    // The key query selects the key plus each sort field and ends the order by with lsh. That key
    // takes the direction of the last sort column: asc after DJJE asc, desc after YWRQ desc.
    QTest::newRow("several columns") << opening << none << QStringList{"WLDW", "asc", "YWRQ", "desc"}
                                     << "(yx = 1)"
                                     << "select lsh,WLDW,YWRQ from shdzbst where (yx = 1) order by WLDW "
                                        "asc,YWRQ desc,lsh desc rows 1 to 50"
                                     << 6;
    // A view column sorts like any other; the count stays 6 because only the order changed.
    QTest::newRow("a view column")
        << opening << none << QStringList{"YJYE", "desc"} << "(yx = 1)"
        << "select lsh,YJYE from shdzbst where (yx = 1) order by YJYE desc,lsh desc "
           "rows 1 to 50"
        << 6;
}

void TestNoteListData::sqlBuilder() {
    QFETCH(NoteListFilter, filter);
    QFETCH(SearchInput, search);
    QFETCH(QStringList, sort);
    QFETCH(QString, condition);
    QFETCH(QString, inner);
    QFETCH(int, count);

    // An empty search field means no search, so the filter's condition is used. Otherwise the
    // search condition replaces the filter entirely.
    const QString built = search.field.isEmpty() ? filter.condition() : SearchCondition::build(search).sql();
    QCOMPARE(built, condition);

    PagedList list(NoteQueries::View, NoteQueries::Key);
    defaultNoteColumns(list.columns());
    ColumnSet &cols = list.columns();
    // Two entries make a single-column sort; any other even count is read as field/direction pairs
    // for a multi-column sort.
    if (sort.size() == 2) {
        cols.sortType = SortType::SingleColumn;
        cols.sortField = sort[0];
        cols.sortDirection = sort[1];
    } else {
        cols.sortType = SortType::MultiColumn;
        cols.sortFields.clear();
        cols.sortDirections.clear();
        // The comma operator keeps both appends in the loop body, so the field and direction lists
        // stay the same length.
        for (int i = 0; i < sort.size(); i += 2)
            cols.sortFields << sort[i], cols.sortDirections << sort[i + 1];
    }
    list.setCondition(built);
    // The page SQL wraps the key query. The check looks for the key query inside it and prints the
    // whole SQL on failure.
    QVERIFY2(list.pageSql(list.pagingAt(1)).contains(inner), qPrintable(list.pageSql(list.pagingAt(1))));

    // The engine takes it and finds exactly the notes meant.
    TestSession s("tst_notelistdata");
    addNotes(s);
    // Recount makes the load count the matches as well, so both recordCount and the page's row
    // count can be compared. Every count here fits on one page of 50.
    QVERIFY(list.load(s.dm(), list.pagingAt(1), PagedList::Count::Recount));
    QCOMPARE(list.paging().recordCount(), qint64(count));
    QCOMPARE(list.page().rowCount(), count);
    // A failing statement would surface as a dialog message, so none may appear.
    QVERIFY(s.dialogs().messages().isEmpty());
}

void TestNoteListData::linesInTheirOrder() {
    TestSession s("tst_notelistdata");
    addNoteMasterData(s);
    // Lines go in numbered 3, 1, 2, so the result order can only come from order by xh. N2's line
    // checks that other notes are excluded.
    s.exec({insertNote({"N1", "No-1", "甲公司", "张三", "2011-03-05"}), insertLine("N1", 3, "丙", "1", "1"),
            insertLine("N1", 1, "甲", "2", "2"), insertLine("N1", 2, "乙", "3", "3"),
            insertNote({"N2", "No-2", "甲公司", "张三", "2011-03-05"}), insertLine("N2", 1, "丁", "4", "4")});
    ColumnSet lines;
    defaultNoteLineColumns(lines);
    // The key's quote is doubled: N'1 becomes 'N''1'.
    QCOMPARE(NoteQueries::linesSql(lines, "N'1"),
             QString("select lsh,XH,SPMC,XHGG,DW,DJ,SL,JE,BZ from shdcb where lsh = 'N''1' order by xh"));
    // The select list is swapped for spmc alone, so each row is just the name, and rows come back
    // 甲, 乙, 丙 by xh.
    QCOMPARE(s.rows(NoteQueries::linesSql(lines, "N1")
                        .replace("select lsh,XH,SPMC,XHGG,DW,DJ,SL,JE,BZ", "select spmc")),
             QStringList({"甲", "乙", "丙"}));
}

void TestNoteListData::years() {
    TestSession s("tst_notelistdata");
    const QDate today(2011, 11, 7);
    const auto build = [&] {
        VariantArray results;
        // The bounds queries run as one read. Result 0 loads as the newest note and result 1 as
        // the oldest, and build combines them with today.
        if (!s.dm().readText(VariantArray::fromStrings(NoteYears::boundsQueries()), results,
                             Permissions::NoneNeeded))
            qFatal("bounds not read");
        DataTable newest, oldest;
        DataPacket::load(results.value(0), newest);
        DataPacket::load(results.value(1), oldest);
        NoteYears years;
        years.build(newest, oldest, today);
        return years;
    };
    // No note: this year alone.
    NoteYears years = build();
    // With no notes, both ends of the span come from today's year, 2011.
    QCOMPARE(years.first(), 2011);
    QCOMPARE(years.last(), 2011);

    addNotes(s);
    // Valid notes only: N4 (2010, voided) does not count; the newest (2012) is after this year.
    years = build();
    // The oldest valid note is N1 in 2011, because voided N4 from 2010 is left out. The newest is
    // N6 on 2012-01-01, which is later than today.
    QCOMPARE(years.first(), 2011);
    QCOMPARE(years.last(), 2012);
    // A note published later widens the span without gaps, above and below.
    QVERIFY(years.include(QDate(2014, 5, 1)));
    QCOMPARE(years.last(), 2014);
    QVERIFY(years.include(QDate(2008, 1, 1)));
    QCOMPARE(years.first(), 2008);
    QVERIFY(!years.include(QDate(2012, 1, 1)));
    QVERIFY(!years.include(QDate()));
}

// Quick periods ------------------------------------------------------------------------------------

void TestNoteListData::quickPeriods_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    const QDate thu(2011, 3, 31); // a Thursday
    // Last month is the whole previous month: 1 to 28 February 2011, to 29 in leap 2012, and
    // December of the year before when today is in January.
    QTest::newRow("上月 on 31 March") << thu << "上月" << QDate(2011, 2, 1) << QDate(2011, 2, 28);
    QTest::newRow("上月 in a leap year")
        << QDate(2012, 3, 31) << "上月" << QDate(2012, 2, 1) << QDate(2012, 2, 29);
    QTest::newRow("上月 in January") << QDate(2012, 1, 15) << "上月" << QDate(2011, 12, 1)
                                     << QDate(2011, 12, 31);
    QTest::newRow("今天") << thu << "今天" << thu << thu;
    QTest::newRow("昨天 on 1 January")
        << QDate(2012, 1, 1) << "昨天" << QDate(2011, 12, 31) << QDate(2011, 12, 31);
    QTest::newRow("本月") << thu << "本月" << QDate(2011, 3, 1) << thu;
    // Weeks run Sunday to Saturday. 31 March 2011 is a Thursday, so this week starts on Sunday 27
    // March and ends today rather than on Saturday.
    QTest::newRow("本周 from Sunday") << thu << "本周" << QDate(2011, 3, 27) << thu;
    QTest::newRow("本周 on a Sunday")
        << QDate(2011, 3, 27) << "本周" << QDate(2011, 3, 27) << QDate(2011, 3, 27);
    QTest::newRow("本周 on a Saturday")
        << QDate(2011, 4, 2) << "本周" << QDate(2011, 3, 27) << QDate(2011, 4, 2);
    // Last week is the full Sunday-to-Saturday week before this one, 20 to 26 March, also when
    // today is that Sunday.
    QTest::newRow("上周 Sunday to Saturday") << thu << "上周" << QDate(2011, 3, 20) << QDate(2011, 3, 26);
    QTest::newRow("上周 on a Sunday")
        << QDate(2011, 3, 27) << "上周" << QDate(2011, 3, 20) << QDate(2011, 3, 26);
    QTest::newRow("今年") << thu << "今年" << QDate(2011, 1, 1) << thu;
    QTest::newRow("去年") << thu << "去年" << QDate(2010, 1, 1) << QDate(2010, 12, 31);
    // An unknown name gives no range, which the row marks with invalid dates.
    QTest::newRow("unknown") << thu << "前年" << QDate() << QDate();
}

void TestNoteListData::quickPeriods() {
    QFETCH(QDate, today);
    QFETCH(QString, name);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    // As the dialogs ask: on the program's clock.
    FixedClock clock(QDateTime(today, QTime(23, 59, 59)));
    const std::optional<QuickPeriod::Range> range = QuickPeriod::range(name, Clock::today());
    // A range exists exactly when the row expects valid dates.
    QCOMPARE(range.has_value(), first.isValid());
    if (range) {
        QCOMPARE(range->first, first);
        QCOMPARE(range->last, last);
    }
}

// Batch settlement -------------------------------------------------------------------------------

void TestNoteListData::splitNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("one blank") << "No-1 No-2" << QStringList{"No-1", "No-2"};
    QTest::newRow("two blanks give no empty number") << "No-1  No-2" << QStringList{"No-1", "No-2"};
    QTest::newRow("ideographic space") << QString("No-1\u3000No-2") << QStringList{"No-1", "No-2"};
    QTest::newRow("tabs and line breaks") << "\tNo-1\r\nNo-2\n" << QStringList{"No-1", "No-2"};
    // A repeated number is kept once, at its first place.
    QTest::newRow("each once") << "No-1 No-2 No-1" << QStringList{"No-1", "No-2"};
    // The quote is not escaped at this stage; quoting happens when the statements are built.
    QTest::newRow("a quote stays a character") << "No-'1" << QStringList{"No-'1"};
    // White space alone, ideographic included, gives an empty list.
    QTest::newRow("nothing") << QString("\u3000 ") << QStringList{};
}

void TestNoteListData::splitNumbers() {
    QFETCH(QString, text);
    QFETCH(QStringList, numbers);
    QCOMPARE(BatchSettlement::splitNumbers(text), numbers);
}

void TestNoteListData::settlementStatements() {
    BatchSettlement s;
    s.mode = BatchSettlement::Mode::ByConditions;
    s.customer = "O'Brien Ltd";
    s.handler = "张三";
    s.from = QDate(2011, 2, 1);
    s.to = QDate(2011, 2, 28);
    // Settling sets yjje to the amount less the discount, each with null taken as 0.
    const QString settle = "update shdzb set yjje = coalesce(djje, 0) - coalesce(yhje, 0) where ";
    // Every statement ends with this guard, so only valid notes whose received amount is still
    // below amount less discount are updated.
    const QString unsettled = "yx = 1 and coalesce(yjje, 0) < coalesce(djje, 0) - coalesce(yhje, 0)";
    // Dates are written without zero padding, and the customer's quote is doubled.
    QCOMPARE(s.statements(), QStringList{settle +
                                         "wldw = 'O''Brien Ltd' and jsr = '张三' and ywrq >= '2011-2-1' and "
                                         "ywrq <= '2011-2-28' and " +
                                         unsettled});
    // Turning off both parts leaves only the date range and the guard.
    s.byCustomer = s.byHandler = false;
    QCOMPARE(s.statements(),
             QStringList{settle + "ywrq >= '2011-2-1' and ywrq <= '2011-2-28' and " + unsettled});

    s.mode = BatchSettlement::Mode::ByNumbers;
    s.numbers = "A'1 B2";
    // By numbers, the date range is not used, and the numbers go into an IN list on djbh with
    // quotes doubled.
    QCOMPARE(s.statements(), QStringList{settle + "(djbh in ('A''1','B2')) and " + unsettled});
    // 2,500 numbers: three statements of at most 1,000 each.
    QStringList many;
    for (int i = 1; i <= 2500; ++i)
        many << QString("No-%1").arg(i);
    s.numbers = many.join(' ');
    // The numbers keep their order across the split: 1 to 1000, 1001 to 2000, and 2001 to 2500.
    const QStringList sqls = s.statements();
    QCOMPARE(sqls.size(), 3);
    QCOMPARE(sqls[0].count("'No-"), 1000);
    QCOMPARE(sqls[2].count("'No-"), 500);
    QVERIFY(sqls[1].contains("'No-1001',") && sqls[2].contains("'No-2500')"));
}

void TestNoteListData::settlementOnTheAccountSet() {
    TestSession s("tst_notelistdata");
    addNotes(s);
    // Rows print as lsh|yjje|yjq, ordered by key.
    const auto received = [&] { return s.rows("select lsh, yjje, yjq from shdzbst order by lsh"); };

    // By numbers, with a wide space and a number that does not exist: the valid unsettled notes
    // among them are settled, the voided one and the settled one stay.
    BatchSettlement byNumbers;
    byNumbers.mode = BatchSettlement::Mode::ByNumbers;
    // An ideographic space, a blank and a tab all separate numbers. No-99 matches no note and
    // causes no error.
    byNumbers.numbers = QString("No-1\u3000No-4 No-2\tNo-5 No-99");
    QString error;
    QVERIFY2(byNumbers.run(s.dm(), 42, error), qPrintable(error));
    // N1 goes to 100 and N5 from null to 100. N4 is voided and N2 already paid, so the guard skips
    // both; N6 counts as settled through its discount.
    QCOMPARE(received(), QStringList({"N1|100|1", "N2|100|1", "N3|0|0", "N4|0|0", "N5|100|1", "N6|0|1",
                                      "N7|100|1", "N8|0|0"}));
    // Each run publishes one BatchSettled command naming shdzbst and carrying the handle passed to
    // run.
    const Command cmd = takeCommand(s);
    QCOMPARE(cmd.messageId, MessageIds::BatchSettled);
    QCOMPARE(cmd.param1.toString(), QString("shdzbst"));
    QCOMPARE(cmd.senderHandle, qintptr(42));

    // By conditions: 张三's notes of 2011; N8 is settled, N6 (2012) and 李四's N3 are not.
    BatchSettlement byConditions;
    // The mode is left at its default, and the result on N8 shows that the default goes by
    // conditions. The 2011 range for that handler raises N8 to 300 and leaves N3, which belongs to
    // the other handler, at 0.
    byConditions.byCustomer = false;
    byConditions.handler = "张三";
    byConditions.from = QDate(2011, 1, 1);
    byConditions.to = QDate(2011, 12, 31);
    QVERIFY(byConditions.run(s.dm(), 42, error));
    QCOMPARE(s.value("select yjje from shdzb where lsh = 'N8'"), QString("300"));
    QCOMPARE(s.value("select yjje from shdzb where lsh = 'N3'"), QString("0"));
    // Nothing left to settle still succeeds.
    QVERIFY(byConditions.run(s.dm(), 42, error));
    QCOMPARE(s.dm().commandQueue().count(), 2);
}

void TestNoteListData::settlementRefusedWithoutPermission() {
    TestSession s("tst_notelistdata");
    addNotes(s);
    // The string has one character per permission, 1-based, so permission p sits at index p - 1.
    // Forty-four ones with that single zero grant everything else.
    QString permissions(44, u'1');
    permissions[Permissions::DeliveryNoteBatchSettle - 1] = u'0';
    // Writing qx on the row with id '1' is enough for the run to see it, as the refusal below
    // shows.
    s.exec("update ygzl set qx = '" + permissions + "' where id = '1'");
    BatchSettlement all;
    all.byCustomer = all.byHandler = false;
    all.from = QDate(2000, 1, 1);
    all.to = QDate(2020, 1, 1);
    QString error;
    QVERIFY(!all.run(s.dm(), 0, error));
    QCOMPARE(error, QString("该操作需要：送货单批量结账 权限"));
    // The settled notes stay at 3 (N2, N6 and N7), and nothing is published.
    QCOMPARE(s.value("select count(*) from shdzbst where yjq = 1"), QString("3"));
    QCOMPARE(s.dm().commandQueue().count(), 0);
}

// The list's commands ------------------------------------------------------------------------------

void TestNoteListData::listCommands() {
    TestSession s("tst_notelistdata");
    addNotes(s);
    ColumnSet headers;
    defaultNoteColumns(headers);
    // 7 is the handle every published command carries as its sender.
    NoteListCommands commands(s.dm(), 7, headers);

    QCOMPARE(commands.audit("N1", version(s, "N1")).message, QString("单据审核成功！"));
    Command cmd = takeCommand(s);
    QCOMPARE(cmd.messageId, MessageIds::RecordChanged);
    QCOMPARE(cmd.param1.toString(), QString("shdzbst"));
    QCOMPARE(cmd.senderHandle, qintptr(7));
    // The command's first packet holds the note's row as the list shows it, so YSH, SHR and BDYS
    // are read from it.
    QCOMPARE(carried(cmd, "YSH").toInt(), 1);
    QCOMPARE(carried(cmd, "SHR").toString(), QString("默认员工"));
    QCOMPARE(carried(cmd, "BDYS").value<Money>(), Money::fromInteger(100));

    // The data layer's refusals come with the failure message.
    QCOMPARE(commands.voidNote("N1", version(s, "N1")).message,
             QString("单据作废失败！此单据已审核，如需作废请先反审本单！"));
    QCOMPARE(commands.deleteNote("N1", version(s, "N1")).message,
             QString("单据删除失败！此单据已审核，如需删除请先反审本单！"));
    // The order matters. After unaudit the void succeeds, audit is then refused because the note
    // is voided, and restore brings N1 back for the amount checks.
    QCOMPARE(commands.unaudit("N1", version(s, "N1")).message, QString("单据反审成功！"));
    QCOMPARE(commands.voidNote("N1", version(s, "N1")).message, QString("单据作废成功！"));
    QCOMPARE(commands.audit("N1", version(s, "N1")).message, QString("单据审核失败！此单据已作废！"));
    QCOMPARE(commands.restoreNote("N1", version(s, "N1")).message, QString("单据恢复成功！"));
    // The commands from the state changes are dropped, so takeCommand below reads the
    // received-amount command.
    dropCommands(s);

    QCOMPARE(commands.setReceived("N1", Money::fromString("60.5"), version(s, "N1")).message,
             QString("修改已收金额成功！"));
    cmd = takeCommand(s);
    QCOMPARE(cmd.messageId, MessageIds::RecordChanged);
    // YJYE is derived: 100 less 60.5 received less 0 discount gives 39.5.
    QCOMPARE(carried(cmd, "YJYE").value<Money>(), Money::fromString("39.5"));
    QCOMPARE(commands.setDiscount("N1", Money::fromString("39.5"), version(s, "N1")).message,
             QString("修改优惠金额成功！"));
    cmd = takeCommand(s);
    // A discount of 39.5 plus 60.5 received covers the 100, so the note becomes settled.
    QCOMPARE(carried(cmd, "YJQ").toInt(), 1);
    // A voided note takes no payment, an audited one no new discount: each says why, and
    // nothing is published.
    QCOMPARE(commands.setReceived("N4", Money::fromInteger(5), version(s, "N4")).message,
             QString("修改已收金额失败！此单据已作废！"));
    QCOMPARE(commands.setDiscount("N2", Money::fromInteger(5), version(s, "N2")).message,
             QString("修改优惠金额失败！此单据已审核，如需修改请先反审本单！"));
    // Refusals publish nothing and change no amounts. Ordered by lsh, N2 still reads 100|0 and N4
    // still reads 0|0.
    QCOMPARE(s.dm().commandQueue().count(), 0);
    QCOMPARE(s.rows("select yjje, yhje from shdzb where lsh in ('N4', 'N2') order by lsh"),
             QStringList({"100|0", "0|0"}));

    // Deleting takes the lines with the note.
    s.exec(insertLine("N1", 1, "甲", "1", "1"));
    // The line inserted just before must disappear with the note, and the deletion names the
    // deleted key in param2.
    QCOMPARE(commands.deleteNote("N1", version(s, "N1")).message, QString("单据删除成功！"));
    cmd = takeCommand(s);
    QCOMPARE(cmd.messageId, MessageIds::RecordDeleted);
    QCOMPARE(cmd.param2.toString(), QString("N1"));
    QCOMPARE(s.value("select count(*) from shdcb where lsh = 'N1'"), QString("0"));

    // Without the permission the data layer refuses too.
    QString permissions(44, u'1');
    // This uses the same 1-based layout as the batch settlement check. The message joins the
    // action's failure text with the permission refusal.
    permissions[Permissions::DeliveryNoteReceipt - 1] = u'0';
    s.exec("update ygzl set qx = '" + permissions + "' where id = '1'");
    QCOMPARE(commands.setReceived("N3", Money::fromInteger(1), version(s, "N3")).message,
             QString("修改已收金额失败！该操作需要：送货单收款 权限"));
}

void TestNoteListData::staleListRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("action");
    const QList<std::pair<const char *, QString>> commands{
        {"audit", "单据审核"},       {"unaudit", "单据反审"}, {"void", "单据作废"},
        {"restore", "单据恢复"},     {"delete", "单据删除"},  {"received", "修改已收金额"},
        {"discount", "修改优惠金额"}};
    for (const auto &[command, action] : commands)
        QTest::newRow(command) << QString(command) << action;
}

void TestNoteListData::staleListRefused() {
    // The list read N5; then its note was changed elsewhere (a form saved it, a settlement ran).
    QFETCH(QString, command);
    QFETCH(QString, action);
    TestSession s("tst_notelistdata");
    addNotes(s);
    ColumnSet headers;
    defaultNoteColumns(headers);
    NoteListCommands commands(s.dm(), 7, headers);
    // This is the version the page would hold, read before another writer changes N5.
    const qint64 onThePage = version(s, "N5");
    // The outside update changes yjje and bz, and the row is captured after it, so the check below
    // compares against that state.
    s.exec("update shdzb set yjje = 100, bz = '别处改过' where lsh = 'N5'");
    const QString row = "select yx, ysh, yjje, yhje, bz from shdzb where lsh = 'N5'";
    const QStringList before = s.rows(row);

    const Money amount = Money::fromInteger(7);
    // Each row runs one command with the old version. amount is used only by the two amount
    // commands.
    const NoteListCommands::Outcome done = command == "audit"     ? commands.audit("N5", onThePage)
                                           : command == "unaudit" ? commands.unaudit("N5", onThePage)
                                           : command == "void"    ? commands.voidNote("N5", onThePage)
                                           : command == "restore" ? commands.restoreNote("N5", onThePage)
                                           : command == "delete"  ? commands.deleteNote("N5", onThePage)
                                           : command == "received"
                                               ? commands.setReceived("N5", amount, onThePage)
                                               : commands.setDiscount("N5", amount, onThePage);
    QVERIFY(!done.ok);
    // The refusal is the action name followed by a suffix that every command shares.
    QCOMPARE(done.message, action + "失败！此单据已被修改，请关闭后重新打开再修改！");
    // The row is unchanged and nothing is published.
    QCOMPARE(s.rows(row), before);
    QCOMPARE(s.dm().commandQueue().count(), 0);
    // Read again, the same command goes through.
    const NoteListCommands::Outcome again = command == "received"
                                                ? commands.setReceived("N5", amount, version(s, "N5"))
                                                : commands.voidNote("N5", version(s, "N5"));
    // With a fresh version, the received command succeeds, and so does a void for every other row;
    // N5 is valid and not audited, so voiding is allowed.
    QVERIFY2(again.ok, qPrintable(again.message));
}

void TestNoteListData::amountsFromInput_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");
    // Surrounding blanks are trimmed, and two decimal places round 12.345 to 12.35.
    QTest::newRow("rounded to the amount places") << " 12.345 "
                                                  << "12.35"
                                                  << "";
    QTest::newRow("zero") << "0"
                          << "0"
                          << "";
    // Full-width digits and a full-width grouping comma are read as 1000.50, and toPlainString
    // drops the trailing zero.
    QTest::newRow("grouping commas") << "１，０００.50"
                                     << "1000.5"
                                     << "";
    // A trailing unit makes the whole input not a number; empty input gets the same refusal.
    QTest::newRow("no number") << "12元"
                               << ""
                               << "请输入正确的数字类型！";
    QTest::newRow("empty") << ""
                           << ""
                           << "请输入正确的数字类型！";
    // A negative amount has its own refusal, separate from the not-a-number one.
    QTest::newRow("negative") << "-1"
                              << ""
                              << "金额不能为负数！";
}

void TestNoteListData::amountsFromInput() {
    QFETCH(QString, input);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    // The amount's decimal places come from the system settings, so they are fixed here before
    // parsing.
    systemSettings().amountDecimals = 2;
    QString refused;
    // refused stays empty on success, and a value comes back only when the input is accepted.
    const std::optional<Money> got = NoteListCommands::amountFromInput(input, &refused);
    QCOMPARE(got ? got->toPlainString() : QString(), amount);
    QCOMPARE(refused, refusal);
    // The prompt inserts the balance text exactly as given.
    QCOMPARE(NoteListCommands::amountPrompt(NoteListCommands::Amount::Received, "39.50"),
             QString("当前单据应收余额为：39.50 请输入已收金额！"));
}

// Merging ----------------------------------------------------------------------------------------

namespace {

// These are the kinds of published change the merge is tried with. The Elsewhere kinds touch N6,
// which is not on the page, and OtherView names a different table.
enum class Change {
    Added,
    AddedAlreadyShown,
    Changed,
    ChangedElsewhere,
    Deleted,
    DeletedElsewhere,
    Settled,
    Settings,
    OtherView
};

} // namespace

Q_DECLARE_METATYPE(Change)

void TestNoteListData::merging_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("search");
    QTest::addColumn<PageMerge::Action>("action");

    using A = PageMerge::Action;
    // Each change has one expected action under the filter and one under a search; own or other
    // window never changes the action.
    const struct {
        const char *name;
        Change change;
        A filtered;
        A searching;
    } cases[] = {
        {"1134 new note", Change::Added, A::Append, A::Ignore},
        {"1134 note read already", Change::AddedAlreadyShown, A::Update, A::Update},
        {"1135 note on the page", Change::Changed, A::Update, A::Update},
        {"1135 note elsewhere", Change::ChangedElsewhere, A::Ignore, A::Ignore},
        {"1136 note on the page", Change::Deleted, A::Remove, A::Remove},
        {"1136 note elsewhere", Change::DeletedElsewhere, A::Ignore, A::Ignore},
        {"1137 batch settlement", Change::Settled, A::Reload, A::Reload},
        {"1138 settings", Change::Settings, A::RefreshFormats, A::RefreshFormats},
        {"1135 of another view", Change::OtherView, A::Ignore, A::Ignore},
    };
    // Nine changes times own/other times filter/search give 36 rows. Only a new note differs
    // between modes: it is appended under the filter and ignored while searching.
    for (const auto &c : cases)
        for (const bool own : {true, false})
            for (const bool search : {false, true})
                QTest::addRow("%s, %s window%s", c.name, own ? "own" : "other", search ? ", search" : "")
                    << c.change << own << search << (search ? c.searching : c.filtered);
}

void TestNoteListData::merging() {
    QFETCH(Change, change);
    QFETCH(bool, own);
    QFETCH(bool, search);
    QFETCH(PageMerge::Action, action);

    TestSession s("tst_notelistdata");
    addNotes(s);
    // The list's handle is 1000, and the sender equals it for own-window changes; otherwise the
    // sender is 2000.
    const qintptr list = 1000;
    const qintptr sender = own ? list : 2000;
    PagedList page(NoteQueries::View, NoteQueries::Key);
    defaultNoteColumns(page.columns());
    // The page shows the valid notes of 甲公司 (N8, N5, N1) or, searching, those containing "甲".
    page.setCondition(search ? "(WLDW containing '甲')" : "(yx = 1) and (wldw = '甲公司')");
    QVERIFY(page.load(s.dm(), page.pagingAt(1), PagedList::Count::Recount));
    // The rows come in descending key order.
    QCOMPARE(keys(page.page()), QStringList({"N8", "N5", "N1"}));

    NoteListCommands commands(s.dm(), sender, page.columns());
    Command cmd;
    QString expectedKey;
    switch (change) {
    case Change::Added:
    case Change::AddedAlreadyShown: {
        cmd.messageId = MessageIds::RecordAdded;
        cmd.param1 = "Shdzbst"; // as the entry form writes it
        cmd.senderHandle = sender;
        const QString key = change == Change::Added ? "N9" : "N5";
        // A new note N9 is inserted for Added. For the already-shown case, N5's existing row is
        // published instead.
        if (change == Change::Added)
            s.exec(insertNote({"N9", "No-9", "甲公司", "张三", "2015-02-03"}));
        QString error;
        // execute with no writes and the header-row query as its read publishes cmd with that row
        // in its packet.
        QVERIFY(s.dm().execute(VariantArray::fromStrings({}),
                               VariantArray::fromStrings({commands.headerRowSql(key)}), error, cmd,
                               Permissions::NoneNeeded));
        expectedKey = key;
        break;
    }
    case Change::Changed:
        QVERIFY(commands.audit("N5", version(s, "N5")).ok);
        expectedKey = "N5";
        break;
    case Change::ChangedElsewhere:
        // N6 belongs to another customer, so it is not on the page.
        QVERIFY(commands.audit("N6", version(s, "N6")).ok);
        break;
    case Change::Deleted:
        QVERIFY(commands.deleteNote("N1", version(s, "N1")).ok);
        expectedKey = "N1";
        break;
    case Change::DeletedElsewhere:
        QVERIFY(commands.deleteNote("N6", version(s, "N6")).ok);
        break;
    case Change::Settled: {
        BatchSettlement all;
        all.byCustomer = all.byHandler = false;
        all.from = QDate(2011, 1, 1);
        all.to = QDate(2011, 12, 31);
        QString error;
        // The settlement publishes its command with the sender handle, like the list commands do.
        QVERIFY(all.run(s.dm(), sender, error));
        break;
    }
    case Change::Settings:
        cmd.messageId = MessageIds::SettingsSaved;
        cmd.senderHandle = sender;
        // The settings command carries no row and goes straight into the queue.
        s.dm().commandQueue().add(cmd);
        break;
    case Change::OtherView: {
        cmd.messageId = MessageIds::RecordChanged;
        // The command names wldwzl even though it carries N5's row.
        cmd.param1 = "wldwzl";
        cmd.senderHandle = sender;
        QString error;
        QVERIFY(s.dm().execute(VariantArray::fromStrings({}),
                               VariantArray::fromStrings({commands.headerRowSql("N5")}), error, cmd,
                               Permissions::NoneNeeded));
        break;
    }
    }
    cmd = takeCommand(s);
    // plan receives the command, the page, the view it shows, this list's handle and the mode;
    // here it yields exactly one step.
    const QList<PageMerge> steps = PageMerge::plan(cmd, page, NoteQueries::View, list, search);
    QCOMPARE(steps.size(), 1);
    const PageMerge &m = steps.first();
    QCOMPARE(m.action, action);
    // own is true only when the sender handle equals the list's.
    QCOMPARE(m.own, own);
    // For Update and Remove, m.row points at the page row holding the changed key.
    if (action == PageMerge::Action::Update || action == PageMerge::Action::Remove)
        QCOMPARE(page.page().value(m.row, "LSH").toString(), expectedKey);
    if (action == PageMerge::Action::Append || action == PageMerge::Action::Update) {
        // Appended or updated values cover every field of the page, in the page's field order.
        QCOMPARE(m.values.size(), page.page().fieldCount());
        QCOMPARE(m.values[page.page().indexOf("LSH")].toString(), expectedKey);
        // The business date comes with the values: 2015-02-03 for N9, and 2011-12-31 for N5, the
        // only other key that reaches these actions.
        QCOMPARE(m.businessDate, expectedKey == "N9" ? QDate(2015, 2, 3) : QDate(2011, 12, 31));
    }
    // The updated row already shows the audit.
    if (change == Change::Changed)
        QCOMPARE(m.values[page.page().indexOf("YSH")].toInt(), 1);
}

// Counting ---------------------------------------------------------------------------------------

void TestNoteListData::countOffTheUiThread() {
    TestSession s("tst_notelistdata");
    addNotes(s);
    BackgroundCount count;
    // The spies are attached before start, so no early signal is missed.
    QSignalSpy counted(&count, &BackgroundCount::counted);
    QSignalSpy failed(&count, &BackgroundCount::failed);
    // Only the newest count reports.
    count.start(s.dm().readPool(), "select count(*) from shdzbst");
    // The second start supersedes the first while that one may still be running; the newest query
    // counts only valid notes.
    count.start(s.dm().readPool(), "select count(*) from shdzbst where yx = 1");
    QVERIFY(count.isRunning());
    QTRY_COMPARE(counted.size(), 1);
    // 6 is the count of valid notes; the first query's count of 8 never arrives.
    QCOMPARE(counted.first().first().toLongLong(), qint64(6));
    QVERIFY(!count.isRunning());
    // After all work has finished and queued events have had time to run, there is still one
    // signal, so the superseded count is dropped rather than just late.
    count.waitForAll();
    QTest::qWait(20);
    QCOMPARE(counted.size(), 1);

    // A failing count is shown as a failed read.
    count.start(s.dm().readPool(), "select count(*) from no_such_table");
    // A missing table makes the count fail. The failure is reported through a dialog message that
    // begins with the read-failure text.
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY(s.dialogs().lastMessage().text.startsWith("数据库查询失败！"));
    QVERIFY(!count.isRunning());
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication. The moc include supplies the
// meta-object for the Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestNoteListData)
#include "tst_notelistdata.moc"
