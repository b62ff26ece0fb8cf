/*
 * Checks the Clock facade in three settings. A fixed time stands still until advance moves it by
 * milliseconds. The system time follows the real clock and keeps an offset added by advance until
 * useSystem drops it. FixedClock guards nest, and each one restores the setting it found. cleanup
 * returns to the system clock after every test, so a failed check leaves no fixed time for the
 * next one.
 */
#include "Clock.h"
#include "FixedClock.h"

#include <QtTest>

class TestClock : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Clock::useSystem(); }
    void fixedClockStandsStillUntilAdvanced();
    void systemClockFollowsTimeAndKeepsOffset();
    void guardRestoresWhatWasThere();
};

void TestClock::fixedClockStandsStillUntilAdvanced() {
    Clock::setFixed(QDateTime(QDate(2011, 11, 7), QTime(9, 44, 5, 120)));
    const QString key = QStringLiteral("yyyyMMddhhmmsszzz");
    QCOMPARE(Clock::now().toString(key), QString("20111107094405120"));
    QCOMPARE(Clock::now().toString(key), QString("20111107094405120"));
    QVERIFY(Clock::isFixed());

    // One millisecond shows in the last digits of the key. Later, one millisecond after
    // 23:59:59.999 on 31 March rolls over the day and the month together, and advancing by -2 goes
    // back across both.
    Clock::advance(1);
    QCOMPARE(Clock::now().toString(key), QString("20111107094405121"));
    // Across midnight and the end of a month.
    Clock::setFixed(QDateTime(QDate(2011, 3, 31), QTime(23, 59, 59, 999)));
    Clock::advance(1);
    QCOMPARE(Clock::today(), QDate(2011, 4, 1));
    QCOMPARE(Clock::now().time(), QTime(0, 0));
    Clock::advance(-2);
    QCOMPARE(Clock::now(), QDateTime(QDate(2011, 3, 31), QTime(23, 59, 59, 998)));
}

void TestClock::systemClockFollowsTimeAndKeepsOffset() {
    Clock::setFixed(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // useSystem must clear a fixed time that was set before it.
    Clock::useSystem();
    QVERIFY(!Clock::isFixed());
    // The system clock is compared with the real time with a tolerance of one second, and it must
    // be in local time.
    QVERIFY(qAbs(Clock::now().msecsTo(QDateTime::currentDateTime())) < 1000);
    QCOMPARE(Clock::now().timeSpec(), Qt::LocalTime);

    const qint64 day = 24LL * 3600 * 1000;
    // On the system clock, advance adds a lasting offset (one day here) instead of stopping time,
    // and the next useSystem removes it again.
    Clock::advance(day);
    QVERIFY(qAbs(Clock::now().msecsTo(QDateTime::currentDateTime().addMSecs(day))) < 1000);
    Clock::useSystem();
    QVERIFY(qAbs(Clock::now().msecsTo(QDateTime::currentDateTime())) < 1000);
}

void TestClock::guardRestoresWhatWasThere() {
    const QDateTime outer(QDate(2011, 11, 7), QTime(8, 0));
    const QDateTime inner(QDate(2012, 2, 29), QTime(12, 0));
    {
        FixedClock outerGuard(outer);
        {
            // The inner guard's advance moves only its own time. Leaving its scope brings back the
            // outer time unchanged, and leaving the outer scope ends with no fixed time at all.
            FixedClock innerGuard(inner);
            innerGuard.advance(500);
            QCOMPARE(Clock::now(), inner.addMSecs(500));
        }
        QCOMPARE(Clock::now(), outer);
    }
    QVERIFY(!Clock::isFixed());
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
