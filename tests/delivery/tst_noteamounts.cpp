// The amounts of a note's lines and its total as the line model calculates them from typed
// cells: exact, rounded once, refused beyond NUMERIC(18,4).
#include "NoteLineModel.h"

#include "DefaultColumnSets.h"

#include <QtTest>

namespace {

// A model with the default line columns, calculating with `places`, and `rows` rows.
std::unique_ptr<NoteLineModel> modelWith(const AmountDecimals &places, int rows) {
    auto model = std::make_unique<NoteLineModel>();
    // places is captured by value, so the lambda stays valid after this function returns.
    model->setDecimals([places] { return places; });
    ColumnSet columns;
    defaultNoteLineColumns(columns);
    // The columns must be set for columnOf in typeLine to find spmc, dj, sl and je.
    model->setColumns(columns);
    model->setRowCount(rows);
    return model;
}

// Types a line's cells in the order an operator does: the product first.
void typeLine(NoteLineModel &model, int row, const QString &name, const QString &price,
              const QString &quantity) {
    model.setData(model.index(row, model.columnOf("spmc")), name);
    model.setData(model.index(row, model.columnOf("dj")), price);
    model.setData(model.index(row, model.columnOf("sl")), quantity);
}

} // namespace

class TestNoteAmounts : public QObject {
    Q_OBJECT
private slots:
    void line_data();
    void line();
    void totalIsExact();
};

void TestNoteAmounts::line_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("decimals"); // price, quantity, amount
    // price|quantity|amount[|refused cells], or "overflow"
    QTest::addColumn<QString>("expected");

    // 12.346 is shown rounded to 12.35 with two places, and the amount comes from that: 12.35 × 3
    // = 37.05, not 37.038 → 37.04.
    QTest::newRow("the amount uses the rounded price") << "螺丝"
                                                       << "12.346"
                                                       << "3"
                                                       << "2,2,2"
                                                       << "12.35|3.00|37.05";
    // 2.25 x 0.0022 = 0.00495: rounding to 4 places first would give 0.01.
    QTest::newRow("the product is rounded once") << "螺丝"
                                                 << "2.25"
                                                 << "0.0022"
                                                 << "2,4,2"
                                                 << "2.25|0.0022|0.00";
    // 0.125 × −1 = −0.125. Rounding half away from zero to two places gives −0.13, and the
    // quantity with 0 places shows −1.
    QTest::newRow("halves away from zero") << "螺丝"
                                           << "0.125"
                                           << "-1"
                                           << "3,0,2"
                                           << "0.125|-1|-0.13";
    // Full-width digits read like ASCII ones: 12.5 × 2 = 25.00.
    QTest::newRow("full-width digits") << "螺丝"
                                       << "１２.５"
                                       << "２"
                                       << "2,2,2"
                                       << "12.50|2.00|25.00";
    QTest::newRow("blanks around") << "螺丝"
                                   << "  1.5 "
                                   << " 4"
                                   << "2,2,2"
                                   << "1.50|4.00|6.00";
    // The commas are read as thousands separators: 1000.5 × 1000 = 1000500.00.
    QTest::newRow("grouping commas") << "螺丝"
                                     << "1,000.5"
                                     << "1,000"
                                     << "2,2,2"
                                     << "1000.50|1000.00|1000500.00";
    // A number the operator did not mean is never made up: the text stays, the line has no
    // amount.
    QTest::newRow("unreadable price kept") << "螺丝"
                                           << "abc"
                                           << "3"
                                           << "2,2,2"
                                           << "abc|3.00||price";
    QTest::newRow("unreadable quantity kept") << "螺丝"
                                              << "1.5"
                                              << "3469O"
                                              << "2,2,2"
                                              << "1.50|3469O||quantity";
    // A comma not on a thousands boundary and an exponent are both refused. Both texts stay and
    // both cells carry RefusedRole.
    QTest::newRow("misplaced comma and exponent") << "螺丝"
                                                  << "1,00"
                                                  << "1e3"
                                                  << "2,2,2"
                                                  << "1,00|1e3||price,quantity";
    // Empty price and quantity read as zero and show 0.00.
    QTest::newRow("empty cells") << "螺丝"
                                 << ""
                                 << ""
                                 << "2,2,2"
                                 << "0.00|0.00|0.00";
    // With 0 places, 12.5 shows as 13, and the amount is 13 × 3 = 39.
    QTest::newRow("no decimals") << "螺丝"
                                 << "12.5"
                                 << "3"
                                 << "0,0,0"
                                 << "13|3|39";
    // Even though price and quantity are typed after the empty name, the row shows none of dj, sl
    // or je.
    QTest::newRow("empty name clears the row") << ""
                                               << "5"
                                               << "2"
                                               << "2,2,2"
                                               << "||";
    QTest::newRow("blank name clears the row") << "  "
                                               << "5"
                                               << "2"
                                               << "2,2,2"
                                               << "||";
    QTest::newRow("largest amount") << "螺丝"
                                    << "99999999999999.99"
                                    << "1"
                                    << "2,2,2"
                                    << "99999999999999.99|1.00|99999999999999.99";
    // 99999999999999 × 10 = 999999999999990 has 15 integer digits, one more than the 14 that
    // NUMERIC(18,4) leaves.
    QTest::newRow("beyond NUMERIC(18,4)") << "螺丝"
                                          << "99999999999999"
                                          << "10"
                                          << "2,2,2"
                                          << "overflow";
}

void TestNoteAmounts::line() {
    QFETCH(QString, name);
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, decimals);
    QFETCH(QString, expected);
    // The three numbers are, in order, price, quantity and amount places.
    const QStringList d = decimals.split(u',');
    const AmountDecimals places{d[0].toInt(), d[1].toInt(), d[2].toInt()};
    auto model = modelWith(places, 1);
    // Counts the amountOverflowed signals emitted while the line is typed.
    QSignalSpy overflows(model.get(), &NoteLineModel::amountOverflowed);
    typeLine(*model, 0, name, price, quantity);
    const auto cell = [&model](const char *field) {
        return model->index(0, model->columnOf(field)).data().toString();
    };
    const auto refused = [&model](const char *field) {
        return model->index(0, model->columnOf(field)).data(NoteLineModel::RefusedRole).toBool();
    };
    // On overflow exactly one signal is emitted and je stays empty. lineAmount on the line's
    // stored price and quantity must throw MoneyOverflow.
    if (expected == u"overflow") {
        QCOMPARE(overflows.count(), 1);
        QCOMPARE(cell("je"), QString());
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow,
                                 lineAmount(model->line(0).price, model->line(0).quantity, places.amount));
        return;
    }
    QCOMPARE(overflows.count(), 0);
    // The fourth part is optional. e.value(3) gives an empty string when it is absent, so no cell
    // is expected to be refused.
    const QStringList e = expected.split(u'|');
    QCOMPARE(cell("dj"), e[0]);
    QCOMPARE(cell("sl"), e[1]);
    QCOMPARE(cell("je"), e[2]);
    QCOMPARE(refused("dj"), e.value(3).contains("price"));
    QCOMPARE(refused("sl"), e.value(3).contains("quantity"));
    // The typed line carries the numbers shown; a refused one keeps the note from being had.
    QCOMPARE(model->lines().has_value(), e.value(3).isEmpty());
    // Only a named, fully readable line is compared, and its amount must equal the shown je text
    // parsed as Money.
    if (e.value(3).isEmpty() && !name.trimmed().isEmpty())
        QCOMPARE(model->line(0).amount, Money::parse(e[2]).value());
}

void TestNoteAmounts::totalIsExact() {
    // Ten times 0.10 is 1.00 exactly; a row without an amount (no product, a price that does not
    // read) counts 0.
    auto model = modelWith({2, 2, 2}, 12);
    // Row 10 is left untyped and row 11 has an unreadable price, so both count 0 and the total is
    // 10 × 0.10.
    for (int r = 0; r < 10; ++r)
        typeLine(*model, r, "螺丝", "0.10", "1");
    typeLine(*model, 11, "螺母", "x", "1");
    QCOMPARE(model->total(), Money::parse("1.00"));

    // Rows 0 and 1 are overwritten, so eight rows of 0.10 remain: −5.55 + 5.55 + 0.80 = 0.80.
    typeLine(*model, 0, "螺丝", "-5.55", "1");
    typeLine(*model, 1, "螺丝", "5.55", "1");
    QCOMPARE(model->total(), Money::parse("0.80"));
    // Amounts that cancel must sum to a value equal to a default-constructed Money.
    QCOMPARE(sumAmounts({*Money::parse("-5.55"), *Money::parse("5.55")}), Money());

    // Beyond NUMERIC(18,4): no total.
    typeLine(*model, 2, "螺丝", "99999999999999.99", "1");
    QVERIFY(!model->total());
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow,
                             sumAmounts({*Money::parse("99999999999999.99"), *Money::parse("0.01")}));
}

QTEST_GUILESS_MAIN(TestNoteAmounts)
#include "tst_noteamounts.moc"
