// The built-in column set of every list, compared with a fixture that lists each set's columns.

#include "DefaultColumnSets.h"
#include "GlobalInfo.h"

#include <QFile>
#include <QtTest>

namespace {

// Pairs a row name, also used as the fixture's section key, with the procedure that fills the set.
struct NamedSet {
    const char *name;
    DefaultColumns procedure;
};

// Names keep the fixture's section headers, so each row finds its expected lines by name.
const NamedSet AllSets[] = {
    {"SpzlLbzdSetPro", defaultProductColumns},
    {"WldwLbzdSetPro", defaultPartnerColumns},
    {"YgzlLbzdSetPro", defaultEmployeeColumns},
    {"ShdZbzdSetPro", defaultNoteColumns},
    {"ShdCbzdSetPro", defaultNoteLineColumns},
    {"ShMxZbzdSetPro", defaultLineReconciliationColumns},
    {"XstjZbzdSetPro", defaultSalesOverallColumns},
    {"XstjAnKhZbzdSetPro", defaultSalesOverallByCustomerColumns},
    {"XstjAnJsrZbzdSetPro", defaultSalesOverallByHandlerColumns},
    {"XsMxtjZbzdSetPro", defaultSalesDetailColumns},
    {"XsMxtjAnKhZbzdSetPro", defaultSalesDetailByCustomerColumns},
    {"XsMxtjAnJsrZbzdSetPro", defaultSalesDetailByHandlerColumns},
    {"XsMxtjAnSpZbzdSetPro", defaultSalesDetailByProductColumns},
    {"ZtxzLbzdSetPro", defaultAccountSetColumns},
};

// Distinct decimal settings, so that a price column reading the amount setting shows.
constexpr int PriceDecimals = 3;
constexpr int QuantityDecimals = 1;
// These values double as case labels in describe, so they must stay distinct from each other and
// from -1 or the switch does not compile.
constexpr int AmountDecimals = 4;

// The fixture's sections: "[Name] sort=FIELD DIR" then one line per column.
QHash<QString, QStringList> readFixture() {
    QFile f(QStringLiteral(LAYOUT_FIXTURES "/default_sets.txt"));
    // A missing fixture yields an empty hash, and every row then fails its isEmpty check.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QStringList> sets;
    QString current;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'[')) {
            // Text between '[' and ']' is the section name; everything after "] " is stored as the
            // section's first line, the sort line, ahead of its column lines. Lines before the
            // first header go under an empty name.
            current = line.mid(1, line.indexOf(u']') - 1);
            sets[current] << line.mid(line.indexOf(u']') + 2);
        } else {
            sets[current] << line;
        }
    }
    return sets;
}

QStringList describe(const ColumnSet &cols) {
    // Each table is indexed by int(enum value), so its words must follow the order of the enum's
    // values.
    static const char *types[] = {"Zs", "Wb", "Xs", "Rq", "Rqsj", "Lj"};
    static const char *displays[] = {"XianShi", "YinCang", "BiXian", "BiYin"};
    static const char *fills[] = {"TianXie", "BuTian", "BiTian", "BiBuTian"};
    static const char *alignments[] = {"left", "right", "centre"};
    // A decimals value equal to one of the settings from init prints as that setting's name, so
    // the fixture records which setting each column follows; -1 and any other value print as
    // numbers.
    const auto places = [](int decimals) -> QString {
        switch (decimals) {
        case -1:
            return QStringLiteral("-1");
        case PriceDecimals:
            return QStringLiteral("price");
        case QuantityDecimals:
            return QStringLiteral("qty");
        case AmountDecimals:
            return QStringLiteral("amount");
        default:
            return QString::number(decimals);
        }
    };
    QStringList lines;
    // The sort line comes first, sort=none when sortFields is empty, otherwise sortField and
    // sortDirection.
    lines << (cols.sortFields.isEmpty()
                  ? QStringLiteral("sort=none")
                  : QStringLiteral("sort=%1 %2").arg(cols.sortField, cols.sortDirection));
    // One line per column, its properties joined by '|' in the fixture's order.
    for (const ColumnInfo &c : cols.columns)
        lines << QStringList{c.fieldName,
                             c.caption,
                             types[int(c.type)],
                             displays[int(c.visibility)],
                             places(c.decimals),
                             fills[int(c.entryMode)],
                             c.readOnly ? "1" : "0",
                             alignments[int(c.alignment)],
                             QString::number(c.width)}
                     .join(u'|');
    return lines;
}

} // namespace

class TestDefaultColumnSets final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The settings are global; rebuilding them before each test stops the decimal changes in
        // runningAgainKeepsOrderNumbersAndTakesNewDecimals from reaching other tests.
        systemSettings() = SystemSettings();
        systemSettings().priceDecimals = PriceDecimals;
        systemSettings().quantityDecimals = QuantityDecimals;
        systemSettings().amountDecimals = AmountDecimals;
    }

    void everySetAsListed_data();
    void everySetAsListed();
    void runningAgainKeepsOrderNumbersAndTakesNewDecimals();
    void setsWithoutInitialSortLeaveTheSortAlone();
};

void TestDefaultColumnSets::everySetAsListed_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(AllSets)); ++i)
        QTest::newRow(AllSets[i].name) << i;
}

void TestDefaultColumnSets::everySetAsListed() {
    QFETCH(int, index);
    static const QHash<QString, QStringList> fixture = readFixture();
    const QStringList expected = fixture.value(QString::fromLatin1(AllSets[index].name));
    QVERIFY(!expected.isEmpty());
    ColumnSet cols;
    AllSets[index].procedure(cols);
    QCOMPARE(describe(cols), expected);
    // The section holds one line more than the set has columns: its sort line.
    QCOMPARE(cols.columnCount(), expected.size() - 1);
    // A freshly filled set has order 0 in every column.
    for (const ColumnInfo &c : std::as_const(cols.columns))
        QCOMPARE(c.order, 0);
    // A default sort, where there is one, is single-column, with each list holding only sortField
    // or sortDirection.
    if (!cols.sortFields.isEmpty()) {
        QCOMPARE(cols.sortFields, QStringList{cols.sortField});
        QCOMPARE(cols.sortDirections, QStringList{cols.sortDirection});
        QCOMPARE(cols.sortType, SortType::SingleColumn);
    }
}

void TestDefaultColumnSets::runningAgainKeepsOrderNumbersAndTakesNewDecimals() {
    ColumnSet lines;
    defaultNoteLineColumns(lines);
    for (int i = 0; i < lines.columnCount(); ++i) {
        lines.columns[i].order = 100 + i;
        lines.columns[i].width = 33;
        lines.columns[i].visibility = ColumnVisibility::Hidden;
    }
    // After the swap, position 2 holds the column numbered 105 and position 5 the one numbered
    // 102.
    std::swap(lines.columns[2], lines.columns[5]);
    systemSettings().amountDecimals = 0;
    systemSettings().priceDecimals = 2;
    // Refilling restores names, widths and visibility by position, keeps the order number found at
    // each position, and reads the decimal settings changed just above.
    defaultNoteLineColumns(lines);
    // Columns back in their default places, each position with the number it had.
    QCOMPARE(lines.columns[2].fieldName, QStringLiteral("SPMC"));
    QCOMPARE(lines.columns[2].order, 105);
    QCOMPARE(lines.columns[5].order, 102);
    QCOMPARE(lines.columns[8].order, 108);
    QCOMPARE(lines.columns[5].width, 80);
    QCOMPARE(lines.columns[5].visibility, ColumnVisibility::Shown);
    QCOMPARE(lines.columns[lines.indexOfField("JE")].decimals, 0);
    QCOMPARE(lines.columns[lines.indexOfField("DJ")].decimals, 2);

    // A set that had more columns is cut; one that had fewer gets new columns numbered 0.
    ColumnSet shorter;
    defaultNoteColumns(shorter);
    shorter.columns[1].order = 7;
    // The note set is longer and is cut to the sales detail set's four columns; position 1 keeps
    // its 7.
    defaultSalesDetailColumns(shorter);
    QCOMPARE(shorter.columnCount(), 4);
    QCOMPARE(shorter.columns[1].order, 7);
    ColumnSet longer;
    defaultSalesDetailColumns(longer);
    longer.columns[3].order = 5;
    // The four-column set grows: position 3 keeps 5, and added positions such as 8 start at 0.
    defaultNoteLineColumns(longer);
    QCOMPARE(longer.columns[3].order, 5);
    QCOMPARE(longer.columns[8].order, 0);
}

void TestDefaultColumnSets::setsWithoutInitialSortLeaveTheSortAlone() {
    ColumnSet cols;
    cols.sortType = SortType::MultiColumn;
    cols.sortFields = {"ZSL", "RQ"};
    cols.sortDirections = {"asc", "desc"};
    cols.sortField = QStringLiteral("PJJ");
    cols.sortDirection = QStringLiteral("asc");
    cols.setFrozenColumnCount(2);
    // This procedure sets no sort, so the sort type, both lists, sortField and the frozen column
    // count of 2 all survive it.
    defaultSalesDetailByProductColumns(cols);
    QCOMPARE(cols.sortType, SortType::MultiColumn);
    QCOMPARE(cols.sortFields, (QStringList{"ZSL", "RQ"}));
    QCOMPARE(cols.sortField, QStringLiteral("PJJ"));
    QCOMPARE(cols.frozenColumnCount(), 2);

    // A set with its own sort puts it in force, single-column.
    defaultProductColumns(cols);
    QCOMPARE(cols.sortType, SortType::SingleColumn);
    QCOMPARE(cols.sortFields, QStringList{"SPMC"});
    QCOMPARE(cols.sortDirection, QStringLiteral("DESC"));
}

// Runs the tests under a QCoreApplication; the moc include provides the Q_OBJECT code for the
// class in this file.
QTEST_GUILESS_MAIN(TestDefaultColumnSets)
#include "tst_defaultcolumnsets.moc"
