// A window with the two grids of the delivery-note list, for looking at them as a user would
// (not a test, not installed):  demo_listgrid [--scroll]
#include "DataTable.h"
#include "DefaultColumnSets.h"
#include "GlobalInfo.h"
#include "ListGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QSplitter>

namespace {

// Forty header rows, with one field for each name in main's shown list, so every visible column
// has data to display.
DataTable headers() {
    DataTable t({{"LSH", FieldKind::Text},
                 {"DJBH", FieldKind::Text},
                 {"WLDW", FieldKind::Text},
                 {"JSR", FieldKind::Text},
                 {"DJJE", FieldKind::Decimal},
                 {"YHJE", FieldKind::Decimal},
                 {"BDYS", FieldKind::Decimal},
                 {"YJQ", FieldKind::Integer},
                 {"YX", FieldKind::Integer},
                 {"YSH", FieldKind::Integer},
                 {"YWRQ", FieldKind::Date},
                 {"LRSJ", FieldKind::DateTime},
                 {"BZ", FieldKind::Text}});
    const QStringList customers = {"甲公司", "乙商贸有限公司", "丙电子科技", "丁五金建材店"};
    for (int i = 0; i < 40; ++i) {
        // The amount grows with i. For i = 0 it is 1234567 units and for i = 39 it is 49382680,
        // which is still below the 99999999 modulus.
        const Money amount = Money::fromUnits(qint64(1234567) * (i + 1) % 99999999);
        // Numbers count down from the first row. For i = 0, LSH is 20111107100000040 and DJBH is
        // SHD-0040; for i = 39 they are 20111107100000001 and SHD-0001. The flags are 0 or 1
        // derived from i, the date steps back one day per row, and i is used as the minute of the
        // entry time. Only row 0 gets a remark long enough to overrun its column.
        t.appendRow({QStringLiteral("201111071000%1").arg(40 - i, 5, 10, QChar(u'0')),
                     QStringLiteral("SHD-%1").arg(40 - i, 4, 10, QChar(u'0')), customers[i % 4],
                     i % 2 ? "张三" : "李四", QVariant::fromValue(amount),
                     QVariant::fromValue(Money::fromString("0.5")),
                     QVariant::fromValue(amount - Money::fromString("0.5")), qint64(i % 3 == 0),
                     qint64(i % 7 != 0), qint64(i % 2), QDate(2011, 11, 7).addDays(-i),
                     QDateTime(QDate(2011, 11, 7), QTime(9, i, 0)),
                     i == 0 ? "一段很长很长的备注文字，超出列宽时以省略号结束" : ""});
    }
    return t;
}

// Two detail rows, whose SL values sum to 600 and JE values to 100 in the totals row that main
// sets up.
DataTable lines() {
    DataTable t({{"lsh", FieldKind::Text},
                 {"XH", FieldKind::Integer},
                 {"SPMC", FieldKind::Text},
                 {"XHGG", FieldKind::Text},
                 {"DW", FieldKind::Text},
                 {"DJ", FieldKind::Decimal},
                 {"SL", FieldKind::Decimal},
                 {"JE", FieldKind::Decimal},
                 {"BZ", FieldKind::Text}});
    t.appendRow({"x", qint64(1), "电阻", "10K", "个", QVariant::fromValue(Money::fromString("0.5")),
                 QVariant::fromValue(Money::fromString("100")), QVariant::fromValue(Money::fromString("50")),
                 ""});
    t.appendRow({"x", qint64(2), "电容", "", "个", QVariant::fromValue(Money::fromString("0.1")),
                 QVariant::fromValue(Money::fromString("500")), QVariant::fromValue(Money::fromString("50")),
                 "加急"});
    return t;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    ColumnSet noteColumns;
    defaultNoteColumns(noteColumns);
    // Show the columns the demo has data for, check boxes included.
    const QStringList shown = {"LSH", "DJBH", "WLDW", "JSR",  "DJJE", "YHJE", "BDYS",
                               "YJQ", "YX",   "YSH",  "YWRQ", "LRSJ", "BZ"};
    // Only columns that would otherwise be shown get hidden. A column the default set already
    // hides stays hidden, even when its name is in the list.
    for (ColumnInfo &c : noteColumns.columns)
        if (c.visibility == ColumnVisibility::Shown && !shown.contains(c.fieldName))
            c.visibility = ColumnVisibility::Hidden;
    // At a width of 160, row 0's long remark is still wider than its column.
    noteColumns.columns[noteColumns.indexOfField("BZ")].width = 160;
    // The upper grid keeps two frozen columns while the rest scroll sideways.
    noteColumns.setFrozenColumnCount(2);
    ColumnSet lineColumns;
    defaultNoteLineColumns(lineColumns);

    DataTable header = headers();
    DataTable line = lines();
    // Display formats are put on the tables before the grids receive them.
    noteColumns.applyDisplayFormats(header);
    lineColumns.applyDisplayFormats(line);

    QSplitter window(Qt::Vertical);
    window.setWindowTitle(QStringLiteral("送货单据管理"));
    auto *upper = new ListGrid(&window);
    upper->setObjectName(QStringLiteral("DbGrdEhZb"));
    upper->setColumnSet(noteColumns);
    // The grid is given a pointer. header and line live in main's scope, so they outlast
    // app.exec().
    upper->setTable(&header);
    upper->showSortArrows(noteColumns);
    upper->setCurrentRow(1);
    auto *lower = new ListGrid(&window);
    lower->setObjectName(QStringLiteral("DbGrdEhCb"));
    lower->setColumnSet(lineColumns);
    lower->setTable(&line);
    lower->setTotalsRow({"SL", "JE"});
    window.resize(1000, 620);
    window.setSizes({440, 180});
    window.show();
    // With --scroll, the upper grid is scrolled fully right after the window is shown, so the far
    // end of its columns can be looked at.
    if (app.arguments().contains(QStringLiteral("--scroll")))
        upper->horizontalScrollBar()->setValue(upper->horizontalScrollBar()->maximum());
    return app.exec();
}
