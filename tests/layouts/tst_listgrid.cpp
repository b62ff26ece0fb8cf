// The list grid offscreen, on delivery notes read from a real account-set database: columns
// from a column set, the model (checked by QAbstractItemModelTester), frozen columns, title
// clicks with sort arrows and a new query, footer sums, keyboard use and the .xlsx export read
// back with xlsx2csv.

#include "DataTable.h"
#include "DataTableModel.h"
#include "DefaultColumnSets.h"
#include "EntryGridColumns.h"
#include "FirebirdConnection.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "GridFooter.h"
#include "ListGrid.h"
#include "ScriptedDialogService.h"
#include "TestHome.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Tests ListGrid offscreen on delivery-note rows. initTestCase creates an account set through
// TestHome, opens its data.mdb and inserts Notes in one transaction; that connection serves every
// test until cleanupTestCase. init resets the global systemSettings before each test, so decimals
// changed by one test do not carry into the next. Each test builds a ColumnSet, queries with
// queryHeaders or queryLines, and gives the rows to a grid by setColumnSet then setTable. Notes
// holds three customers, two staff, three note headers and three lines of the first note. With two
// amount decimals, 99999999999.9999 shows as 100000000000.00 and 0.0001 as 0.00.
const char *const Notes[] = {
    "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('C1', '客户', null, 1)",
    "insert into wldwzl (id, dwmc, lbbh, iskh) values ('W1', '甲公司', 'C1', 1)",
    "insert into wldwzl (id, dwmc, lbbh, iskh) values ('W2', '乙公司', 'C1', 1)",
    "insert into wldwzl (id, dwmc, lbbh, iskh) values ('W3', '丙公司', 'C1', 1)",
    "insert into ygfl (lbbh, lbmc, flbh, cc) values ('E1', '销售部', null, 1)",
    "insert into ygzl (id, ygxm, lbbh, kdl) values ('Y1', '张三', 'E1', 0)",
    "insert into ygzl (id, ygxm, lbbh, kdl) values ('Y2', '李四', 'E1', 0)",
    "insert into shdzb (lsh, djbh, ddh, wldw, jsr, ywrq, lrsj, yf, djje, yhje, yjje, yx, ysh, bz) values "
    "('20111107100000001', 'SHD-0003', 'D1', '甲公司', '张三', '2011-11-7', '2011-11-07 10:00:00', 0, "
    "1234.5, 0.5, 1234, 1, 1, '第一张')",
    "insert into shdzb (lsh, djbh, wldw, jsr, ywrq, lrsj, yf, djje, yhje, yjje, yx, ysh) values "
    "('20111107100000002', 'SHD-0001', '乙公司', '李四', '2011-11-8', '2011-11-08 09:05:07', 12.25, "
    "99999999999.9999, 0, 0, 1, 0)",
    "insert into shdzb (lsh, djbh, wldw, ywrq, djje, yhje, yjje, yx, ysh) values "
    "('20111107100000003', 'SHD-0002', '丙公司', '2011-11-9', 0.0001, 0, 0.0001, 0, 0)",
    "insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je) values "
    "('20111107100000001', 1, '电阻', '10K', '个', 0.5, 1.5, 0.75)",
    "insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je) values "
    "('20111107100000001', 2, '电容', null, '个', 0.1, 2.2505, 1233.75)",
    "insert into shdcb (lsh, xh, spmc, dw, dj, sl, je) values "
    "('20111107100000001', 3, '电感', '只', 0.0001, 0.0001, 0.0001)",
};

// Walks the visual positions left to right and maps each to its logical column, so titles come in
// screen order. Hidden sections are skipped, and any sort arrows stay in the titles.
QStringList visibleTitles(const ListGrid &grid) {
    QStringList titles;
    const QHeaderView *header = grid.horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            titles << grid.tableModel()->column(logical).title;
    }
    return titles;
}

// The grid as a user reads it: visible columns in screen order, texts of cells, "1"/"0" for
// check boxes.
QList<QStringList> shownRows(const ListGrid &grid) {
    QList<QStringList> rows;
    const DataTableModel *model = grid.tableModel();
    const QHeaderView *header = grid.horizontalHeader();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (header->isSectionHidden(c))
                continue;
            // Only yes/no columns answer CheckStateRole, and their display text is empty, so
            // without this they would read as empty cells.
            const QVariant check = model->index(r, c).data(Qt::CheckStateRole);
            row << (check.isValid() ? (check.value<Qt::CheckState>() == Qt::Checked ? "1" : "0")
                                    : model->index(r, c).data().toString());
        }
        rows << row;
    }
    return rows;
}

// Runs xlsx2csv with every field quoted and waits up to 60 s. A failure or a non-zero exit code
// gives an empty list, which then fails the caller's row-count check. Each output line is split
// into cells by the small CSV reader below.
QList<QStringList> readXlsx(const QString &path) {
    QProcess p;
    p.start(QStringLiteral("xlsx2csv"), {QStringLiteral("-q"), QStringLiteral("all"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << "xlsx2csv failed" << p.readAllStandardError();
        return {};
    }
    QList<QStringList> rows;
    for (const QString &line :
         QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList cells;
        QString cell;
        bool quoted = false;
        // Inside quotes, a doubled quote stands for one quote and commas belong to the cell:
        // "a""b","c,d" gives a"b and c,d. A carriage return outside quotes is dropped, so CRLF
        // output gives the same cells as LF.
        for (int i = 0; i < line.size(); ++i) {
            const QChar ch = line[i];
            if (quoted) {
                if (ch == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else if (ch == u'"') {
                    quoted = false;
                } else {
                    cell += ch;
                }
            } else if (ch == u'"') {
                quoted = true;
            } else if (ch == u',') {
                cells << cell;
                cell.clear();
            } else if (ch != u'\r') {
                cell += ch;
            }
        }
        // The last cell has no comma after it and is added here; a trailing comma yields an empty
        // last cell.
        cells << cell;
        rows << cells;
    }
    return rows;
}

// xlsx2csv truncates the day fraction of a date-time (10:00:00 is stored as 0.41666...), so it
// may read a second less than Excel shows; everything else must match exactly.
bool sameRow(const QStringList &sheet, const QStringList &grid) {
    if (sheet.size() != grid.size())
        return false;
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    for (int i = 0; i < sheet.size(); ++i) {
        if (sheet[i] == grid[i])
            continue;
        const QDateTime read = QDateTime::fromString(sheet[i], format);
        const QDateTime shown = QDateTime::fromString(grid[i], format);
        // Accepts only a sheet time exactly one second earlier than the grid's. Against 10:00:00,
        // a sheet value of 09:59:59 passes, while two seconds earlier, one second later, or a cell
        // that is not a date-time fails.
        if (!read.isValid() || !shown.isValid() || read.secsTo(shown) != 1)
            return false;
    }
    return true;
}

// Clicks the middle of the section in viewport coordinates, which take the header's scroll offset
// into account; a section scrolled out of view would be clicked outside the viewport.
void clickTitle(QHeaderView *header, int logical) {
    const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// initTestCase and cleanupTestCase run once around all slots; init runs before each one.
class TestListGrid final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void modelPassesTheModelTester();
    void columnsComeFromTheColumnSet();
    void columnOrderAndWidthsSurviveReloads();
    void frozenColumns();
    void titleClicksSortTheList();
    void footerSumsAndFixedText();
    void keyboardAndSelection();
    void exportedWorkbookEqualsTheGrid();
    void exportProblemsAreReported();
    void entryGridHeader();

private:
    DataTable queryHeaders(const ColumnSet &cols);
    DataTable queryLines(const ColumnSet &cols);

    // Created in initTestCase and deleted in cleanupTestCase, after the connection is closed.
    TestHome *m_home = nullptr;
    FirebirdConnection m_db;
};

// Any exception from opening the database or from an insert becomes a test failure; the inserts
// are committed together only after all have run.
void TestListGrid::initTestCase() {
    m_home = new TestHome;
    const QString folder = m_home->addAccountSet(QStringLiteral("x"));
    try {
        m_db.open(folder + "data.mdb");
        FirebirdTransaction tx(m_db);
        for (const char *sql : Notes)
            tx.execute(QString::fromUtf8(sql));
        tx.commit();
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
}

void TestListGrid::cleanupTestCase() {
    m_db.close();
    delete m_home;
}

// The expected texts depend on these decimals: amounts get 2 places ("1234.50"), quantities 3
// ("3.751") and prices 4.
void TestListGrid::init() {
    systemSettings() = SystemSettings();
    systemSettings().amountDecimals = 2;
    systemSettings().quantityDecimals = 3;
    systemSettings().priceDecimals = 4;
}

// Builds the statement from the set, so after titleClick changes the order clause a new query
// comes back in the new order; display formats are then applied to the fresh table.
DataTable TestListGrid::queryHeaders(const ColumnSet &cols) {
    FirebirdTransaction tx(m_db, FirebirdTransaction::Mode::ReadOnly);
    DataTable table = tx.query(cols.selectClause() + " from shdzbst" + cols.orderByClause());
    cols.applyDisplayFormats(table);
    return table;
}

// Only the three lines of the first note.
DataTable TestListGrid::queryLines(const ColumnSet &cols) {
    FirebirdTransaction tx(m_db, FirebirdTransaction::Mode::ReadOnly);
    DataTable table =
        tx.query(cols.selectClause() + " from shdcb where lsh = '20111107100000001'" + cols.orderByClause());
    cols.applyDisplayFormats(table);
    return table;
}

// The tester is attached before setTable, so it checks every reset, insert and removal below and
// fails the test on a wrong signal. Row counts go 3, then 4 after the append, 5 after the insert
// at 0, and 3 after removing rows 4 and 0; removing row 99 changes nothing.
void TestListGrid::modelPassesTheModelTester() {
    ColumnSet cols;
    defaultNoteColumns(cols);
    DataTable table = queryHeaders(cols);
    DataTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTable(&table);
    QCOMPARE(model.columnCount(), table.fieldCount()); // no column set yet: the table's fields
    ListGrid grid;
    grid.setColumnSet(cols);
    // The grid is used only to turn the column set into model columns.
    model.setColumns(grid.tableModel()->columns());
    QCOMPARE(model.rowCount(), 3);
    model.appendRow(table.row(0));
    model.insertRow(0, table.row(1));
    // The lower-case "djbh" reaches column 1, DJBH, so field names are matched without regard to
    // case.
    model.setValue(0, QStringLiteral("djbh"), QStringLiteral("NEW"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("NEW"));
    model.setRowValues(1, table.row(2));
    model.removeRow(4);
    model.removeRow(0);
    model.removeRow(99);
    QCOMPARE(model.rowCount(), 3);
    model.setColumnTitle(1, QStringLiteral("单据编号↑"));
    model.refresh();
    // Detaching empties the model; the last two calls then leave it with rows but no columns for
    // the tester to check.
    model.setTable(nullptr);
    QCOMPARE(model.rowCount(), 0);
    model.setTable(&table);
    model.setColumns({});
}

void TestListGrid::columnsComeFromTheColumnSet() {
    ColumnSet cols;
    defaultNoteColumns(cols);
    // Four changes the grid has to take over: DDH hidden, BZ left-aligned, YF right-aligned and
    // WLDW 150 wide.
    cols.columns[cols.indexOfField("DDH")].visibility = ColumnVisibility::Hidden;
    cols.columns[cols.indexOfField("BZ")].alignment = ColumnAlignment::Left;
    cols.columns[cols.indexOfField("YF")].alignment = ColumnAlignment::Right;
    cols.columns[cols.indexOfField("WLDW")].width = 150;
    DataTable table = queryHeaders(cols);
    ListGrid grid;
    grid.setColumnSet(cols);
    grid.setTable(&table);
    grid.resize(1000, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Every column is there, in array order; the hidden ones are only invisible.
    QCOMPARE(grid.model()->columnCount(), 35);
    QStringList hidden;
    for (int c = 0; c < 35; ++c) {
        QCOMPARE(grid.tableModel()->column(c).fieldName, cols.columns[c].fieldName);
        QCOMPARE(grid.model()->headerData(c, Qt::Horizontal).toString(), cols.columns[c].caption);
        if (grid.isColumnHidden(c))
            hidden << cols.columns[c].fieldName;
    }
    // DDH was hidden above; the other seven are hidden by the default set itself.
    QCOMPARE(hidden,
             (QStringList{"DDH", "WLXX", "WLDWXX", "WLDWID", "WLDWLBBH", "JSRID", "JSRLBBH", "XGCS"}));
    QCOMPARE(grid.columnWidth(cols.indexOfField("WLDW")), 150);
    // LSH keeps the default width of 80 and, below, the default centred alignment.
    QCOMPARE(grid.columnWidth(cols.indexOfField("LSH")), 80);
    const auto alignment = [&](const char *field) {
        return grid.model()
                   ->index(0, cols.indexOfField(field))
                   .data(Qt::TextAlignmentRole)
                   .value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment("BZ"), Qt::AlignLeft);
    QCOMPARE(alignment("YF"), Qt::AlignRight);
    QCOMPARE(alignment("LSH"), Qt::AlignHCenter);

    // Rows in LSH descending order; money with the amount decimals, dates by their formats,
    // yes/no columns as read-only check boxes.
    const auto text = [&](int row, const char *field) {
        return grid.model()->index(row, cols.indexOfField(field)).data().toString();
    };
    // The default order is LSH descending, so row 2 is the first note: "SHD-0003", with 1234.5
    // shown as "1234.50". Row 1 holds 99999999999.9999, which rounds up to "100000000000.00", and
    // row 0 holds 0.0001, which rounds to "0.00".
    QCOMPARE(text(2, "DJBH"), QStringLiteral("SHD-0003"));
    QCOMPARE(text(2, "DJJE"), QStringLiteral("1234.50"));
    QCOMPARE(text(2, "BDYS"), QStringLiteral("1234.00"));
    QCOMPARE(text(1, "DJJE"), QStringLiteral("100000000000.00"));
    QCOMPARE(text(0, "DJJE"), QStringLiteral("0.00"));
    QCOMPARE(text(1, "YWRQ"), QStringLiteral("2011-11-08"));
    QCOMPARE(text(1, "LRSJ"), QStringLiteral("2011-11-08 09:05:07"));
    // The third note has no entry time, and a null shows as empty text.
    QCOMPARE(text(0, "LRSJ"), QString());
    const QModelIndex yx = grid.model()->index(0, cols.indexOfField("YX"));
    QCOMPARE(yx.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(yx.data().toString(), QString());
    QVERIFY(!(yx.flags() & Qt::ItemIsUserCheckable));
    QVERIFY(!(yx.flags() & Qt::ItemIsEditable));
    QCOMPARE(
        grid.model()->index(2, cols.indexOfField("YJQ")).data(Qt::CheckStateRole).value<Qt::CheckState>(),
        Qt::Checked);
    QCOMPARE(grid.model()->index(2, cols.indexOfField("DJBH")).data(Qt::CheckStateRole), QVariant());
    // A click on a check box changes nothing.
    const QRect box = grid.visualRect(grid.model()->index(2, cols.indexOfField("YSH")));
    // The rectangle above is taken before scrolling and only checked for validity. The click goes
    // to the cell after scrollTo, and YSH of the first note must still read 1 in the table.
    grid.scrollTo(grid.model()->index(2, cols.indexOfField("YSH")));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(2, cols.indexOfField("YSH"))).center());
    QVERIFY(box.isValid());
    QCOMPARE(table.value(2, table.indexOf("YSH")).toLongLong(), 1);

    // A new column set replaces the columns and their order.
    ColumnSet lines;
    defaultNoteLineColumns(lines);
    grid.setColumnSet(lines);
    // The note-line set has 9 columns, and its column 0, LSH, is hidden.
    QCOMPARE(grid.model()->columnCount(), 9);
    QVERIFY(grid.isColumnHidden(0));
}

void TestListGrid::columnOrderAndWidthsSurviveReloads() {
    ColumnSet cols;
    defaultNoteColumns(cols);
    DataTable table = queryHeaders(cols);
    ListGrid grid;
    grid.setColumnSet(cols);
    grid.setTable(&table);
    grid.resize(800, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // The operator drags DJBH to the front and widens WLDW; the page is reloaded.
    QHeaderView *header = grid.horizontalHeader();
    // DJBH is logical column 1; moving it to visual position 0 puts it first on screen while its
    // logical index stays 1. Column 3 is WLDW.
    header->moveSection(header->visualIndex(1), 0);
    grid.setColumnWidth(3, 133);
    // Detaching and attaching a new table must keep the header's order, widths and hidden columns,
    // as the three checks below show.
    grid.setTable(nullptr);
    DataTable reloaded = queryHeaders(cols);
    grid.setTable(&reloaded);
    grid.tableModel()->refresh();
    QCOMPARE(header->logicalIndex(0), 1);
    QCOMPARE(grid.columnWidth(3), 133);
    QVERIFY(grid.isColumnHidden(cols.indexOfField("JSRID")));

    // Taken back into the set, saved and loaded, the layout gives the same grid.
    cols.takeOrderAndWidthsFromDataGrid(grid.columnStates());
    QTemporaryDir dir;
    // columnStates hands screen order and widths to the set. A fresh default set loaded from the
    // saved file then starts with DJBH and has WLDW at 133, and a grid built from it shows the
    // same visible titles in the same order.
    QVERIFY(cols.saveLayout(dir.filePath("ShdGlSname_db1.db")));
    ColumnSet loaded;
    defaultNoteColumns(loaded);
    loaded.loadLayout(dir.filePath("ShdGlSname_db1.db"));
    QCOMPARE(loaded.columns[0].fieldName, QStringLiteral("DJBH"));
    QCOMPARE(loaded.columns[loaded.indexOfField("WLDW")].width, 133);
    ListGrid again;
    again.setColumnSet(loaded);
    again.setTable(&reloaded);
    QCOMPARE(visibleTitles(again), visibleTitles(grid));
}

void TestListGrid::frozenColumns() {
    ColumnSet cols;
    defaultNoteColumns(cols);
    cols.columns[0].visibility = ColumnVisibility::Hidden; // LSH hidden: frozen counting skips it
    // With LSH hidden, the first two visible columns are logical 1 and 2.
    cols.setFrozenColumnCount(2);
    DataTable table = queryHeaders(cols);
    ListGrid grid;
    grid.setColumnSet(cols);
    grid.setTable(&table);
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QCOMPARE(grid.frozenColumns(), (QList<int>{1, 2}));
    auto *frozen = grid.findChild<QTableView *>(QStringLiteral("LumGridFrozenView"));
    QVERIFY(frozen);
    QVERIFY(frozen->isVisible());
    // The frozen view is as wide as its columns. Once column 3 is set to 100 the width becomes
    // 180, so column 1 is 80 wide, and 160 here means column 2 is 80 as well.
    QCOMPARE(frozen->width(), 160);
    // The frozen view shows only the frozen columns.
    for (int c = 0; c < 34; ++c)
        QCOMPARE(frozen->isColumnHidden(c), c != 1 && c != 2);
    // Both views share one selection model, so a selected row shows in both.
    QCOMPARE(frozen->selectionModel(), grid.selectionModel());

    // Scrolling sideways moves the others under the frozen columns, which stay in place.
    const QRect before = frozen->geometry();
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QCOMPARE(frozen->geometry(), before);
    // Going back to a column hidden under the frozen ones brings it out right beside them.
    const QModelIndex wldw = grid.model()->index(0, cols.indexOfField("WLDW"));
    grid.scrollTo(wldw);
    // WLDW is brought out just right of the 160-pixel frozen view rather than left underneath it.
    QCOMPARE(grid.visualRect(wldw).left(), 160);

    // The frozen view scrolls up and down with the grid.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QCOMPARE(frozen->verticalScrollBar()->value(), grid.verticalScrollBar()->value());

    // Dragging a column to the front freezes it instead; the frozen view follows widths.
    QHeaderView *header = grid.horizontalHeader();
    header->moveSection(header->visualIndex(cols.indexOfField("WLDW")), 0);
    // Frozen columns follow screen order: WLDW (3) is now the first visible column and DJBH (1)
    // the second, and column 2 is no longer frozen.
    QCOMPARE(grid.frozenColumns(), (QList<int>{3, 1}));
    grid.setColumnWidth(3, 100);
    QCOMPARE(frozen->columnWidth(3), 100);
    QCOMPARE(frozen->width(), 180);

    // A count of 0 hides the frozen view.
    grid.setFrozenColumnCount(0);
    QVERIFY(!frozen->isVisible());
}

void TestListGrid::titleClicksSortTheList() {
    ColumnSet cols;
    defaultNoteColumns(cols);
    // Freezes LSH, the first column; showSortArrows marks it with a down arrow from the default
    // descending order.
    cols.setFrozenColumnCount(1);
    DataTable table = queryHeaders(cols);
    ListGrid grid;
    grid.setColumnSet(cols);
    grid.setTable(&table);
    grid.showSortArrows(cols);
    grid.resize(900, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.columnTitle("LSH"), QStringLiteral("流水号↓"));

    // What a list window does with a click: apply the rules, query again, set the arrows.
    connect(&grid, &ListGrid::titleClicked, this, [&](const QString &field) {
        // titleClick returns false when the click changes nothing, and then no new query is made.
        if (!cols.titleClick(field))
            return;
        // The grid is given the table by pointer, so it is detached before the table is
        // overwritten and attached again afterwards.
        grid.setTable(nullptr);
        table = queryHeaders(cols);
        grid.setTable(&table);
        grid.showSortArrows(cols);
    });
    QSignalSpy clicks(&grid, &ListGrid::titleClicked);
    clickTitle(grid.horizontalHeader(), cols.indexOfField("DJBH"));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), QStringLiteral("DJBH"));
    // The first click on DJBH sorts ascending and takes the arrow off LSH, putting SHD-0001 in row
    // 0. A second click turns it descending, putting SHD-0003 first.
    QCOMPARE(cols.orderByClause(), QStringLiteral(" order by DJBH asc"));
    QCOMPARE(grid.columnTitle("DJBH"), QStringLiteral("单据编号↑"));
    QCOMPARE(grid.columnTitle("LSH"), QStringLiteral("流水号"));
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("SHD-0001"));

    clickTitle(grid.horizontalHeader(), cols.indexOfField("DJBH"));
    QCOMPARE(grid.columnTitle("DJBH"), QStringLiteral("单据编号↓"));
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("SHD-0003"));

    // The frozen column's title is clickable too.
    auto *frozen = grid.findChild<QTableView *>(QStringLiteral("LumGridFrozenView"));
    // A click in the frozen header is reported for the same field: the third signal names LSH,
    // which then sorts ascending.
    clickTitle(frozen->horizontalHeader(), 0);
    QCOMPARE(clicks.size(), 3);
    QCOMPARE(clicks.at(2).at(0).toString(), QStringLiteral("LSH"));
    QCOMPARE(grid.columnTitle("LSH"), QStringLiteral("流水号↑"));
    QCOMPARE(grid.columnTitle("DJBH"), QStringLiteral("单据编号"));

    // Multi-column sort: arrows on every sort column; other titles do nothing.
    cols.sortType = SortType::MultiColumn;
    cols.sortFields = {"WLDW", "YWRQ"};
    cols.sortDirections = {"desc", "asc"};
    grid.showSortArrows(cols);
    QCOMPARE(grid.columnTitle("WLDW"), QStringLiteral("客户名称↓"));
    QCOMPARE(grid.columnTitle("YWRQ"), QStringLiteral("业务日期↑"));
    QCOMPARE(grid.columnTitle("LSH"), QStringLiteral("流水号"));
    // With two sort columns, clicking YWRQ only flips its own direction from asc to desc; WLDW
    // stays first in the order clause.
    clickTitle(grid.horizontalHeader(), cols.indexOfField("YWRQ"));
    QCOMPARE(grid.columnTitle("YWRQ"), QStringLiteral("业务日期↓"));
    QCOMPARE(cols.orderByClause(), QStringLiteral(" order by WLDW desc,YWRQ desc"));
    QCOMPARE(grid.model()->index(0, cols.indexOfField("WLDW")).data().toString(), QStringLiteral("甲公司"));
}

void TestListGrid::footerSumsAndFixedText() {
    ColumnSet lines;
    defaultNoteLineColumns(lines);
    DataTable table = queryLines(lines);
    ListGrid grid;
    grid.setColumnSet(lines);
    grid.setTable(&table);
    grid.resize(800, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // There is no footer until a totals row is set.
    QVERIFY(!grid.isFooterVisible());

    // The lower-case "sl" still sums SL, since field names are matched without regard to case.
    grid.setTotalsRow({"sl", "JE"});
    QVERIFY(grid.isFooterVisible());
    // Exact sums in each column's own format: quantities 3 decimals, amounts 2.
    QCOMPARE(grid.footerText("SL"), QStringLiteral("3.751"));
    QCOMPARE(grid.footerText("JE"), QStringLiteral("1234.50"));
    QCOMPARE(grid.columnSum("SL"), Money::fromString("3.7506"));
    // "合计" on the first visible column that is not summed (lsh is hidden).
    QCOMPARE(grid.footerText("XH"), QStringLiteral("合计"));
    QCOMPARE(grid.footerText("SPMC"), QString());
    QCOMPARE(grid.footerText("DJ"), QString());

    // The footer row shows the same texts under the right columns.
    auto *footer = grid.findChild<GridFooter *>(QStringLiteral("LumGridFooter"));
    QVERIFY(footer && footer->isVisible());
    QCOMPARE(footer->text(lines.indexOfField("JE")), QStringLiteral("1234.50"));
    QCOMPARE(footer->text(lines.indexOfField("XH")), QStringLiteral("合计"));
    // The footer's bottom edge is the viewport's bottom edge, so it lies at the foot of the rows
    // area.
    QCOMPARE(footer->geometry().bottom(), grid.viewport()->geometry().bottom());

    // A row added through the model counts at once.
    grid.tableModel()->appendRow({"x",
                                  qint64(4),
                                  "新",
                                  {},
                                  {},
                                  {},
                                  QVariant::fromValue(Money::fromString("1")),
                                  QVariant::fromValue(Money::fromString("0.005")),
                                  {}});
    // The appended values follow the table's field order, and JE gets 0.005. The total becomes
    // 1234.5051, shown as "1234.51" in both the grid and the footer row.
    QCOMPARE(grid.footerText("JE"), QStringLiteral("1234.51"));
    QCOMPARE(footer->text(lines.indexOfField("JE")), QStringLiteral("1234.51"));

    // Hiding the first columns moves "合计".
    lines.columns[lines.indexOfField("XH")].visibility = ColumnVisibility::Hidden;
    // With XH hidden, SPMC is the first visible column that is not summed, so "合计" moves there.
    // The totals are set again after the new column set.
    grid.setColumnSet(lines);
    grid.setTotalsRow({"SL", "JE"});
    QCOMPARE(grid.footerText("XH"), QString());
    QCOMPARE(grid.footerText("SPMC"), QStringLiteral("合计"));

    // A fixed text anywhere; switched off, the row goes away.
    grid.setFooterText("BZ", "共4行", Qt::AlignLeft);
    // "bz" finds the text set for BZ.
    QCOMPARE(grid.footerText("bz"), QStringLiteral("共4行"));
    grid.setFooterVisible(false);
    QVERIFY(!footer->isVisible());
}

void TestListGrid::keyboardAndSelection() {
    ColumnSet cols;
    defaultNoteColumns(cols);
    DataTable one = queryHeaders(cols);
    // Many rows, so that the last ones lie below the footer unless scrolled.
    DataTable table(one.fields());
    // 200 rows cycle through the three queried ones (row i copies row i % 3); the formats are
    // applied again to this new table.
    for (int i = 0; i < 200; ++i)
        table.appendRow(one.row(i % one.rowCount()));
    cols.applyDisplayFormats(table);
    ListGrid grid;
    grid.setColumnSet(cols);
    grid.setTable(&table);
    grid.setTotalsRow({"DJJE"});
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    // Row 0 is made current before the spies are created, so they record only the moves made by
    // keys and clicks.
    grid.setCurrentRow(0);
    QSignalSpy rows(&grid, &ListGrid::currentRowChanged);
    QSignalSpy activated(&grid, &ListGrid::rowActivated);

    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.currentRow(), 1);
    QCOMPARE(rows.last().at(0).toInt(), 1);
    // The whole row is selected, and only one.
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    // Asked directly, the selection model reports a cell in every column of the row, hidden ones
    // included.
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), grid.model()->columnCount());
    QTest::keyClick(&grid, Qt::Key_PageDown);
    // PageDown moves by a page, which here is more than five rows.
    QVERIFY(grid.currentRow() > 5);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid.currentRow(), 199);
    // The last row is not hidden under the footer.
    const QRect last = grid.visualRect(grid.model()->index(199, 1));
    auto *footer = grid.findChild<GridFooter *>(QStringLiteral("LumGridFooter"));
    // The footer lies over the bottom of the viewport, so the last row's bottom must be above the
    // footer's top, which is the viewport height minus the footer height.
    QVERIFY2(last.bottom() < grid.viewport()->height() - footer->height(),
             qPrintable(QString("row bottom %1, footer top %2")
                            .arg(last.bottom())
                            .arg(grid.viewport()->height() - footer->height())));
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid.currentRow(), 0);
    // Return on the current row, 0, emits rowActivated with 0.
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 0);
    const QPoint rowTwo = grid.visualRect(grid.model()->index(2, 1)).center();
    // A click first makes row 2 current; the double click is then sent as a raw event, and the
    // activation names row 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowTwo);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, rowTwo, grid.viewport()->mapToGlobal(rowTwo),
                            Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(grid.viewport(), &doubleClick);
    QCOMPARE(activated.last().at(0).toInt(), 2);

    // Alternating rows: white, then RGB(249, 249, 249).
    QVERIFY(grid.alternatingRowColors());
    QCOMPARE(grid.palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(grid.palette().color(QPalette::AlternateBase), QColor(249, 249, 249));
    // With no edit triggers, neither keys nor mouse can start editing a cell.
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestListGrid::exportedWorkbookEqualsTheGrid() {
    // Four amount decimals, so that 99999999999.9999 and 0.0001 appear unrounded in both the grid
    // and the sheet.
    systemSettings().amountDecimals = 4;
    ColumnSet cols;
    defaultNoteColumns(cols);
    // JSR is hidden and WLDW is dragged to the front, so the sheet must follow screen order and
    // leave hidden columns out. Sort arrows are on, so the grid titles carry arrows that the sheet
    // must not.
    cols.columns[cols.indexOfField("JSR")].visibility = ColumnVisibility::Hidden;
    DataTable table = queryHeaders(cols);
    ListGrid grid;
    grid.setColumnSet(cols);
    grid.setTable(&table);
    grid.showSortArrows(cols);
    QHeaderView *header = grid.horizontalHeader();
    header->moveSection(header->visualIndex(cols.indexOfField("WLDW")), 0);
    grid.setTotalsRow({"DJJE", "YHJE", "YJJE"});

    QTemporaryDir dir;
    const QString path = dir.filePath("送货单.xlsx");
    QString error;
    QVERIFY2(grid.exportToXlsx(path, &error), qPrintable(error));
    const QList<QStringList> sheet = readXlsx(path);
    // One title row, three note rows and the footer row.
    QCOMPARE(sheet.size(), 1 + 3 + 1);

    QStringList titles = visibleTitles(grid);
    QVERIFY(titles.contains("流水号↓"));
    for (QString &t : titles)
        t = ColumnSet::withoutSortArrows(t);
    QCOMPARE(sheet[0], titles);
    QVERIFY(!titles.contains("经手人"));
    const QList<QStringList> rows = shownRows(grid);
    for (int r = 0; r < rows.size(); ++r)
        QVERIFY2(sameRow(sheet[1 + r], rows[r]),
                 qPrintable(sheet[1 + r].join(u'|') + "\n" + rows[r].join(u'|')));
    // In LSH descending order, sheet row 2 is the second note and sheet row 1 the third.
    QVERIFY(sheet[2].contains("99999999999.9999"));
    QVERIFY(sheet[1].contains("0.0001"));

    QStringList footer;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!header->isSectionHidden(c))
            footer << grid.footerText(grid.tableModel()->column(c).fieldName);
    }
    // WLDW, dragged to the front, is not summed, so it takes "合计".
    QCOMPARE(footer[0], QStringLiteral("合计"));
    // 16 digits, more than Excel keeps in a number: the sum goes as exact text.
    QCOMPARE(footer[9], QStringLiteral("100000001234.5000"));
    // DJJE sums to 1234.5 + 99999999999.9999 + 0.0001 = 100000001234.5000. The sheet's last row
    // must equal the footer texts in screen order.
    QCOMPARE(sheet[4], footer);
}

void TestListGrid::exportProblemsAreReported() {
    ScriptedDialogService dialogs;
    ColumnSet cols;
    defaultNoteColumns(cols);
    DataTable table = queryHeaders(cols);
    ListGrid grid;
    grid.setColumnSet(cols);

    // Nothing to export.
    QVERIFY(!grid.saveAsExcel());
    // Messages are taken out at each check, so the next check sees only what the following calls
    // showed.
    QCOMPARE(dialogs.takeMessages().last().text, QStringLiteral("当前没有可供操作的记录！"));
    grid.setTable(&table);

    // The file name always ends in .xlsx.
    QTemporaryDir dir;
    // A name ending in .xls is saved as list.xlsx; the only dialog shown is the save-file question
    // with the .xlsx filter.
    dialogs.queueFile(dir.filePath("list.xls"));
    QVERIFY(grid.saveAsExcel());
    QVERIFY(QFileInfo::exists(dir.filePath("list.xlsx")));
    const QList<DialogMessage> asked = dialogs.takeMessages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].kind, DialogMessage::Kind::SaveFile);
    QCOMPARE(asked[0].filter, QStringLiteral("Excel文件(*.xlsx)"));

    // An existing file is replaced only when the operator agrees.
    const QByteArray before = [&] {
        QFile f(dir.filePath("list.xlsx"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Row 0, column 1 is DJBH of the third note, which was "SHD-0002".
    table.setValue(0, 1, QStringLiteral("CHANGED"));
    // "list" without an extension leads to the existing list.xlsx, so the overwrite question
    // appears. Answering no returns false and the file keeps SHD-0002; answering yes writes
    // CHANGED.
    dialogs.queueFile(dir.filePath("list"));
    dialogs.queueAnswer(false);
    QVERIFY(!grid.saveAsExcel());
    QCOMPARE(dialogs.takeMessages().last().text, QStringLiteral("目标文件已存在，确认覆盖目标文件吗？"));
    QVERIFY(readXlsx(dir.filePath("list.xlsx"))[1].contains("SHD-0002"));
    dialogs.queueFile(dir.filePath("list.xlsx"));
    dialogs.queueAnswer(true);
    QVERIFY(grid.saveAsExcel());
    QVERIFY(readXlsx(dir.filePath("list.xlsx"))[1].contains("CHANGED"));
    // Empties the queued answers and the messages before the folder cases.
    dialogs.clear();

    // A missing folder and a folder that cannot be written to give clear messages.
    dialogs.queueFile("/nonexistent/folder/list.xlsx");
    QVERIFY(!grid.saveAsExcel());
    QCOMPARE(dialogs.takeMessages().last().text,
             QStringLiteral("保存Excel文件失败：文件夹“/nonexistent/folder”不存在。"));

    QTemporaryDir locked;
    QString readOnly = locked.path();
    // Owner read and execute without write leave the folder unwritable for a normal user. Root is
    // not stopped by that, so /proc is used instead.
    if (geteuid() == 0)
        readOnly = QStringLiteral("/proc"); // root writes through permissions; /proc takes no files
    else
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    dialogs.queueFile(readOnly + "/list.xlsx");
    QVERIFY(!grid.saveAsExcel());
    const DialogMessage message = dialogs.takeMessages().last();
    QCOMPARE(message.kind, DialogMessage::Kind::Information);
    QVERIFY2(message.text.startsWith(QStringLiteral("保存Excel文件失败：无法写入文件夹“%1”").arg(readOnly)),
             qPrintable(message.text));
    // Nothing is written; the permissions are then restored so that QTemporaryDir can delete the
    // folder.
    QVERIFY(!QFileInfo::exists(readOnly + "/list.xlsx"));
    QFile::setPermissions(locked.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(dialogs.unexpectedCalls(), 0);
}

void TestListGrid::entryGridHeader() {
    ColumnSet lines;
    defaultNoteLineColumns(lines);
    lines.columns[lines.indexOfField("SPMC")].width = 160;
    // The widget starts with 5 columns, and fillEntryGridColumns sets 8 from the note-line set.
    // Column 0 is 30 wide, and SPMC gets the 160 set above.
    QTableWidget grid(3, 5);
    fillEntryGridColumns(lines, &grid);
    QCOMPARE(grid.columnCount(), 8);
    QCOMPARE(grid.horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
    QCOMPARE(grid.columnWidth(0), 30);
    QCOMPARE(grid.horizontalHeaderItem(1)->text(), QStringLiteral("商品名称"));
    QCOMPARE(grid.columnWidth(1), 160);
    QCOMPARE(grid.horizontalHeaderItem(7)->text(), QStringLiteral("备注"));

    // Dragged and resized in the entry grid, taken back by title.
    grid.horizontalHeader()->moveSection(7, 1);
    grid.setColumnWidth(7, 55);
    lines.takeOrderAndWidthsFromEntryGrid(entryGridColumnStates(&grid));
    QCOMPARE(lines.columns[lines.indexOfField("BZ")].order, 1);
    QCOMPARE(lines.columns[lines.indexOfField("BZ")].width, 55);
    QCOMPARE(lines.columns[lines.indexOfField("SPMC")].order, 2);
}

QTEST_MAIN(TestListGrid)
#include "tst_listgrid.moc"
