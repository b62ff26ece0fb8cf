// The rows of the line grid as a model, checked by QAbstractItemModelTester while it is edited:
// columns by field, typed cells read once, refused texts kept and marked, stored lines shown as
// stored, rows added and removed, the typed lines handed on.
#include "NoteLineModel.h"

#include "DefaultColumnSets.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

ColumnSet lineColumns() {
    ColumnSet columns;
    defaultNoteLineColumns(columns);
    return columns;
}

QStringList headerOf(const NoteLineModel &model) {
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal).toString();
    return out;
}

// The texts of a row as shown, from column 1; refused cells marked with '!'.
QString rowText(const NoteLineModel &model, int row) {
    QStringList cells;
    for (int c = 1; c < model.columnCount(); ++c) {
        const QModelIndex i = model.index(row, c);
        cells << i.data().toString() + (i.data(NoteLineModel::RefusedRole).toBool() ? "!" : "");
    }
    return cells.join(u'¦');
}

} // namespace

class TestNoteLineModel : public QObject {
    Q_OBJECT
private slots:
    void columnsByField_data();
    void columnsByField();
    void typedOnce();
    void storedLinesAndRows();

private:
    void attach(NoteLineModel &model) {
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestNoteLineModel::columnsByField_data() {
    QTest::addColumn<QString>("change"); // of the default line columns
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("fields");
    const QStringList all{"spmc", "xhgg", "dw", "dj", "sl", "je", "bz"};
    QTest::newRow("default") << "" << QStringList{"序号", "商品名称", "型号规格", "单位",
                                                  "单价", "数量",     "金额",     "备注"}
                             << all;
    QTest::newRow("型号规格 switched to 不填")
        << "XHGG not filled" << QStringList{"序号", "商品名称", "单位", "单价", "数量", "金额", "备注"}
        << QStringList{"spmc", "dw", "dj", "sl", "je", "bz"};
    QTest::newRow("captions renamed")
        << "SPMC caption 品名"
        << QStringList{"序号", "品名", "型号规格", "单位", "单价", "数量", "金额", "备注"} << all;
}

void TestNoteLineModel::columnsByField() {
    QFETCH(QString, change);
    QFETCH(QStringList, header);
    QFETCH(QStringList, fields);
    ColumnSet columns = lineColumns();
    if (change.contains("not filled"))
        columns.columns[columns.indexOfField("XHGG")].entryMode = EntryMode::NotFilled;
    if (change.contains("品名"))
        columns.columns[columns.indexOfField("SPMC")].caption = "品名";
    NoteLineModel model;
    attach(model);
    model.setDecimals([] { return AmountDecimals{2, 2, 2}; });
    model.setColumns(columns);
    model.setRowCount(2);
    QCOMPARE(headerOf(model), header);
    QCOMPARE(model.fields(), fields);
    QCOMPARE(model.columnOf("xhgg") > 0, fields.contains("xhgg"));
    // Column 0 is where the view numbers the rows; 金额 is calculated, never typed.
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(model.flags(model.index(0, model.columnOf("je"))) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(0, model.columnOf("sl"))) & Qt::ItemIsEditable);

    // Figures go by field, whatever the captions say.
    model.setData(model.index(0, model.columnOf("spmc")), "螺丝");
    model.setData(model.index(0, model.columnOf("dj")), "1.5");
    model.setData(model.index(0, model.columnOf("sl")), "4");
    QCOMPARE(model.index(0, model.columnOf("je")).data().toString(), QString("6.00"));
    QCOMPARE(model.total(), Money::parse("6"));
}

void TestNoteLineModel::typedOnce() {
    NoteLineModel model;
    attach(model);
    model.setDecimals([] { return AmountDecimals{2, 3, 2}; });
    model.setColumns(lineColumns());
    model.setRowCount(3);
    QSignalSpy refused(&model, &NoteLineModel::numberRefused);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy totals(&model, &NoteLineModel::totalChanged);
    const auto set = [&model](int row, const char *field, const QString &text) {
        QVERIFY(model.setData(model.index(row, model.columnOf(field)), text));
    };

    // A number typed before the product is no line's: gone on its line's calculation.
    set(0, "sl", "3");
    QCOMPARE(rowText(model, 0), QString("¦¦¦¦¦¦"));
    set(0, "spmc", "  螺丝 ");
    set(0, "dj", "１２.３４６");
    set(0, "sl", " 3");
    QCOMPARE(rowText(model, 0), QString("  螺丝 ¦¦¦12.35¦3.000¦37.05¦"));
    QCOMPARE(refused.count(), 0);
    QVERIFY(totals.count() >= 4);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).value<QModelIndex>().row(), 0);

    // A text that does not read stays, marked, and the line has no amount; it is signalled once.
    set(1, "spmc", "螺母");
    set(1, "dj", "12x");
    QCOMPARE(rowText(model, 1), QString("螺母¦¦¦12x!¦0.000¦¦"));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().at(0).value<QModelIndex>(), model.index(1, model.columnOf("dj")));
    QCOMPARE(model.firstRefused(), model.index(1, model.columnOf("dj")));
    // Nothing to store while it stands; the rows seen are still there to name it.
    QVERIFY(!model.lines());
    set(1, "bz", "急");
    QCOMPARE(refused.count(), 1);
    QCOMPARE(model.total(), Money::parse("37.05"));
    set(1, "dj", "2");
    QVERIFY(!model.firstRefused().isValid());

    // The typed lines: texts trimmed, numbers as read, empty rows included.
    const std::optional<QList<NoteLine>> lines = model.lines();
    QVERIFY(lines);
    QCOMPARE(lines->size(), 3);
    QCOMPARE((*lines)[0].productName, QString("螺丝"));
    QCOMPARE((*lines)[0].price, Money::parse("12.35"));
    QCOMPARE((*lines)[0].amount, Money::parse("37.05"));
    QCOMPARE((*lines)[1].remarks, QString("急"));
    QVERIFY(!(*lines)[2].isLine());
    model.trimTexts();
    QCOMPARE(model.index(0, model.columnOf("spmc")).data().toString(), QString("螺丝"));

    // A product from a list: its fields by name, then the line is calculated.
    model.setLineValues(
        2,
        {{"spmc", "垫片"}, {"dw", "盒"}, {"dj", QVariant::fromValue(*Money::parse("0.125"))}, {"jm", "DP"}});
    QCOMPARE(rowText(model, 2), QString("垫片¦¦盒¦0.13¦0.000¦0.00¦"));

    // Beyond NUMERIC(18,4): the line has no amount, and that is said.
    QSignalSpy overflow(&model, &NoteLineModel::amountOverflowed);
    set(2, "dj", "99999999999999");
    set(2, "sl", "10");
    QCOMPARE(overflow.count(), 1);
    QCOMPARE(model.index(2, model.columnOf("je")).data().toString(), QString());
    QVERIFY(!model.recalculateAll());
}

void TestNoteLineModel::storedLinesAndRows() {
    NoteLineModel model;
    attach(model);
    model.setDecimals([] { return AmountDecimals{2, 2, 2}; });
    model.setColumns(lineColumns());
    model.setRowCount(2);
    NoteLine first{"螺丝", "M3", "盒", *Money::parse("1.2345"), *Money::parse("10"), *Money::parse("99"), ""};
    NoteLine second{"螺母", "M3", "盒", *Money::parse("2"), *Money::parse("5"), *Money::parse("10"), "备"};
    NoteLine third{"垫片", "", "", Money(), *Money::parse("1"), Money(), ""};
    QSignalSpy totals(&model, &NoteLineModel::totalChanged);
    model.setLines({first, second, third});
    // More lines than rows: a row each; numbers at their places, the amounts as stored.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(rowText(model, 0), QString("螺丝¦M3¦盒¦1.23¦10.00¦99.00¦"));
    QCOMPARE(rowText(model, 2), QString("垫片¦¦¦0.00¦1.00¦0.00¦"));
    QCOMPARE(totals.count(), 0);
    // A change calculates its line again.
    model.setData(model.index(0, model.columnOf("bz")), "改");
    QCOMPARE(model.index(0, model.columnOf("je")).data().toString(), QString("12.30"));
    QCOMPARE(model.total(), Money::parse("22.30"));

    // Rows come and go; the others keep their cells.
    QVERIFY(model.insertRows(1, 2));
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(rowText(model, 1), QString("¦¦¦¦¦¦"));
    QCOMPARE(model.line(3).productName, QString("螺母"));
    QVERIFY(model.removeRows(0, 2));
    QCOMPARE(model.line(1).productName, QString("螺母"));
    QCOMPARE(model.total(), Money::parse("10"));
    model.setRowCount(0);
    QCOMPARE(model.rowCount(), 1);
    model.clearCells();
    QCOMPARE(rowText(model, 0), QString("¦¦¦¦¦¦"));
    QCOMPARE(model.total(), Money());
}

QTEST_GUILESS_MAIN(TestNoteLineModel)
#include "tst_notelinemodel.moc"
