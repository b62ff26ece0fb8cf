// The amounts of a note's lines and its total: exact, rounded once, refused beyond NUMERIC(18,4).
#include "NoteAmounts.h"

#include <QtTest>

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
    QTest::newRow("halves away from zero") << "螺丝"
                                           << "0.125"
                                           << "-1"
                                           << "3,0,2"
                                           << "0.125|-1|-0.13";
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
    QTest::newRow("misplaced comma and exponent") << "螺丝"
                                                  << "1,00"
                                                  << "1e3"
                                                  << "2,2,2"
                                                  << "1,00|1e3||price,quantity";
    QTest::newRow("empty cells") << "螺丝"
                                 << ""
                                 << ""
                                 << "2,2,2"
                                 << "0.00|0.00|0.00";
    QTest::newRow("no decimals") << "螺丝"
                                 << "12.5"
                                 << "3"
                                 << "0,0,0"
                                 << "13|3|39";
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
    const QStringList d = decimals.split(u',');
    const AmountDecimals places{d[0].toInt(), d[1].toInt(), d[2].toInt()};
    if (expected == u"overflow") {
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, calculateLine(name, price, quantity, places));
        return;
    }
    const QStringList e = expected.split(u'|');
    const QString refused = e.value(3);
    QCOMPARE(calculateLine(name, price, quantity, places),
             (LineAmounts{e[0], e[1], e[2], refused.contains("price"), refused.contains("quantity")}));
}

void TestNoteAmounts::totalIsExact() {
    // Ten times 0.10 is 1.00 exactly; empty cells (a line without an amount) count 0.
    QStringList amounts;
    for (int i = 0; i < 10; ++i)
        amounts << "0.10";
    amounts << ""
            << "x";
    QCOMPARE(sumAmounts(amounts).toString(2), QString("1.00"));
    QCOMPARE(sumAmounts({"-5.55", "5.55"}), Money());
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, sumAmounts({"99999999999999.99", "0.01"}));
}

QTEST_GUILESS_MAIN(TestNoteAmounts)
#include "tst_noteamounts.moc"
