// Column sets without a window: the layout file (golden files in, cleaned set and saved file
// out), ordering by order number, the sorting rules, SQL, display formats and taking column
// order and widths back from grids.

#include "ColumnSet.h"
#include "DataTable.h"
#include "DefaultColumnSets.h"
#include "DisplayFormat.h"
#include "GlobalInfo.h"
#include "ScriptedDialogService.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fixture root with a trailing slash, so a row's directory name plus "/layout.db" or
// "/expected.db" can be appended directly to form a path.
const QString Fixtures = QStringLiteral(LAYOUT_FIXTURES "/");

// Gives an empty array when the file cannot be opened, so a missing fixture shows up as empty
// content rather than as an error.
QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Maps the set names used by layoutFile_data to their default-column procedures; any other name
// yields nullptr, which the caller invokes without a check, so every row must use one of these
// three names.
DefaultColumns procedureNamed(const QString &name) {
    if (name == u"Spzl")
        return defaultProductColumns;
    if (name == u"Ztxz")
        return defaultAccountSetColumns;
    if (name == u"XsMxtj")
        return defaultSalesDetailColumns;
    return nullptr;
}

// Field names in the set's current order; comparing two such lists checks that two sets hold the
// same columns in the same places.
QStringList fieldOrder(const ColumnSet &cols) {
    QStringList names;
    for (const ColumnInfo &col : cols.columns)
        names << col.fieldName;
    return names;
}

// A set of columns named A, B, C, ... with the given order numbers.
ColumnSet withOrderNumbers(const QList<int> &numbers) {
    ColumnSet cols;
    for (int i = 0; i < numbers.size(); ++i) {
        ColumnInfo col;
        // Index i gives the letter 'A' + i, so the third entry is named C.
        col.fieldName = QString(QChar(u'A' + i));
        col.order = numbers[i];
        cols.columns << col;
    }
    return cols;
}

} // namespace

class TestColumnSet final : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function; resetting the global settings here keeps a
    // change such as amountDecimals = 3 in applyDisplayFormatsSetsFormats from reaching later
    // tests.
    void init() { systemSettings() = SystemSettings(); }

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
    void applyDisplayFormatsSetsFormats();
    void displayFormatTexts_data();
    void displayFormatTexts();

    void orderAndWidthsFromDataGrid();
    void entryGridColumnsAndTakeBack();
};

void TestColumnSet::layoutFile_data() {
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

// Each row runs a full cycle: default columns, the fixture's layout.db applied, the result saved
// to a temporary file and compared byte for byte with expected.db, then the saved file loaded into
// a fresh default set, which must give the same text and column order again.
void TestColumnSet::layoutFile() {
    QFETCH(QString, set);
    QFETCH(QString, fixture);
    const QString input = Fixtures + fixture + "/layout.db";
    const QString expectedFile = Fixtures + fixture + "/expected.db";
    const QByteArray expected = readAll(expectedFile);
    // Needed because readAll returns empty on a failed open; without it a missing expected.db and
    // an empty saved file would compare equal.
    QVERIFY(!expected.isEmpty());
    // The directory and saved.db are removed when dir goes out of scope at the end of the row.
    QTemporaryDir dir;

    ColumnSet cols;
    // The defaults must be in place before loadLayout, because captions, types and decimals stay
    // as the procedure set them and the file only adjusts the columns already there.
    procedureNamed(set)(cols);
    cols.loadLayout(input);
    const QString saved = dir.filePath("saved.db");
    QVERIFY(cols.saveLayout(saved));
    // Comparing as text first gives a readable diff on failure; the byte comparison after it still
    // matters, because fromUtf8 turns invalid sequences into replacement characters, so differing
    // bytes could compare equal as text.
    QCOMPARE(QString::fromUtf8(readAll(saved)), QString::fromUtf8(expected));
    QCOMPARE(readAll(saved), expected);

    // What was written reads back to the same set.
    ColumnSet again;
    procedureNamed(set)(again);
    again.loadLayout(saved);
    // Loading the file the set itself wrote must change nothing, so the reloaded set renders to
    // expected.db again.
    QCOMPARE(again.layoutFileText(), expected);
    QCOMPARE(fieldOrder(again), fieldOrder(cols));
    // Captions, types and decimals never come from the file.
    for (const ColumnInfo &col : std::as_const(again.columns)) {
        // A fresh default set for each column supplies the value that field had before any file
        // was read.
        ColumnSet defaults;
        procedureNamed(set)(defaults);
        const ColumnInfo &def = defaults.columns[defaults.indexOfField(col.fieldName)];
        QCOMPARE(col.caption, def.caption);
        QCOMPARE(col.type, def.type);
        QCOMPARE(col.decimals, def.decimals);
    }
}

void TestColumnSet::missingFileKeepsColumnsButNamesASort() {
    ColumnSet products;
    defaultProductColumns(products);
    products.columns[3].order = 9; // would move to the end if the set were reordered
    const ColumnSet before = products;
    products.loadLayout(QStringLiteral("/nonexistent/SpzlGlSname_db1.db"));
    QCOMPARE(products.columns, before.columns);
    // The sort comes from the product defaults: SPMC, with the direction spelled DESC in capitals,
    // and the one-entry list sortFields matching sortField.
    QCOMPARE(products.sortField, QStringLiteral("SPMC"));
    QCOMPARE(products.sortDirection, QStringLiteral("DESC"));
    QCOMPARE(products.sortFields, QStringList{"SPMC"});

    // A statistics set has no sort of its own; without a file it must still give a valid
    // ORDER BY: the first column, descending.
    ColumnSet statistics;
    defaultSalesOverallColumns(statistics);
    // Before any load the statistics set has no sort, so orderByClause is empty; the failed load
    // then supplies the fallback checked below, with its direction in lowercase, unlike the
    // product set's DESC.
    QVERIFY(statistics.orderByClause().isEmpty());
    statistics.loadLayout(QStringLiteral("/nonexistent/XstjAnRSName_db1.db"));
    QCOMPARE(statistics.orderByClause(), QStringLiteral(" order by RQ desc"));
    QCOMPARE(statistics.sortFields, QStringList{"RQ"});
    QCOMPARE(statistics.sortDirections, QStringList{"desc"});
}

// saveLayout reports false when the target folder does not exist; it does not create the folder.
void TestColumnSet::unwritableFileReportsFailure() {
    ColumnSet cols;
    defaultAccountSetColumns(cols);
    QVERIFY(!cols.saveLayout(QStringLiteral("/nonexistent/folder/ztxzSnamedg1.db")));
}

void TestColumnSet::orderByXhIsTheUnstableQuicksort_data() {
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("order");
    // Traced: A=3, B=0, C=2, D=1, so ascending order numbers give B, D, C, A.
    QTest::newRow("distinct") << QList<int>{3, 0, 2, 1} << "BDCA";
    QTest::newRow("already ordered") << QList<int>{0, 1, 2, 3, 4} << "ABCDE";
    // Equal order numbers change places: a set whose file has no order numbers comes back
    // reversed, not unchanged.
    QTest::newRow("all equal") << QList<int>{0, 0, 0} << "CBA";
    // A=1, B=0, C=1, D=0: the zeros come out as D then B while the ones keep A then C, so ties
    // land in an order fixed by the sort's steps rather than by input position.
    QTest::newRow("pairs of equals") << QList<int>{1, 0, 1, 0} << "DBAC";
    // A=5, B=-2, C=0: the negative number sorts before zero, giving B, C, A.
    QTest::newRow("negative numbers") << QList<int>{5, -2, 0} << "BCA";
    QTest::newRow("single column") << QList<int>{7} << "A";
}

void TestColumnSet::orderByXhIsTheUnstableQuicksort() {
    QFETCH(QList<int>, numbers);
    QFETCH(QString, order);
    ColumnSet cols = withOrderNumbers(numbers);
    cols.sortByOrder();
    // Names are single letters, so joining them with no separator gives strings such as "BDCA".
    QCOMPARE(fieldOrder(cols).join(QString()), order);

    // An empty set must sort without error and stay empty.
    ColumnSet empty;
    empty.sortByOrder();
    QCOMPARE(empty.columnCount(), 0);
}

void TestColumnSet::orderByClause_data() {
    QTest::addColumn<int>("sortType");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("clause");
    // With the single type the lists are ignored: the clause comes from sortField and
    // sortDirection, which the note defaults set to LSH and DESC.
    QTest::newRow("single") << 0 << QStringList{"DJBH"} << QStringList{"asc"} << " order by LSH DESC";
    // Multi pairs each field with its direction, separated by commas without spaces, keeping each
    // direction as spelled.
    QTest::newRow("multi") << 1 << QStringList{"YWRQ", "DJBH"} << QStringList{"desc", "asc"}
                           << " order by YWRQ desc,DJBH asc";
    // A type with no name builds its clause from the lists, just as multi does.
    QTest::newRow("unknown type sorts like multi")
        << 7 << QStringList{"WLDW"} << QStringList{"asc"} << " order by WLDW asc";
}

void TestColumnSet::orderByClause() {
    QFETCH(int, sortType);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, values);
    QFETCH(QString, clause);
    ColumnSet cols;
    defaultNoteColumns(cols);
    // SortType(sortType) converts the row's integer, which lets a row use 7, a value with no named
    // enumerator.
    cols.sortType = SortType(sortType);
    cols.sortFields = fields;
    cols.sortDirections = values;
    QCOMPARE(cols.orderByClause(), clause);
}

void TestColumnSet::titleClick_data() {
    QTest::addColumn<int>("sortType");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("requery");
    QTest::addColumn<QString>("sortField");
    QTest::addColumn<QString>("sortValue");
    QTest::addColumn<QStringList>("sortValues");
    // Start: sortField LSH "DESC"; sortFields YWRQ asc, DJBH "Desc".
    QTest::newRow("single: other column sorts ascending") << 0 << "DJBH" << true << "DJBH"
                                                          << "asc" << QStringList{"asc", "Desc"};
    // lsh matches LSH without regard to case; sortField keeps its stored spelling and DESC turns
    // to asc.
    QTest::newRow("single: same column, any case, toggles") << 0 << "lsh" << true << "LSH"
                                                            << "asc" << QStringList{"asc", "Desc"};
    // djbh finds DJBH in the list and its Desc becomes asc, so a stored direction is read without
    // case and written in lowercase, while sortField stays LSH.
    QTest::newRow("multi: sort column toggles") << 1 << "djbh" << true << "LSH"
                                                << "DESC" << QStringList{"asc", "asc"};
    QTest::newRow("multi: ascending becomes desc") << 1 << "YWRQ" << true << "LSH"
                                                   << "DESC" << QStringList{"desc", "Desc"};
    // A column missing from the multi list changes nothing and returns false, so no requery.
    QTest::newRow("multi: other column does nothing") << 1 << "WLDW" << false << "LSH"
                                                      << "DESC" << QStringList{"asc", "Desc"};
}

void TestColumnSet::titleClick() {
    QFETCH(int, sortType);
    QFETCH(QString, clicked);
    QFETCH(bool, requery);
    QFETCH(QString, sortField);
    QFETCH(QString, sortValue);
    QFETCH(QStringList, sortValues);
    // The scripted dialog service collects the messages raised while it exists; the last check
    // below requires none for these known types.
    ScriptedDialogService dialogs;
    ColumnSet cols;
    defaultNoteColumns(cols);
    cols.sortType = SortType(sortType);
    cols.sortFields = {"YWRQ", "DJBH"};
    cols.sortDirections = {"asc", "Desc"};
    QCOMPARE(cols.titleClick(clicked), requery);
    QCOMPARE(cols.sortField, sortField);
    QCOMPARE(cols.sortDirection, sortValue);
    QCOMPARE(cols.sortDirections, sortValues);
    QVERIFY(dialogs.messages().isEmpty());

    // A second click on the same column turns the direction back.
    if (sortType == 0) {
        cols.titleClick(clicked);
        QCOMPARE(cols.sortDirection, QStringLiteral("desc"));
    }
}

// An unknown sort type makes titleClick raise one message with a fixed text and caption, still
// return true so the caller requeries, and leave both directions as they were.
void TestColumnSet::titleClickWithUnknownSortTypeReportsAndRequeries() {
    ScriptedDialogService dialogs;
    ColumnSet cols;
    defaultNoteColumns(cols);
    cols.sortType = SortType(7);
    // Copy taken before the click, to show afterwards that no direction changed.
    const ColumnSet before = cols;
    QVERIFY(cols.titleClick(QStringLiteral("LSH")));
    QCOMPARE(dialogs.texts(), QStringList{"出现程序错误，请和厂商联系。错误号：201010091033"});
    QCOMPARE(dialogs.lastMessage().caption, QStringLiteral("友情提示："));
    QCOMPARE(cols.sortDirection, before.sortDirection);
    QCOMPARE(cols.sortDirections, before.sortDirections);
}

void TestColumnSet::sortArrowsAndButtonCaption() {
    ColumnSet cols;
    defaultNoteColumns(cols);
    // The note defaults sort LSH with DESC, giving a down arrow.
    QCOMPARE(cols.sortArrow("LSH"), QStringLiteral("↓"));
    cols.sortDirection = QStringLiteral("ASC");
    QCOMPARE(cols.sortArrow("LSH"), QStringLiteral("↑"));
    QCOMPARE(cols.sortArrow("lsh"), QString()); // exact comparison
    QCOMPARE(cols.sortArrow("DJBH"), QString());
    QCOMPARE(cols.sortButtonCaption(), QStringLiteral("单列排序"));

    cols.sortType = SortType::MultiColumn;
    cols.sortFields = {"YWRQ", "DJBH"};
    // In multi mode each listed field takes its arrow from its own direction: Asc gives up despite
    // its mixed case, anything else, even x, gives down, and the unlisted LSH gets none.
    cols.sortDirections = {"Asc", "x"};
    QCOMPARE(cols.sortArrow("YWRQ"), QStringLiteral("↑"));
    QCOMPARE(cols.sortArrow("DJBH"), QStringLiteral("↓"));
    QCOMPARE(cols.sortArrow("LSH"), QString());
    QCOMPARE(cols.sortButtonCaption(), QStringLiteral("多列排序"));
    // Type 7 takes arrows from the lists as multi does, yet the button shows the single-sort
    // caption.
    cols.sortType = SortType(7);
    QCOMPARE(cols.sortArrow("YWRQ"), QStringLiteral("↑"));
    QCOMPARE(cols.sortButtonCaption(), QStringLiteral("单列排序"));

    // withoutSortArrows strips every arrow, here three mixed ones, leaving the bare title.
    QCOMPARE(ColumnSet::withoutSortArrows("单据编号↑↓↑"), QStringLiteral("单据编号"));
}

void TestColumnSet::sqlAndLookups() {
    ColumnSet cols;
    defaultNoteLineColumns(cols);
    // Field names appear as the set stores them, lsh in lowercase, joined by commas after "select
    // ".
    QCOMPARE(cols.selectClause(), QStringLiteral("select lsh,XH,SPMC,XHGG,DW,DJ,SL,JE,BZ"));
    QCOMPARE(cols.indexOfField("LSH"), 0);
    // Field lookup ignores case, so je finds JE at 7; an unknown field gives -1.
    QCOMPARE(cols.indexOfField("je"), 7);
    QCOMPARE(cols.indexOfField("NOPE"), -1);
    QCOMPARE(cols.indexOfCaption("金额"), 7);
    // Caption lookup searches captions only: JE is column 7's field yet gives -1, and LSH is found
    // because column 0's caption matches it.
    QCOMPARE(cols.indexOfCaption("LSH"), 0);
    QCOMPARE(cols.indexOfCaption("JE"), -1);
    // An empty set gives "select " with its trailing space and no fields.
    QCOMPARE(ColumnSet().selectClause(), QStringLiteral("select "));

    ColumnSet products;
    defaultProductColumns(products);
    products.columns[2].visibility = ColumnVisibility::Hidden; // hidden by the operator: still a report field
    // Each entry is FIELD=caption; the column hidden above at index 2 still appears, so hiding a
    // column does not remove its field from the list.
    QCOMPARE(products.fieldAliases(),
             (QStringList{"SPMC=商品名称", "XHGG=型号规格", "DW=单位", "DJ=单价", "BZ=备注", "JM=简码"}));
}

void TestColumnSet::applyDisplayFormatsSetsFormats() {
    systemSettings().amountDecimals = 3;
    ColumnSet cols;
    defaultNoteColumns(cols);
    cols.columns[cols.indexOfField("YF")].decimals = -1;
    cols.columns[cols.indexOfField("DJJE")].decimals = 0;
    // Table fields are in lowercase while the set's are not, so formats are matched to set columns
    // by name without regard to case.
    DataTable table({{"djje", FieldKind::Decimal},
                     {"yf", FieldKind::Decimal},
                     {"yhje", FieldKind::Decimal},
                     {"ywrq", FieldKind::Date},
                     {"lrsj", FieldKind::DateTime},
                     {"djbh", FieldKind::Text},
                     {"yx", FieldKind::Integer},
                     {"extra", FieldKind::Decimal}});
    table.setDisplayFormat(7, QStringLiteral("0.0"));
    cols.applyDisplayFormats(table);
    // Decimals of 0 and of -1 both give the bare "0." format.
    QCOMPARE(table.displayFormat(0), QStringLiteral("0."));
    QCOMPARE(table.displayFormat(1), QStringLiteral("0."));
    // YHJE keeps its default decimals and shows three places, matching the amountDecimals of 3 set
    // above.
    QCOMPARE(table.displayFormat(2), QStringLiteral("0.000"));
    // Dates use mm for the month; the date-time format below uses nn for minutes.
    QCOMPARE(table.displayFormat(3), QStringLiteral("yyyy-mm-dd"));
    QCOMPARE(table.displayFormat(4), QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    // Text and integer fields get no format.
    QCOMPARE(table.displayFormat(5), QString());
    QCOMPARE(table.displayFormat(6), QString());
    QCOMPARE(table.displayFormat(7), QStringLiteral("0.0")); // no column: left alone
}

void TestColumnSet::displayFormatTexts_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Wraps Money::fromString in a QVariant so rows carry Money values rather than doubles.
    const auto money = [](const char *text) { return QVariant::fromValue(Money::fromString(text)); };
    // -2.345 at two places rounds to -2.35, away from zero.
    QTest::newRow("money rounds half away from zero") << "0.00" << money("-2.345") << "-2.35";
    // "0." means zero places, so 12.5 rounds up to 13.
    QTest::newRow("money, no decimals") << "0." << money("12.5") << "13";
    // Eighteen significant digits exceed what a double holds exactly, so this row fails if the
    // amount passes through a double.
    QTest::newRow("largest amount stays exact")
        << "0.0000" << money("-99999999999999.9999") << "-99999999999999.9999";
    QTest::newRow("smallest step") << "0.0000" << money("0.0001") << "0.0001";
    // An integer takes the format's places: 5 becomes 5.00.
    QTest::newRow("integer with decimals") << "0.00" << QVariant(qint64(5)) << "5.00";
    // With no format, trailing zeros are dropped: 3.1400 shows as 3.14.
    QTest::newRow("money without format") << "" << money("3.1400") << "3.14";
    QTest::newRow("null") << "0.00" << QVariant() << "";
    QTest::newRow("date") << "yyyy-mm-dd" << QVariant(QDate(2011, 11, 7)) << "2011-11-07";
    QTest::newRow("date and time, nn minutes")
        << "yyyy-mm-dd hh:nn:ss" << QVariant(QDateTime(QDate(2011, 3, 1), QTime(9, 5, 7)))
        << "2011-03-01 09:05:07";
    // A plain date shown with a time format gets midnight.
    QTest::newRow("date shown with time format")
        << "yyyy-mm-dd hh:nn:ss" << QVariant(QDate(2011, 3, 1)) << "2011-03-01 00:00:00";
    QTest::newRow("text ignores number format") << "0.00" << QVariant(QStringLiteral("abc")) << "abc";
}

void TestColumnSet::displayFormatTexts() {
    QFETCH(QString, format);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(DisplayFormat(format).apply(value), text);
}

void TestColumnSet::orderAndWidthsFromDataGrid() {
    ColumnSet cols;
    defaultSalesDetailColumns(cols);
    // Column 3 is not ZSL, whose order stays 0 below, so this 42 is replaced by a grid position.
    cols.columns[3].order = 42;
    cols.takeOrderAndWidthsFromDataGrid(
        {{"zje", "总金额↓", 120}, {"RQ", "日期", 60}, {"nope", "?", 5}, {"pjj", "均价", 0}});
    // Position in the grid becomes the order number; a grid column unknown to the set counts
    // as a position all the same.
    QCOMPARE(cols.columns[cols.indexOfField("zje")].order, 0);
    QCOMPARE(cols.columns[cols.indexOfField("zje")].width, 120);
    QCOMPARE(cols.columns[cols.indexOfField("RQ")].order, 1);
    QCOMPARE(cols.columns[cols.indexOfField("PJJ")].order, 3);
    // A width of 0 is taken as given.
    QCOMPARE(cols.columns[cols.indexOfField("PJJ")].width, 0);
    QCOMPARE(cols.columns[cols.indexOfField("ZSL")].order, 0); // not in the grid: unchanged
    QCOMPARE(cols.columns[cols.indexOfField("ZSL")].width, 80);
    cols.sortByOrder();
    // zje and ZSL share order 0 and zje comes first; RQ at 1 and PJJ at 3 follow.
    QCOMPARE(fieldOrder(cols), (QStringList{"zje", "ZSL", "RQ", "PJJ"}));
}

void TestColumnSet::entryGridColumnsAndTakeBack() {
    ColumnSet lines;
    defaultNoteLineColumns(lines);
    QStringList titles;
    for (const GridColumnState &c : lines.entryGridColumns())
        titles << c.title;
    // The note line set has nine fields but eight titles appear; lsh is not among them, and 序号 is
    // XH's caption.
    QCOMPARE(titles, (QStringList{"序号", "商品名称", "型号规格", "单位", "单价", "数量", "金额", "备注"}));
    // The first grid column is 30 wide.
    QCOMPARE(lines.entryGridColumns().first().width, 30);

    // Operator choices: "not filled in" drops a column from the grid.
    lines.columns[lines.indexOfField("XHGG")].entryMode = EntryMode::NotFilled;
    // One NotFilled column takes the grid from eight to seven columns.
    QCOMPARE(lines.entryGridColumns().size(), 7);

    // Only one filled-in column still gives two grid columns.
    ColumnSet one;
    // A is filled in and B is never filled in, so only A can reach the grid.
    one.columns = {ColumnInfo{"A", "甲", 0, 50, ColumnAlignment::Center, ColumnType::Text,
                              ColumnVisibility::Shown, EntryMode::Filled, -1, false},
                   ColumnInfo{"B", "乙", 0, 60, ColumnAlignment::Center, ColumnType::Text,
                              ColumnVisibility::Shown, EntryMode::NeverFilled, -1, false}};
    // The grid still has two columns, with A's caption in the second.
    QCOMPARE(one.entryGridColumns().size(), 2);
    QCOMPARE(one.entryGridColumns()[1].title, QStringLiteral("甲"));
    ColumnSet none = one;
    none.columns[0].entryMode = EntryMode::NotFilled;
    // With no filled-in column at all the grid keeps two columns, the second untitled.
    QCOMPARE(none.entryGridColumns().size(), 2);
    QCOMPARE(none.entryGridColumns()[1].title, QString());

    // Taking back matches titles without case, column 0 included ("序号" is XH's caption).
    lines.takeOrderAndWidthsFromEntryGrid({{{}, "序号", 30}, {{}, "备注", 99}, {{}, "商品名称", 150}});
    // Position in the list becomes the order number and the width comes along: 序号 at 0 sets XH's
    // width, 备注 at 1 gives BZ order 1 and width 99, 商品名称 at 2 gives SPMC order 2.
    QCOMPARE(lines.columns[lines.indexOfField("XH")].width, 30);
    QCOMPARE(lines.columns[lines.indexOfField("BZ")].order, 1);
    QCOMPARE(lines.columns[lines.indexOfField("BZ")].width, 99);
    QCOMPARE(lines.columns[lines.indexOfField("SPMC")].order, 2);
    // DJ is not in the list and keeps its default width of 80.
    QCOMPARE(lines.columns[lines.indexOfField("DJ")].width, 80);
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication, so no GUI is needed; the moc include
// supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_GUILESS_MAIN(TestColumnSet)
#include "tst_columnset.moc"
