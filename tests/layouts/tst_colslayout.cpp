// Column sets without a window: the layout file (golden files in, cleaned set and saved file
// out), ordering by order number, the sorting rules, SQL, display formats and taking column
// order and widths back from grids.

#include "DataTable.h"
#include "DefaultColInfos.h"
#include "DisplayFormat.h"
#include "GlobalInfo.h"
#include "ScriptedDialogService.h"
#include "TCols_lum.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// LAYOUT_FIXTURES comes from the build. Each fixture folder holds a layout.db to read and an
// expected.db to compare against.
const QString Fixtures = QStringLiteral(LAYOUT_FIXTURES "/");

// Returns an empty array when the file cannot be opened, so layoutFile's isEmpty check fails on a
// missing expected file instead of comparing against nothing.
QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Maps a data row's set name to the procedure that fills a column set with its defaults. Any other
// name gives null, so every data row must use one of these three names.
TLbzdSetProcedure procedureNamed(const QString &name) {
    if (name == u"Spzl")
        return SpzlLbzdSetPro;
    if (name == u"Ztxz")
        return ZtxzLbzdSetPro;
    if (name == u"XsMxtj")
        return XsMxtjZbzdSetPro;
    return nullptr;
}

// Field names in the set's current column order. Comparing these lists checks order, not just
// membership.
QStringList fieldOrder(const TCols_lum &cols) {
    QStringList names;
    for (const TColInfo_lum &col : cols.ColInfos)
        names << col.DbZdm;
    return names;
}

// A set of columns named A, B, C, ... with the given order numbers.
TCols_lum withOrderNumbers(const QList<int> &numbers) {
    TCols_lum cols;
    for (int i = 0; i < numbers.size(); ++i) {
        TColInfo_lum col;
        // Names run A, B, C by position. For example, {3, 0, 2, 1} gives A=3, B=0, C=2, D=1, which
        // SetSortByXh turns into BDCA.
        col.DbZdm = QString(QChar(u'A' + i));
        col.Xh = numbers[i];
        cols.ColInfos << col;
    }
    return cols;
}

} // namespace

class TestColsLayout final : public QObject {
    Q_OBJECT

private slots:
    // XtszInfo is global state, and formatCdsSetsDisplayFormats changes JinEXiaoSu. Resetting it
    // before each test keeps one test's settings out of the next.
    void init() { XtszInfo = TXtszInfo(); }

    void layoutFile_data();
    void layoutFile();
    void missingFileKeepsColumnsButNamesASort();
    void unwritableFileReportsFailure();

    void orderByXhIsTheUnstableQuicksort_data();
    void orderByXhIsTheUnstableQuicksort();

    void orderByClause_data();
    void orderByClause();
    void titleClick_data();
    void titleClick();
    void titleClickWithUnknownSortTypeReportsAndRequeries();
    void sortArrowsAndButtonCaption();

    void sqlAndLookups();
    void formatCdsSetsDisplayFormats();
    void displayFormatTexts_data();
    void displayFormatTexts();

    void orderAndWidthsFromDataGrid();
    void entryGridColumnsAndTakeBack();
};

void TestColsLayout::layoutFile_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("clean file round-trips byte for byte") << "Ztxz"
                                                          << "roundtrip";
    QTest::newRow("missing section, any case of names") << "Ztxz"
                                                        << "missing_section";
    QTest::newRow("bad widths, alignments and modes") << "Spzl"
                                                      << "bad_values";
    QTest::newRow("unknown and repeated sort fields") << "XsMxtj"
                                                      << "sort_cleanup";
    QTest::newRow("sort type 7 is kept") << "Ztxz"
                                         << "sort_type_7";
    QTest::newRow("truncated file") << "Ztxz"
                                    << "truncated";
    QTest::newRow("garbage file") << "Ztxz"
                                  << "garbage";
    QTest::newRow("empty sort list") << "Ztxz"
                                     << "empty_sortfields";
}

// Each row starts from the set's defaults, loads a fixture, saves it and compares the result with
// expected.db. The file is then read again to check that the cleaned form is stable.
void TestColsLayout::layoutFile() {
    QFETCH(QString, set);
    QFETCH(QString, fixture);
    const QString input = Fixtures + fixture + "/layout.db";
    const QString expectedFile = Fixtures + fixture + "/expected.db";
    const QByteArray expected = readAll(expectedFile);
    QVERIFY(!expected.isEmpty());
    QTemporaryDir dir;

    TCols_lum cols;
    procedureNamed(set)(cols);
    cols.SetFromFile(input);
    const QString saved = dir.filePath("saved.db");
    QVERIFY(cols.SaveToFile(saved));
    // The text comparison prints a readable difference on failure. The byte comparison below also
    // catches encoding differences that decode to the same text.
    QCOMPARE(QString::fromUtf8(readAll(saved)), QString::fromUtf8(expected));
    QCOMPARE(readAll(saved), expected);

    // What was written reads back to the same set.
    TCols_lum again;
    procedureNamed(set)(again);
    again.SetFromFile(saved);
    QCOMPARE(again.LayoutFileText(), expected);
    QCOMPARE(fieldOrder(again), fieldOrder(cols));
    // Captions, types and decimals never come from the file.
    for (const TColInfo_lum &col : std::as_const(again.ColInfos)) {
        TCols_lum defaults;
        procedureNamed(set)(defaults);
        const TColInfo_lum &def = defaults.ColInfos[defaults.IndexOfDbZdm(col.DbZdm)];
        QCOMPARE(col.CxXsm, def.CxXsm);
        QCOMPARE(col.Sjlx, def.Sjlx);
        QCOMPARE(col.XSWS, def.XSWS);
    }
}

void TestColsLayout::missingFileKeepsColumnsButNamesASort() {
    TCols_lum products;
    SpzlLbzdSetPro(products);
    // Column 3 gets the largest order number. If SetFromFile sorted by order number on a missing
    // file, the ColInfos comparison below would fail.
    products.ColInfos[3].Xh = 9; // would move to the end if the set were reordered
    const TCols_lum before = products;
    products.SetFromFile(QStringLiteral("/nonexistent/SpzlGlSname_db1.db"));
    QCOMPARE(products.ColInfos, before.ColInfos);
    QCOMPARE(products.SortField, QStringLiteral("SPMC"));
    QCOMPARE(products.SortValue, QStringLiteral("DESC"));
    QCOMPARE(products.SortFields, QStringList{"SPMC"});

    // A statistics set has no sort of its own; without a file it must still give a valid
    // ORDER BY: the first column, descending.
    TCols_lum statistics;
    XstjZbzdSetPro(statistics);
    QVERIFY(statistics.OrderByClause().isEmpty());
    statistics.SetFromFile(QStringLiteral("/nonexistent/XstjAnRSName_db1.db"));
    QCOMPARE(statistics.OrderByClause(), QStringLiteral(" order by RQ desc"));
    QCOMPARE(statistics.SortFields, QStringList{"RQ"});
    QCOMPARE(statistics.SortValues, QStringList{"desc"});
}

void TestColsLayout::unwritableFileReportsFailure() {
    TCols_lum cols;
    ZtxzLbzdSetPro(cols);
    // SaveToFile returns false when the folder does not exist, rather than failing silently.
    QVERIFY(!cols.SaveToFile(QStringLiteral("/nonexistent/folder/ztxzSnamedg1.db")));
}

void TestColsLayout::orderByXhIsTheUnstableQuicksort_data() {
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("order");
    QTest::newRow("distinct") << QList<int>{3, 0, 2, 1} << "BDCA";
    QTest::newRow("already ordered") << QList<int>{0, 1, 2, 3, 4} << "ABCDE";
    // Equal order numbers change places: a set whose file has no order numbers comes back
    // reversed, not unchanged.
    QTest::newRow("all equal") << QList<int>{0, 0, 0} << "CBA";
    // Worked through: A=1, B=0, C=1, D=0. The zeros come first as D, B and the ones follow as A,
    // C, so each group of equals ends up in a different order from how it went in.
    QTest::newRow("pairs of equals") << QList<int>{1, 0, 1, 0} << "DBAC";
    // A=5, B=-2, C=0 sorts to B, C, A: negative numbers sort below zero.
    QTest::newRow("negative numbers") << QList<int>{5, -2, 0} << "BCA";
    QTest::newRow("single column") << QList<int>{7} << "A";
}

void TestColsLayout::orderByXhIsTheUnstableQuicksort() {
    QFETCH(QList<int>, numbers);
    QFETCH(QString, order);
    TCols_lum cols = withOrderNumbers(numbers);
    cols.SetSortByXh();
    QCOMPARE(fieldOrder(cols).join(QString()), order);

    // Sorting an empty set must not fail and leaves it with no columns.
    TCols_lum empty;
    empty.SetSortByXh();
    QCOMPARE(empty.ColCount(), 0);
}

void TestColsLayout::orderByClause_data() {
    QTest::addColumn<int>("sortType");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("clause");
    // A single sort ignores SortFields and SortValues. The clause comes from SortField and
    // SortValue as set by ShdZbzdSetPro, which here is LSH DESC.
    QTest::newRow("single") << 0 << QStringList{"DJBH"} << QStringList{"asc"} << " order by LSH DESC";
    // A multiple sort pairs each field with its value, in list order. Pairs are joined by a comma
    // with no space, and each value keeps its spelling.
    QTest::newRow("multi") << 1 << QStringList{"YWRQ", "DJBH"} << QStringList{"desc", "asc"}
                           << " order by YWRQ desc,DJBH asc";
    QTest::newRow("unknown type sorts like multi")
        << 7 << QStringList{"WLDW"} << QStringList{"asc"} << " order by WLDW asc";
}

void TestColsLayout::orderByClause() {
    QFETCH(int, sortType);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, values);
    QFETCH(QString, clause);
    TCols_lum cols;
    ShdZbzdSetPro(cols);
    cols.SortType = TSortType(sortType);
    cols.SortFields = fields;
    cols.SortValues = values;
    QCOMPARE(cols.OrderByClause(), clause);
}

void TestColsLayout::titleClick_data() {
    QTest::addColumn<int>("sortType");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("requery");
    QTest::addColumn<QString>("sortField");
    QTest::addColumn<QString>("sortValue");
    QTest::addColumn<QStringList>("sortValues");
    // Start: SortField LSH "DESC"; SortFields YWRQ asc, DJBH "Desc".
    QTest::newRow("single: other column sorts ascending") << 0 << "DJBH" << true << "DJBH"
                                                          << "asc" << QStringList{"asc", "Desc"};
    // The click matches LSH ignoring case, and SortField keeps its stored spelling. DESC toggles
    // to asc.
    QTest::newRow("single: same column, any case, toggles") << 0 << "lsh" << true << "LSH"
                                                            << "asc" << QStringList{"asc", "Desc"};
    // In multiple mode, only the clicked field's entry in SortValues flips, here "Desc" to "asc",
    // while SortField and SortValue stay as they were.
    QTest::newRow("multi: sort column toggles") << 1 << "djbh" << true << "LSH"
                                                << "DESC" << QStringList{"asc", "asc"};
    QTest::newRow("multi: ascending becomes desc") << 1 << "YWRQ" << true << "LSH"
                                                   << "DESC" << QStringList{"desc", "Desc"};
    // A field that is not in SortFields changes nothing, and TitleClick returns false so the
    // caller need not query again.
    QTest::newRow("multi: other column does nothing") << 1 << "WLDW" << false << "LSH"
                                                      << "DESC" << QStringList{"asc", "Desc"};
}

void TestColsLayout::titleClick() {
    QFETCH(int, sortType);
    QFETCH(QString, clicked);
    QFETCH(bool, requery);
    QFETCH(QString, sortField);
    QFETCH(QString, sortValue);
    QFETCH(QStringList, sortValues);
    ScriptedDialogService dialogs;
    TCols_lum cols;
    ShdZbzdSetPro(cols);
    cols.SortType = TSortType(sortType);
    cols.SortFields = {"YWRQ", "DJBH"};
    cols.SortValues = {"asc", "Desc"};
    QCOMPARE(cols.TitleClick(clicked), requery);
    QCOMPARE(cols.SortField, sortField);
    QCOMPARE(cols.SortValue, sortValue);
    QCOMPARE(cols.SortValues, sortValues);
    // Known sort types never show a message.
    QVERIFY(dialogs.messages().isEmpty());

    // A second click on the same column turns the direction back.
    if (sortType == 0) {
        // Worked through: the first click left the sort ascending, so the second gives lower-case
        // desc, whichever column was clicked.
        cols.TitleClick(clicked);
        QCOMPARE(cols.SortValue, QStringLiteral("desc"));
    }
}

// For an unknown sort type, TitleClick shows one message and returns true, but leaves SortValue
// and SortValues as they were.
void TestColsLayout::titleClickWithUnknownSortTypeReportsAndRequeries() {
    ScriptedDialogService dialogs;
    TCols_lum cols;
    ShdZbzdSetPro(cols);
    cols.SortType = TSortType(7);
    const TCols_lum before = cols;
    QVERIFY(cols.TitleClick(QStringLiteral("LSH")));
    QCOMPARE(dialogs.texts(), QStringList{"出现程序错误，请和厂商联系。错误号：201010091033"});
    QCOMPARE(dialogs.lastMessage().caption, QStringLiteral("友情提示："));
    QCOMPARE(cols.SortValue, before.SortValue);
    QCOMPARE(cols.SortValues, before.SortValues);
}

void TestColsLayout::sortArrowsAndButtonCaption() {
    TCols_lum cols;
    ShdZbzdSetPro(cols);
    // In single mode, the arrow follows SortValue: the default DESC gives a down arrow and ASC an
    // up arrow. Only the exact SortField spelling gets an arrow.
    QCOMPARE(cols.SortArrow("LSH"), QStringLiteral("↓"));
    cols.SortValue = QStringLiteral("ASC");
    QCOMPARE(cols.SortArrow("LSH"), QStringLiteral("↑"));
    QCOMPARE(cols.SortArrow("lsh"), QString()); // exact comparison
    QCOMPARE(cols.SortArrow("DJBH"), QString());
    QCOMPARE(cols.SortButtonCaption(), QStringLiteral("单列排序"));

    cols.SortType = MuiltFieldSort;
    cols.SortFields = {"YWRQ", "DJBH"};
    // In multiple mode, Asc in any case gives an up arrow, and any other value, even "x", gives a
    // down arrow. Fields not in SortFields get none.
    cols.SortValues = {"Asc", "x"};
    QCOMPARE(cols.SortArrow("YWRQ"), QStringLiteral("↑"));
    QCOMPARE(cols.SortArrow("DJBH"), QStringLiteral("↓"));
    QCOMPARE(cols.SortArrow("LSH"), QString());
    QCOMPARE(cols.SortButtonCaption(), QStringLiteral("多列排序"));
    // Type 7 draws arrows the way multiple mode does, but its button caption is the single-sort
    // one.
    cols.SortType = TSortType(7);
    QCOMPARE(cols.SortArrow("YWRQ"), QStringLiteral("↑"));
    QCOMPARE(cols.SortButtonCaption(), QStringLiteral("单列排序"));

    // Strips sort arrows appended to a caption, including several in a row.
    QCOMPARE(TCols_lum::WithoutSortArrows("单据编号↑↓↑"), QStringLiteral("单据编号"));
}

void TestColsLayout::sqlAndLookups() {
    TCols_lum cols;
    ShdCbzdSetPro(cols);
    // GetSql lists every field name in column order after "select ", separated by commas. An empty
    // set gives just "select ".
    QCOMPARE(cols.GetSql(), QStringLiteral("select lsh,XH,SPMC,XHGG,DW,DJ,SL,JE,BZ"));
    QCOMPARE(cols.IndexOfDbZdm("LSH"), 0);
    // IndexOfDbZdm ignores case, so "je" finds JE. IndexOfCxXsm looks only at captions, so the
    // field name "JE" is not found.
    QCOMPARE(cols.IndexOfDbZdm("je"), 7);
    QCOMPARE(cols.IndexOfDbZdm("NOPE"), -1);
    QCOMPARE(cols.IndexOfCxXsm("金额"), 7);
    QCOMPARE(cols.IndexOfCxXsm("LSH"), 0);
    QCOMPARE(cols.IndexOfCxXsm("JE"), -1);
    QCOMPARE(TCols_lum().GetSql(), QStringLiteral("select "));

    TCols_lum products;
    SpzlLbzdSetPro(products);
    // Hiding a column does not remove it from FieldAliases, which gives FIELD=caption pairs for
    // report use.
    products.ColInfos[2].XSFS = lxsYinCang; // hidden by the operator: still a report field
    QCOMPARE(products.FieldAliases(),
             (QStringList{"SPMC=商品名称", "XHGG=型号规格", "DW=单位", "DJ=单价", "BZ=备注", "JM=简码"}));
}

void TestColsLayout::formatCdsSetsDisplayFormats() {
    // Three decimals for amounts, so columns with no explicit decimal count should pick up three,
    // as YHJE does below.
    XtszInfo.JinEXiaoSu = 3;
    TCols_lum cols;
    ShdZbzdSetPro(cols);
    cols.ColInfos[cols.IndexOfDbZdm("YF")].XSWS = -1;
    cols.ColInfos[cols.IndexOfDbZdm("DJJE")].XSWS = 0;
    // The table's field names are lower case, and FormatCds still matches them to the upper-case
    // columns.
    DataTable table({{"djje", FieldKind::Decimal},
                     {"yf", FieldKind::Decimal},
                     {"yhje", FieldKind::Decimal},
                     {"ywrq", FieldKind::Date},
                     {"lrsj", FieldKind::DateTime},
                     {"djbh", FieldKind::Text},
                     {"yx", FieldKind::Integer},
                     {"extra", FieldKind::Decimal}});
    table.setDisplayFormat(7, QStringLiteral("0.0"));
    cols.FormatCds(table);
    // With DJJE set to 0 decimals and YF to -1, both end up as "0.". Dates and date-times get
    // fixed formats, while text and integer fields get none.
    QCOMPARE(table.displayFormat(0), QStringLiteral("0."));
    QCOMPARE(table.displayFormat(1), QStringLiteral("0."));
    QCOMPARE(table.displayFormat(2), QStringLiteral("0.000"));
    QCOMPARE(table.displayFormat(3), QStringLiteral("yyyy-mm-dd"));
    QCOMPARE(table.displayFormat(4), QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    QCOMPARE(table.displayFormat(5), QString());
    QCOMPARE(table.displayFormat(6), QString());
    QCOMPARE(table.displayFormat(7), QStringLiteral("0.0")); // no column: left alone
}

void TestColsLayout::displayFormatTexts_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    const auto money = [](const char *text) { return QVariant::fromValue(Money::fromString(text)); };
    // -2.345 rounds away from zero to -2.35, and 12.5 under "0." rounds to 13.
    QTest::newRow("money rounds half away from zero") << "0.00" << money("-2.345") << "-2.35";
    QTest::newRow("money, no decimals") << "0." << money("12.5") << "13";
    QTest::newRow("largest amount stays exact")
        << "0.0000" << money("-99999999999999.9999") << "-99999999999999.9999";
    QTest::newRow("smallest step") << "0.0000" << money("0.0001") << "0.0001";
    QTest::newRow("integer with decimals") << "0.00" << QVariant(qint64(5)) << "5.00";
    // With no format, Money drops trailing zeros: 3.1400 shows as 3.14.
    QTest::newRow("money without format") << "" << money("3.1400") << "3.14";
    QTest::newRow("null") << "0.00" << QVariant() << "";
    QTest::newRow("date") << "yyyy-mm-dd" << QVariant(QDate(2011, 11, 7)) << "2011-11-07";
    // "nn" stands for minutes and "mm" in the date part for the month, so 9:05:07 shows as
    // 09:05:07.
    QTest::newRow("date and time, nn minutes")
        << "yyyy-mm-dd hh:nn:ss" << QVariant(QDateTime(QDate(2011, 3, 1), QTime(9, 5, 7)))
        << "2011-03-01 09:05:07";
    // A date under a time format shows midnight.
    QTest::newRow("date shown with time format")
        << "yyyy-mm-dd hh:nn:ss" << QVariant(QDate(2011, 3, 1)) << "2011-03-01 00:00:00";
    QTest::newRow("text ignores number format") << "0.00" << QVariant(QStringLiteral("abc")) << "abc";
}

void TestColsLayout::displayFormatTexts() {
    QFETCH(QString, format);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(DisplayFormat(format).apply(value), text);
}

void TestColsLayout::orderAndWidthsFromDataGrid() {
    TCols_lum cols;
    XsMxtjZbzdSetPro(cols);
    cols.ColInfos[3].Xh = 42;
    // Each entry is a field name, a title and a width. The position in the list becomes the order
    // number and the width becomes Lk. Field names match without case, so "zje" and "pjj" find
    // their columns.
    cols.SetColSortandWidthFromDbGrd(
        {{"zje", "总金额↓", 120}, {"RQ", "日期", 60}, {"nope", "?", 5}, {"pjj", "均价", 0}});
    // Position in the grid becomes the order number; a grid column unknown to the set counts
    // as a position all the same.
    QCOMPARE(cols.ColInfos[cols.IndexOfDbZdm("zje")].Xh, 0);
    QCOMPARE(cols.ColInfos[cols.IndexOfDbZdm("zje")].Lk, 120);
    QCOMPARE(cols.ColInfos[cols.IndexOfDbZdm("RQ")].Xh, 1);
    // "nope" takes position 2 but matches nothing, so pjj gets 3. Its width of 0 is taken as
    // given.
    QCOMPARE(cols.ColInfos[cols.IndexOfDbZdm("PJJ")].Xh, 3);
    QCOMPARE(cols.ColInfos[cols.IndexOfDbZdm("PJJ")].Lk, 0);
    QCOMPARE(cols.ColInfos[cols.IndexOfDbZdm("ZSL")].Xh, 0); // not in the grid: unchanged
    QCOMPARE(cols.ColInfos[cols.IndexOfDbZdm("ZSL")].Lk, 80);
    cols.SetSortByXh();
    // Worked through: zje=0, ZSL=0, RQ=1, PJJ=3. The zeros keep their order here, giving zje, ZSL,
    // RQ, PJJ.
    QCOMPARE(fieldOrder(cols), (QStringList{"zje", "ZSL", "RQ", "PJJ"}));
}

void TestColsLayout::entryGridColumnsAndTakeBack() {
    TCols_lum lines;
    ShdCbzdSetPro(lines);
    QStringList titles;
    for (const GridColumnState &c : lines.StrGrdColumns())
        titles << c.title;
    // Eight titles from nine columns: lsh has no grid column, and the first grid column is XH's,
    // 30 wide.
    QCOMPARE(titles, (QStringList{"序号", "商品名称", "型号规格", "单位", "单价", "数量", "金额", "备注"}));
    QCOMPARE(lines.StrGrdColumns().first().width, 30);

    // Operator choices: "not filled in" drops a column from the grid.
    lines.ColInfos[lines.IndexOfDbZdm("XHGG")].TXfs = ltxBuTian;
    QCOMPARE(lines.StrGrdColumns().size(), 7);

    // Only one filled-in column still gives two grid columns.
    TCols_lum one;
    // A is filled in and B is not. B is dropped, yet the grid still has two columns, with A's
    // caption at index 1.
    one.ColInfos = {TColInfo_lum{"A", "甲", 0, 50, taCenter, sjlxWb, lxsXianShi, ltxTianXie, -1, false},
                    TColInfo_lum{"B", "乙", 0, 60, taCenter, sjlxWb, lxsXianShi, ltxBiBuTian, -1, false}};
    QCOMPARE(one.StrGrdColumns().size(), 2);
    QCOMPARE(one.StrGrdColumns()[1].title, QStringLiteral("甲"));
    TCols_lum none = one;
    // With no filled-in column, there are still two grid columns, and index 1 has an empty title.
    none.ColInfos[0].TXfs = ltxBuTian;
    QCOMPARE(none.StrGrdColumns().size(), 2);
    QCOMPARE(none.StrGrdColumns()[1].title, QString());

    // Taking back matches titles without case, column 0 included ("序号" is XH's caption).
    lines.SetColSortAndWidthFromStrGrd({{{}, "序号", 30}, {{}, "备注", 99}, {{}, "商品名称", 150}});
    QCOMPARE(lines.ColInfos[lines.IndexOfDbZdm("XH")].Lk, 30);
    QCOMPARE(lines.ColInfos[lines.IndexOfDbZdm("BZ")].Xh, 1);
    QCOMPARE(lines.ColInfos[lines.IndexOfDbZdm("BZ")].Lk, 99);
    QCOMPARE(lines.ColInfos[lines.IndexOfDbZdm("SPMC")].Xh, 2);
    // DJ is not in the grid, so it keeps its default width of 80.
    QCOMPARE(lines.ColInfos[lines.IndexOfDbZdm("DJ")].Lk, 80);
}

// These tests open no window, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestColsLayout)
#include "tst_colslayout.moc"
