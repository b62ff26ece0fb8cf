// Document numbers and serial keys on a real account set, with the clock standing where the
// test puts it.
#include "Clock.h"
#include "DocumentNumbering.h"
#include "FirebirdConnection.h"
#include "FirebirdTransaction.h"
#include "FixedClock.h"
#include "StringUtils.h"
#include "TestHome.h"

#include <QtTest>

#include <memory>

class TestNumbering : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void decode_data();
    void decode();
    void ruleKeyIgnoresCase();
    void sequenceFollowsTheCalendar();
    void otherNumbersDoNotDisturb();
    void prefixWithSpecialCharacters();
    void overflowKeepsNumbersUnique();
    void noRunningDigits();
    void serialKeysAreUnique();
    void placeholders();

private:
    QString next(const QString &view = QStringLiteral("shdzbst"));
    void addNote(const QString &djbh);
    void setRule(const QString &prefix, const QString &widths);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<FirebirdConnection> m_db;
    // Counter behind each stored note's lsh, so every addNote gets a distinct key.
    int m_notes = 0;
};

void TestNumbering::init() {
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<FirebirdConnection>();
    // Opens the new account set's database file directly, with no data module.
    m_db->open(m_home->addAccountSet("n") + "data.mdb");
    Clock::setFixed(QDateTime(QDate(2011, 11, 7), QTime(9, 36, 23, 123)));
}

void TestNumbering::cleanup() {
    Clock::useSystem();
    m_db.reset();
    m_home.reset();
}

// Reads the rule and computes the next number in one transaction; returns a marker text on failure
// so the compare shows which step failed.
QString TestNumbering::next(const QString &view) {
    // Never committed: the number is only computed, so calling next again without addNote returns
    // the same one.
    FirebirdTransaction t(*m_db);
    NumberingRule rule;
    if (!readNumberingRule(t, view, rule))
        return "rule failed";
    QString number;
    if (!nextDocumentNumber(t, rule, view, number))
        return "number failed";
    return number;
}

void TestNumbering::addNote(const QString &djbh) {
    FirebirdTransaction t(*m_db);
    t.execute("insert into shdzb (lsh, djbh) values (" + sqlQuote(QString::number(++m_notes)) + ", " +
              sqlQuote(djbh) + ")");
    t.commit();
}

void TestNumbering::setRule(const QString &prefix, const QString &widths) {
    FirebirdTransaction t(*m_db);
    // Clears every rule so the one inserted below is the only row.
    t.execute("delete from bhgz");
    // bhw holds four widths, read as year, month, day and running digits as in decode_data.
    t.execute("insert into bhgz (stm, qz, bhw) values ('shdzbst', " + sqlQuote(prefix) + ", " +
              sqlQuote(widths) + ")");
    t.commit();
}

void TestNumbering::decode_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QList<int>>("expected"); // yearDigits, monthDigits, dayDigits, runningDigits
    // Four-character strings are repaired digit by digit: a year of 3 becomes 4, a month of 7
    // becomes 2, running digits of 9 or letters become 4; shorter strings take 4223 as a whole.
    QTest::newRow("usual") << "4204" << QList<int>{4, 2, 0, 4};
    QTest::newRow("too short counts as 4223") << "42" << QList<int>{4, 2, 2, 3};
    QTest::newRow("empty") << "" << QList<int>{4, 2, 2, 3};
    QTest::newRow("out of range digits") << "3705" << QList<int>{4, 2, 0, 5};
    QTest::newRow("running digits above 6") << "4229" << QList<int>{4, 2, 2, 4};
    QTest::newRow("two-digit year, nothing else") << "2000" << QList<int>{2, 0, 0, 0};
    QTest::newRow("letters") << "x?ab" << QList<int>{4, 2, 2, 4};
}

void TestNumbering::decode() {
    QFETCH(QString, widths);
    QFETCH(QList<int>, expected);
    // The key and prefix have no effect on the widths compared.
    const NumberingRule r = decodeNumberingRule("k", "P", widths);
    QCOMPARE((QList<int>{r.yearDigits, r.monthDigits, r.dayDigits, r.runningDigits}), expected);
}

void TestNumbering::ruleKeyIgnoresCase() {
    for (const QString key : {"SHDZBST", "shdzbst", "Shdzbst"}) {
        FirebirdTransaction t(*m_db);
        NumberingRule rule;
        QVERIFY(readNumberingRule(t, key, rule));
        QCOMPARE(rule.prefix, QString("No-"));
        QCOMPARE(rule.runningDigits, 4);
    }
    // No row: the default rule.
    FirebirdTransaction t(*m_db);
    NumberingRule rule;
    QVERIFY(readNumberingRule(t, "xsdst", rule));
    // An unknown view still reads successfully and yields the default rule for that key.
    QCOMPARE(rule, defaultNumberingRule("xsdst"));
}

void TestNumbering::sequenceFollowsTheCalendar() {
    // The fresh account set's rule: "No-", four-digit year, month, no day, four digits.
    QCOMPARE(next(), QString("No-2011110001"));
    addNote(next());
    addNote(next());
    // Two stored notes, 0001 and 0002, make the next one 0003.
    QCOMPARE(next(), QString("No-2011110003"));
    Clock::setFixed(QDateTime(QDate(2011, 11, 30), QTime(23, 59)));
    QCOMPARE(next(), QString("No-2011110003")); // a new day does not matter to this rule
    Clock::setFixed(QDateTime(QDate(2011, 12, 1), QTime(0, 0)));
    // A new month starts again at 0001.
    QCOMPARE(next(), QString("No-2011120001"));
    addNote(next());
    Clock::setFixed(QDateTime(QDate(2012, 1, 1), QTime(0, 0)));
    QCOMPARE(next(), QString("No-2012010001"));

    // Default rule (no row): No. + yyyymmdd + three digits, per day.
    setRule("No.", "4223");
    Clock::setFixed(QDateTime(QDate(2011, 11, 7), QTime(9, 0)));
    QCOMPARE(next(), QString("No.20111107001"));
    addNote(next());
    QCOMPARE(next(), QString("No.20111107002"));
    Clock::setFixed(QDateTime(QDate(2011, 11, 8), QTime(9, 0)));
    // The day rule restarts each day.
    QCOMPARE(next(), QString("No.20111108001"));

    // Widths 2002: two-digit year 11, no month or day, two running digits; eleven notes SH1101 to
    // SH1111 make SH1112.
    setRule("SH", "2002");
    for (int i = 1; i <= 11; ++i)
        addNote("SH11" + QString::number(i).rightJustified(2, '0'));
    QCOMPARE(next(), QString("SH1112"));
}

void TestNumbering::otherNumbersDoNotDisturb() {
    addNote("No-2011110005");
    addNote("No-20111100099"); // longer, but padded: not an overflow of this rule
    addNote("No-201111ABCD");  // typed by hand: not a number
    addNote("No-2011109999");  // another month
    addNote("XNo-2011110777");
    // Only No-2011110005 counts, so the next is 0006; the others differ in length, are not digits,
    // belong to another month or have another prefix.
    QCOMPARE(next(), QString("No-2011110006"));

    // A day rule's numbers share the month rule's prefix and are longer: they stay out.
    setRule("No-", "4223");
    QCOMPARE(next(), QString("No-20111107001"));
    addNote(next());
    addNote(next());
    setRule("No-", "4204");
    // The day rule's No-20111107001 and 002 start with No-201111 but are not counted.
    QCOMPARE(next(), QString("No-2011110006"));
    // Nor when the day has no leading zero: No-201111 + 15001 is a day rule's number too.
    addNote("No-20111115001");
    QCOMPARE(next(), QString("No-2011110006"));
}

void TestNumbering::prefixWithSpecialCharacters() {
    for (const QString prefix : {"O'K", "A%", "B_", "%", "_"}) {
        setRule(prefix, "4204");
        const QString base = prefix + "201111";
        QCOMPARE(next(), base + "0001");
        addNote(base + "0001");
        // A number that a wildcard would match must not count.
        const QString stranger = QString(base).replace('%', 'P').replace('_', 'U') + "0042";
        // For a prefix without wildcards the stranger would be a real number of this rule, so it
        // is not added.
        if (stranger != base + "0042")
            addNote(stranger);
        QCOMPARE(next(), base + "0002");
    }
}

void TestNumbering::overflowKeepsNumbersUnique() {
    setRule("T", "2001");
    for (int i = 1; i <= 9; ++i)
        addNote("T11" + QString::number(i));
    // One running digit past T119 widens to T1110 instead of wrapping.
    QCOMPARE(next(), QString("T1110"));
    addNote("T1110");
    QCOMPARE(next(), QString("T1111"));
    addNote("T1111");
    QCOMPARE(next(), QString("T1112"));

    // The month rule past its four digits goes on in five.
    setRule("No-", "4204");
    addNote("No-2011119999");
    // After No-2011119999 the running number grows to 10000.
    QCOMPARE(next(), QString("No-20111110000"));
    addNote("No-20111110000");
    QCOMPARE(next(), QString("No-20111110001"));
}

void TestNumbering::noRunningDigits() {
    setRule("Z", "2000");
    // With zero running digits the count is still appended unpadded: Z, 11, then 1.
    QCOMPARE(next(), QString("Z111"));
    addNote("Z111");
    QCOMPARE(next(), QString("Z112"));
}

void TestNumbering::serialKeysAreUnique() {
    const QString first = newSerialKey();
    QCOMPARE(first.size(), 17);
    QVERIFY(first.startsWith("20111107093623"));
    QString previous = first;
    for (int i = 0; i < 50; ++i) { // the clock stands still
        const QString key = newSerialKey();
        QCOMPARE(key.size(), 17);
        // With the clock standing still, each key must still compare greater than the one before.
        QVERIFY2(key > previous, qPrintable(key + " after " + previous));
        previous = key;
    }
    Clock::advance(60 * 1000);
    // After the clock moves 60 seconds the key follows it again: 09:37:23.123.
    QCOMPARE(newSerialKey(), QString("20111107093723123"));
}

void TestNumbering::placeholders() {
    const QStringList in{"  insert into shdzb (lsh, djbh) values ('||L|S|H||', '||D|J|B|H||')  ",
                         "insert into shdcb (lsh, xh) values ('||L|S|H||', 1) -- ||L|S|H||"};
    // Both placeholders are replaced everywhere, comments included, and surrounding spaces are
    // trimmed.
    QCOMPARE(replacePlaceholders(in, "K", "N"),
             (QStringList{"insert into shdzb (lsh, djbh) values ('K', 'N')",
                          "insert into shdcb (lsh, xh) values ('K', 1) -- K"}));
    // Given only a key, the number placeholder is left as it is.
    QCOMPARE(
        replacePlaceholders({"select * from shdzbst where lsh = '||L|S|H||' and x = '||D|J|B|H||'"}, "K"),
        QStringList{"select * from shdzbst where lsh = 'K' and x = '||D|J|B|H||'"});
}

QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
