// The built-in column set of every list, compared with a fixture that lists each set's columns.

#include "DefaultColInfos.h"
#include "GlobalInfo.h"

#include <QFile>
#include <QtTest>

namespace {

// Pairs a row name, which is also the fixture section key, with the procedure that fills the set.
struct NamedSet {
    const char *name;
    TLbzdSetProcedure procedure;
};

// The row names must match the fixture's section headers exactly, or a row finds no section and
// fails.
const NamedSet AllSets[] = {
    {"SpzlLbzdSetPro", SpzlLbzdSetPro},
    {"WldwLbzdSetPro", WldwLbzdSetPro},
    {"YgzlLbzdSetPro", YgzlLbzdSetPro},
    {"ShdZbzdSetPro", ShdZbzdSetPro},
    {"ShdCbzdSetPro", ShdCbzdSetPro},
    {"ShMxZbzdSetPro", ShMxZbzdSetPro},
    {"XstjZbzdSetPro", XstjZbzdSetPro},
    {"XstjAnKhZbzdSetPro", XstjAnKhZbzdSetPro},
    {"XstjAnJsrZbzdSetPro", XstjAnJsrZbzdSetPro},
    {"XsMxtjZbzdSetPro", XsMxtjZbzdSetPro},
    {"XsMxtjAnKhZbzdSetPro", XsMxtjAnKhZbzdSetPro},
    {"XsMxtjAnJsrZbzdSetPro", XsMxtjAnJsrZbzdSetPro},
    {"XsMxtjAnSpZbzdSetPro", XsMxtjAnSpZbzdSetPro},
    {"ZtxzLbzdSetPro", ZtxzLbzdSetPro},
};

// Distinct decimal settings, so that a price column reading the amount setting shows.
constexpr int PriceDecimals = 3;
constexpr int QuantityDecimals = 1;
// The three values must also differ from each other and from -1, since they are case labels in
// describe's switch and duplicate labels do not compile.
constexpr int AmountDecimals = 4;

// The fixture's sections: "[Name] sort=FIELD DIR" then one line per column.
QHash<QString, QStringList> readFixture() {
    QFile f(QStringLiteral(LAYOUT_FIXTURES "/default_sets.txt"));
    // A missing fixture gives an empty hash, so each row then fails its isEmpty check.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QStringList> sets;
    QString current;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'[')) {
            // The name lies between '[' and ']'; what follows "] " becomes the section's first
            // entry, so each section starts with its sort line and the column lines follow. Lines
            // before any header go under an empty name.
            current = line.mid(1, line.indexOf(u']') - 1);
            sets[current] << line.mid(line.indexOf(u']') + 2);
        } else {
            sets[current] << line;
        }
    }
    return sets;
}

QStringList describe(const TCols_lum &cols) {
    // These tables are indexed by enum values, so each word's position must follow the order of
    // its enum.
    static const char *types[] = {"Zs", "Wb", "Xs", "Rq", "Rqsj", "Lj"};
    static const char *displays[] = {"XianShi", "YinCang", "BiXian", "BiYin"};
    static const char *fills[] = {"TianXie", "BuTian", "BiTian", "BiBuTian"};
    static const char *alignments[] = {"left", "right", "centre"};
    // Places equal to one of the settings from init print as that setting's name, so the fixture
    // shows which setting each column reads; -1 and other values print as numbers.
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
    // Sort line first: sort=none when SortFields is empty, else SortField and SortValue.
    lines << (cols.SortFields.isEmpty() ? QStringLiteral("sort=none")
                                        : QStringLiteral("sort=%1 %2").arg(cols.SortField, cols.SortValue));
    for (const TColInfo_lum &c : cols.ColInfos)
        lines << QStringList{c.DbZdm,
                             c.CxXsm,
                             types[c.Sjlx],
                             displays[c.XSFS],
                             places(c.XSWS),
                             fills[c.TXfs],
                             c.SFZD ? "1" : "0",
                             alignments[c.Dqfs],
                             QString::number(c.Lk)}
                     .join(u'|');
    return lines;
}

} // namespace

class TestDefaultColInfos final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // XtszInfo is global; rebuilding it before each test keeps the decimal changes in
        // runningAgainKeepsOrderNumbersAndTakesNewDecimals from reaching other tests.
        XtszInfo = TXtszInfo();
        XtszInfo.DanJiaXiaoSu = PriceDecimals;
        XtszInfo.SuLiangXiaoSu = QuantityDecimals;
        XtszInfo.JinEXiaoSu = AmountDecimals;
    }

    void everySetAsListed_data();
    void everySetAsListed();
    void runningAgainKeepsOrderNumbersAndTakesNewDecimals();
    void setsWithoutInitialSortLeaveTheSortAlone();
};

void TestDefaultColInfos::everySetAsListed_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(AllSets)); ++i)
        QTest::newRow(AllSets[i].name) << i;
}

void TestDefaultColInfos::everySetAsListed() {
    QFETCH(int, index);
    static const QHash<QString, QStringList> fixture = readFixture();
    const QStringList expected = fixture.value(QString::fromLatin1(AllSets[index].name));
    QVERIFY(!expected.isEmpty());
    TCols_lum cols;
    AllSets[index].procedure(cols);
    QCOMPARE(describe(cols), expected);
    // Minus one for the section's sort line.
    QCOMPARE(cols.ColCount(), expected.size() - 1);
    // A freshly filled set carries order number 0 in every column.
    for (const TColInfo_lum &c : std::as_const(cols.ColInfos))
        QCOMPARE(c.Xh, 0);
    // Where a default sort exists it is single-field, and both lists hold just SortField and
    // SortValue.
    if (!cols.SortFields.isEmpty()) {
        QCOMPARE(cols.SortFields, QStringList{cols.SortField});
        QCOMPARE(cols.SortValues, QStringList{cols.SortValue});
        QCOMPARE(cols.SortType, SingleFieldSort);
    }
}

void TestDefaultColInfos::runningAgainKeepsOrderNumbersAndTakesNewDecimals() {
    TCols_lum lines;
    ShdCbzdSetPro(lines);
    for (int i = 0; i < lines.ColCount(); ++i) {
        lines.ColInfos[i].Xh = 100 + i;
        lines.ColInfos[i].Lk = 33;
        lines.ColInfos[i].XSFS = lxsYinCang;
    }
    // After the swap, position 2 holds the column with Xh 105 and position 5 the one with 102.
    std::swap(lines.ColInfos[2], lines.ColInfos[5]);
    XtszInfo.JinEXiaoSu = 0;
    XtszInfo.DanJiaXiaoSu = 2;
    // The rerun restores default names, widths and display modes position by position, keeps each
    // position's Xh, and reads the changed decimal settings.
    ShdCbzdSetPro(lines);
    // Columns back in their default places, each position with the number it had.
    QCOMPARE(lines.ColInfos[2].DbZdm, QStringLiteral("SPMC"));
    QCOMPARE(lines.ColInfos[2].Xh, 105);
    QCOMPARE(lines.ColInfos[5].Xh, 102);
    QCOMPARE(lines.ColInfos[8].Xh, 108);
    QCOMPARE(lines.ColInfos[5].Lk, 80);
    QCOMPARE(lines.ColInfos[5].XSFS, lxsXianShi);
    QCOMPARE(lines.ColInfos[lines.IndexOfDbZdm("JE")].XSWS, 0);
    QCOMPARE(lines.ColInfos[lines.IndexOfDbZdm("DJ")].XSWS, 2);

    // A set that had more columns is cut; one that had fewer gets new columns numbered 0.
    TCols_lum shorter;
    ShdZbzdSetPro(shorter);
    shorter.ColInfos[1].Xh = 7;
    // The longer ShdZbzdSetPro set is cut to this procedure's four columns; position 1 keeps its
    // 7.
    XsMxtjZbzdSetPro(shorter);
    QCOMPARE(shorter.ColCount(), 4);
    QCOMPARE(shorter.ColInfos[1].Xh, 7);
    TCols_lum longer;
    XsMxtjZbzdSetPro(longer);
    longer.ColInfos[3].Xh = 5;
    // The four-column set grows; position 3 keeps its 5 and added positions such as 8 start at 0.
    ShdCbzdSetPro(longer);
    QCOMPARE(longer.ColInfos[3].Xh, 5);
    QCOMPARE(longer.ColInfos[8].Xh, 0);
}

void TestDefaultColInfos::setsWithoutInitialSortLeaveTheSortAlone() {
    TCols_lum cols;
    cols.SortType = MuiltFieldSort;
    cols.SortFields = {"ZSL", "RQ"};
    cols.SortValues = {"asc", "desc"};
    cols.SortField = QStringLiteral("PJJ");
    cols.SortValue = QStringLiteral("asc");
    cols.setSuoDinLieSu(2);
    // XsMxtjAnSpZbzdSetPro has no sort of its own, so the sort type, both lists, SortField and the
    // SuoDinLieSu count of 2 all survive it.
    XsMxtjAnSpZbzdSetPro(cols);
    QCOMPARE(cols.SortType, MuiltFieldSort);
    QCOMPARE(cols.SortFields, (QStringList{"ZSL", "RQ"}));
    QCOMPARE(cols.SortField, QStringLiteral("PJJ"));
    QCOMPARE(cols.SuoDinLieSu(), 2);

    // A set with its own sort puts it in force, single-column.
    SpzlLbzdSetPro(cols);
    QCOMPARE(cols.SortType, SingleFieldSort);
    QCOMPARE(cols.SortFields, QStringList{"SPMC"});
    QCOMPARE(cols.SortValue, QStringLiteral("DESC"));
}

// Runs the tests under a QCoreApplication; the moc include provides the Q_OBJECT code for the
// class in this file.
QTEST_GUILESS_MAIN(TestDefaultColInfos)
#include "tst_defaultcolinfos.moc"
