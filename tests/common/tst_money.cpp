/*
 * Tests Money, a fixed-point amount counted in units of 0.0001, along with the typed-number reader
 * and the conversion of amounts into Chinese capital numerals. Data-driven cases cover parsing
 * with grouping commas and full-width characters, formatting and multiplication with rounding half
 * away from zero, and overflow reported as MoneyOverflow. Capitals round to the fen half to even
 * and are checked up to the limits of a NUMERIC(18,4) column, which holds 14 integer digits.
 */
#include "ChineseAmount.h"
#include "Money.h"
#include "TypedNumber.h"
#include "TypedNumberCases.h"

#include <QtTest>

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void typedNumbers_data();
    void typedNumbers();
    void format_data();
    void format();
    void multiply_data();
    void multiply();
    void overflowIsAnError();
    void capitals_data();
    void capitals();
    void capitalsAtTheLimitOfTheSchema();
    void digitNumerals();
};

void TestMoney::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("units");
    // One unit is 0.0001, so "12" is 120000 units.
    QTest::newRow("integer") << "12" << true << qint64(120000);
    QTest::newRow("decimals") << "-0.0001" << true << qint64(-1);
    QTest::newRow("database text") << "99999999999999.9999" << true << qint64(999999999999999999);
    // -0.00005 is half a unit; rounding away from zero gives -1 unit, not 0.
    QTest::newRow("more decimals round away from zero") << "-0.00005" << true << qint64(-1);
    QTest::newRow("leading point") << ".5" << true << qint64(5000);
    QTest::newRow("blanks") << "  3 " << true << qint64(30000);
    QTest::newRow("empty") << "" << false << qint64(0);
    // Grouping commas are valid only in groups of exactly three after a first group of one to
    // three digits, never in the decimals or at either end, as the rows below show.
    QTest::newRow("grouping commas") << "1,000,000,000" << true << qint64(10000000000000);
    QTest::newRow("grouping commas and decimals") << "-1,000.50" << true << qint64(-10005000);
    QTest::newRow("short group") << "1,00" << false << qint64(0);
    QTest::newRow("long first group") << "1000,000" << false << qint64(0);
    QTest::newRow("leading comma") << ",100" << false << qint64(0);
    QTest::newRow("trailing comma") << "1," << false << qint64(0);
    QTest::newRow("comma in the decimals") << "1.000,5" << false << qint64(0);
    QTest::newRow("letters") << "3469O" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("overflow") << "9999999999999999999" << false << qint64(0);
    // Fifteen integer digits are one more than the column holds; its largest value is
    // 99999999999999.9999, or 999999999999999999 units.
    QTest::newRow("just beyond the column") << "100000000000000" << false << qint64(0);
    // Full-width digits, sign, point and comma count as their ASCII forms, while other Unicode
    // digits and superscripts are rejected.
    QTest::newRow("full-width digits") << "１２" << true << qint64(120000);
    QTest::newRow("full-width sign and point") << "－１２．５" << true << qint64(-125000);
    QTest::newRow("full-width comma is a comma") << "１，０００" << true << qint64(10000000);
    QTest::newRow("other Unicode digits") << "١٢" << false << qint64(0);
    QTest::newRow("superscript digit") << "1²" << false << qint64(0);
}

void TestMoney::parse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, units);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), valid);
    if (valid)
        QCOMPARE(m->units(), units);
}

void TestMoney::typedNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The shared rows come from addTypedNumberRows; this test adds only that blank input reads as
    // 0.
    addTypedNumberRows();
    QTest::newRow("empty is 0") << "  "
                                << "0";
}

void TestMoney::typedNumbers() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const std::optional<Money> read = readTypedNumber(typed, 2);
    // A failed read is compared as QString(), so a row expecting rejection gives an empty stored
    // text.
    QCOMPARE(read ? read->toPlainString() : QString(), stored);
}

void TestMoney::format_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pads") << "1.5" << 2 << "1.50";
    // At 2.345 the dropped part is exactly half a cent and rounds away from zero to 2.35; -2.345
    // mirrors it to -2.35.
    QTest::newRow("half away from zero") << "2.345" << 2 << "2.35";
    QTest::newRow("negative half") << "-2.345" << 2 << "-2.35";
    // Zero decimals prints no point, and 2.5 rounds up to 3.
    QTest::newRow("no point for 0 decimals") << "2.5" << 0 << "3";
    QTest::newRow("no grouping") << "1234567.891" << 1 << "1234567.9";
    // -0.001 rounds to zero and prints without a minus sign.
    QTest::newRow("negative rounding to zero") << "-0.001" << 2 << "0.00";
    // Asking for more places than the four stored pads with zeros.
    QTest::newRow("more decimals than kept") << "0.1234" << 6 << "0.123400";
}

void TestMoney::format() {
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(Money::fromString(value).toString(decimals), expected);
}

void TestMoney::multiply_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact to 1/10000") << "3"
                                      << "0.3333" << 4 << "0.9999";
    // 0.0005 × 0.1 is 0.00005, half a unit, so it rounds away from zero to 0.0001.
    QTest::newRow("half a unit away from zero") << "0.0005"
                                                << "0.1" << 4 << "0.0001";
    QTest::newRow("negative") << "-1.5"
                              << "2.25" << 4 << "-3.375";
    // 0.00495 rounded once is 0.00; rounding to 4 places first would give 0.0050, then 0.01.
    QTest::newRow("rounded once") << "2.25"
                                  << "0.0022" << 2 << "0";
    // 12.35 × 0.5 is 6.175 and rounds to 6.18; the negative row gives -6.18, and toPlainString
    // drops trailing zeros, as "-3.375", "0" and "3" show.
    QTest::newRow("half cent up") << "12.35"
                                  << "0.5" << 2 << "6.18";
    QTest::newRow("negative half cent") << "-12.35"
                                        << "0.5" << 2 << "-6.18";
    QTest::newRow("whole yuan") << "2.5"
                                << "1" << 0 << "3";
}

void TestMoney::multiply() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(Money::fromString(a).times(Money::fromString(b), decimals).toPlainString(), expected);
    // The sum is done on integer units, so 0.1 + 0.2 equals 0.3 exactly, which doubles would not
    // give.
    QCOMPARE((Money::fromString("0.1") + Money::fromString("0.2")), Money::fromString("0.3"));
}

void TestMoney::overflowIsAnError() {
    const Money billion = Money::fromInteger(1000000000);
    // 10^9 × 10^9 is 10^18, far above 14 integer digits.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, billion.times(billion));
    const Money top = Money::fromUnits(Money::MaxUnits);
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, top + Money::fromUnits(1));
    // Going one unit below -MaxUnits also throws, so the range is symmetric about zero.
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, -top - Money::fromUnits(1));
    Money sum = top;
    QVERIFY_THROWS_EXCEPTION(MoneyOverflow, sum += top);
    QCOMPARE(sum, top); // a failed operation leaves the value as it was
    QCOMPARE((top - top).units(), 0);
    QCOMPARE(top.times(Money::fromInteger(1)), top);
}

void TestMoney::capitals_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    // A 零 follows 元 when the yuan ends in zero and jiao or fen follow, as 10.5 and 100.07 show,
    // but not after a non-zero last digit, as -8.3 shows; a run of inner zeros gives a single 零,
    // as 1005 shows.
    QTest::newRow("10.5") << "10.5"
                          << "壹拾元零伍角整";
    QTest::newRow("100.07") << "100.07"
                            << "壹佰元零柒分整";
    QTest::newRow("1005") << "1005"
                          << "壹仟零伍元整";
    QTest::newRow("12345.67") << "12345.67"
                              << "壹万贰仟叁佰肆拾伍元陆角柒分整";
    QTest::newRow("101000") << "101000"
                            << "壹拾万零壹仟元整";
    QTest::newRow("20000001") << "20000001"
                              << "贰仟万零壹元整";
    QTest::newRow("-8.3") << "-8.3"
                          << "负捌元叁角整";
    // 0.001 rounds to zero fen, so only the zero yuan is written.
    QTest::newRow("0.001") << "0.001"
                           << "零元整";
    QTest::newRow("100000") << "100000"
                            << "壹拾万元整";
    QTest::newRow("1000000") << "1000000"
                             << "壹佰万元整";
    QTest::newRow("10000000.5") << "10000000.5"
                                << "壹仟万元零伍角整";
    QTest::newRow("1010") << "1010"
                          << "壹仟零壹拾元整";
    // With no whole yuan, the yuan part is left out entirely.
    QTest::newRow("0.5") << "0.5"
                         << "伍角整";
    QTest::newRow("0.05") << "0.05"
                          << "伍分整";
    // Capitals round to the fen half to even, unlike toString: 0.285 keeps the even 8 and gives
    // 0.28, while 0.295 rounds to 0.30.
    QTest::newRow("half to even, down") << "0.285"
                                        << "贰角捌分整";
    QTest::newRow("half to even, up") << "0.295"
                                      << "叁角整";
    // The rounding carry passes through the jiao into the yuan: 9.995 becomes 10.00.
    QTest::newRow("rounds up into the yuan") << "9.995"
                                             << "壹拾元整";
    QTest::newRow("1100000") << "1100000"
                             << "壹佰壹拾万元整";
    QTest::newRow("hundred million") << "100000000"
                                     << "壹亿元整";
    QTest::newRow("1234567890.12") << "1234567890.12"
                                   << "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元零壹角贰分整";
    // From 十亿 up: groups of four digits under 万, 亿 and 万亿, zeros inside and between groups.
    QTest::newRow("100000000.05") << "100000000.05"
                                  << "壹亿元零伍分整";
    QTest::newRow("1000000001") << "1000000001"
                                << "壹拾亿零壹元整";
    QTest::newRow("10000000000") << "10000000000"
                                 << "壹佰亿元整";
    QTest::newRow("101000000000.5") << "101000000000.5"
                                    << "壹仟零壹拾亿元零伍角整";
    QTest::newRow("1000000000000") << "1000000000000"
                                   << "壹万亿元整";
    QTest::newRow("1000100010000") << "1000100010000"
                                   << "壹万零壹亿零壹万元整";
    QTest::newRow("12340000000000") << "12340000000000"
                                    << "壹拾贰万叁仟肆佰亿元整";
    QTest::newRow("-25000000000") << "-25000000000"
                                  << "负贰佰伍拾亿元整";
    QTest::newRow("the largest amount")
        << "99999999999999.99"
        << "玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分整";
    // Rounding the column's largest value gives 10^14, a digit more than the column holds, and it
    // is still written out.
    QTest::newRow("the column's largest value rounds up") << "99999999999999.9999"
                                                          << "壹佰万亿元整";
    QTest::newRow("the smallest") << "-99999999999999.99"
                                  << "负玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分整";
}

void TestMoney::capitals() {
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    QCOMPARE(amountInCapitals(Money::fromString(amount)), expected);
}

void TestMoney::capitalsAtTheLimitOfTheSchema() {
    // NUMERIC(18,4) holds 14 integer digits; no floating point may blur the fen.
    const QString s = amountInCapitals(Money::fromString("99999999999999.9950"));
    QVERIFY(s.endsWith(QStringLiteral("整")));
    QVERIFY(!s.contains(QStringLiteral("角")));
    QCOMPARE(amountInCapitals(Money::fromString("-99999999999999.99")).left(1), QStringLiteral("负"));
    QVERIFY(amountInCapitals(Money::fromString("12345678901234.56")).endsWith(QStringLiteral("伍角陆分整")));
}

void TestMoney::digitNumerals() {
    QCOMPARE(chineseDigit(0), QStringLiteral("零"));
    QCOMPARE(chineseDigit(9), QStringLiteral("玖"));
    QCOMPARE(chineseDigit(-3), QStringLiteral("叁"));
    // Digits outside 0 to 9 give QString(), while a negative digit is written by its absolute
    // value, as -3 shows.
    QCOMPARE(chineseDigit(10), QString());
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
