/*
 * Unit checks for the string helpers: how splitString treats empty pieces, how repeatString
 * handles its count, how formatNumber rounds Money values and how sqlDate writes a date literal.
 */
#include "StringUtils.h"

#include <QtTest>

class TestStringUtils : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void dup();
    void formatsNumbers();
    void writesSqlDates();
};

// The empty pieces that splitString keeps: an empty text gives no parts, and leading and inner
// empty pieces are kept while a trailing one is dropped.
void TestStringUtils::split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << ""
                           << "," << QStringList();
    QTest::newRow("no separator") << "abc"
                                  << "," << QStringList{"abc"};
    QTest::newRow("inner empty") << "a,,b"
                                 << "," << QStringList{"a", "", "b"};
    QTest::newRow("leading") << ",a"
                             << "," << QStringList{"", "a"};
    QTest::newRow("trailing") << "a,b,"
                              << "," << QStringList{"a", "b"};
    // A lone separator yields one empty piece: the leading one is kept and the trailing one is
    // dropped, as in the trailing row.
    QTest::newRow("only separator") << ","
                                    << "," << QStringList{""};
    // A separator of two characters is matched as a whole, not one character at a time.
    QTest::newRow("long separator") << "a||b"
                                    << "||" << QStringList{"a", "b"};
}

void TestStringUtils::split() {
    QFETCH(QString, text);
    QFETCH(QString, sep);
    QFETCH(QStringList, expected);
    QCOMPARE(splitString(text, sep), expected);
}

void TestStringUtils::dup() {
    QCOMPARE(repeatString("ab", 3), QString("ababab"));
    QCOMPARE(repeatString("ab", 0), QString());
    // A negative count behaves like zero and gives an empty string.
    QCOMPARE(repeatString("ab", -2), QString());
}

void TestStringUtils::formatsNumbers() {
    // 1234.005 rounds up to 1234.01 at two places, and -0.5 rounds to -1 at none, so halves round
    // away from zero.
    QCOMPARE(formatNumber(2, Money::fromString("1234.005")), QString("1234.01"));
    QCOMPARE(formatNumber(0, Money::fromString("-0.5")), QString("-1"));
}

void TestStringUtils::writesSqlDates() {
    // The literal is wrapped in single quotes, with month and day left unpadded and the year
    // padded to four digits.
    QCOMPARE(sqlDate(QDate(2011, 11, 7)), QString("'2011-11-7'"));
    QCOMPARE(sqlDate(QDate(2011, 1, 17)), QString("'2011-1-17'"));
    QCOMPARE(sqlDate(QDate(99, 5, 6)), QString("'0099-5-6'"));
}

QTEST_GUILESS_MAIN(TestStringUtils)
#include "tst_stringutils.moc"
