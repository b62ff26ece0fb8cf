// The quick periods of the statistics windows on the program's clock: the base list with weeks
// from Sunday, the month and year lists of the statistics by month and year with their
// rounding to whole months and years, and the note list's list, which they share their date
// arithmetic with.
#include "Clock.h"
#include "FixedClock.h"
#include "QuickPeriod.h"

#include <QtTest>

// Registers the list enum as a metatype so that QTest data columns can carry it;
// addColumn<QuickPeriod::List> needs this.
Q_DECLARE_METATYPE(QuickPeriod::List)

class TestQuickPeriods : public QObject {
    Q_OBJECT

private slots:
    void range_data();
    void range();
    void listsAndUnknownNames();
    void roundingWhenLeavingAPicker_data();
    void roundingWhenLeavingAPicker();
};

// Each row gives a list, the day taken as today, a quick-period name and the expected inclusive
// first and last days. Wednesday 9 November 2011 sits mid-week, so week names can be checked from
// Sunday: 本周 starts on Sunday 6 November.
void TestQuickPeriods::range_data() {
    QTest::addColumn<QuickPeriod::List>("list");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    using L = QuickPeriod::List;
    const QDate wednesday(2011, 11, 9);
    // Turns the name into a QString so that it matches the type of the "name" column.
    const auto row = [](const char *title, L list, QDate today, const char *name, QDate first, QDate last) {
        QTest::newRow(title) << list << today << QString(name) << first << last;
    };
    row("今天", L::Statistics, wednesday, "今天", wednesday, wednesday);
    // From 1 March 2011, two days back crosses the end of a February without a leap day and lands
    // on 27 February.
    row("前天", L::Statistics, QDate(2011, 3, 1), "前天", QDate(2011, 2, 27), QDate(2011, 2, 27));
    row("本月", L::Statistics, wednesday, "本月", QDate(2011, 11, 1), wednesday);
    // From 31 March, one month back gives the whole of February ending on the 28th, not a 31
    // February.
    row("前1月 on 31 March", L::Statistics, QDate(2011, 3, 31), "前1月", QDate(2011, 2, 1),
        QDate(2011, 2, 28));
    row("前1月 in a leap year", L::Statistics, QDate(2012, 3, 31), "前1月", QDate(2012, 2, 1),
        QDate(2012, 2, 29));
    // Three months before February 2011 is November 2010, so the month count crosses the year.
    row("前3月 over the new year", L::Statistics, QDate(2011, 2, 15), "前3月", QDate(2010, 11, 1),
        QDate(2010, 11, 30));
    // Weeks start on Sunday, so on a Sunday 本周 is that single day, and on Saturday it runs from
    // the Sunday before.
    row("本周 on a Sunday", L::Statistics, QDate(2011, 11, 6), "本周", QDate(2011, 11, 6),
        QDate(2011, 11, 6));
    row("本周 on a Saturday", L::Statistics, QDate(2011, 11, 12), "本周", QDate(2011, 11, 6),
        QDate(2011, 11, 12));
    row("前1周 on a Wednesday", L::Statistics, wednesday, "前1周", QDate(2011, 10, 30), QDate(2011, 11, 5));
    // Three weeks before the week of 6 November is the Sunday-to-Saturday week of 16 to 22
    // October.
    row("前3周", L::Statistics, wednesday, "前3周", QDate(2011, 10, 16), QDate(2011, 10, 22));
    row("今年", L::Statistics, wednesday, "今年", QDate(2011, 1, 1), wednesday);
    row("前3年", L::Statistics, wednesday, "前3年", QDate(2008, 1, 1), QDate(2008, 12, 31));

    const QDate may15(2011, 5, 15);
    // The month list rounds the last day to the end of the current month, 31 May, although today
    // is the 15th. 近3月 counts May as one of the three: March, April, May.
    row("近3月", L::StatisticsMonths, may15, "近3月", QDate(2011, 3, 1), QDate(2011, 5, 31));
    row("近6月 over the new year", L::StatisticsMonths, may15, "近6月", QDate(2010, 12, 1),
        QDate(2011, 5, 31));
    row("今年 by month", L::StatisticsMonths, may15, "今年", QDate(2011, 1, 1), QDate(2011, 5, 31));
    row("近2年 by month", L::StatisticsMonths, may15, "近2年", QDate(2010, 1, 1), QDate(2011, 5, 31));
    row("近3年 by month", L::StatisticsMonths, may15, "近3年", QDate(2009, 1, 1), QDate(2011, 5, 31));
    // The year list rounds to whole years, so the range ends on 31 December of this year.
    row("近3年 by year", L::StatisticsYears, may15, "近3年", QDate(2009, 1, 1), QDate(2011, 12, 31));
    // From 29 February 2012, 近7年 counts 2012 as one of seven years, so it starts in 2006.
    row("近7年 by year", L::StatisticsYears, QDate(2012, 2, 29), "近7年", QDate(2006, 1, 1),
        QDate(2012, 12, 31));

    // The note list uses the same month arithmetic: 上月 of 31 March 2012 ends on the leap day.
    row("the note list's 上月", L::NoteList, QDate(2012, 3, 31), "上月", QDate(2012, 2, 1),
        QDate(2012, 2, 29));
    row("the note list's 上周", L::NoteList, wednesday, "上周", QDate(2011, 10, 30), QDate(2011, 11, 5));
    row("the note list's 去年", L::NoteList, wednesday, "去年", QDate(2010, 1, 1), QDate(2010, 12, 31));
}

void TestQuickPeriods::range() {
    QFETCH(QuickPeriod::List, list);
    QFETCH(QDate, today);
    QFETCH(QString, name);
    QFETCH(QDate, first);
    QFETCH(QDate, last);

    // The clock is pinned to the last second of the row's day, so a late time of day must not move
    // the date that Clock::today() gives.
    FixedClock clock(QDateTime(today, QTime(23, 59, 59)));
    const std::optional<QuickPeriod::Range> period = QuickPeriod::range(list, name, Clock::today());
    // Stops the row before the empty optional would be dereferenced.
    QVERIFY(period);
    QCOMPARE(period->first, first);
    QCOMPARE(period->last, last);
}

void TestQuickPeriods::listsAndUnknownNames() {
    using L = QuickPeriod::List;
    const QStringList statistics = QuickPeriod::names(L::Statistics);
    QCOMPARE(statistics.size(), 15);
    // mid(3, 4) takes the names at positions 3 to 6 of the base list.
    QCOMPARE(statistics.mid(3, 4), QStringList({"本月", "前1月", "前2月", "前3月"}));
    QCOMPARE(statistics.last(), QString("前3年"));
    QCOMPARE(QuickPeriod::names(L::StatisticsMonths),
             QStringList({"近3月", "近6月", "今年", "近2年", "近3年"}));
    QCOMPARE(QuickPeriod::names(L::StatisticsYears),
             QStringList({"近3年", "近4年", "近5年", "近6年", "近7年"}));
    // names() without an argument gives the note list's names.
    QCOMPARE(QuickPeriod::names(), QuickPeriod::names(L::NoteList));

    const QDate today(2011, 11, 9);
    // Each list knows only its own names.
    QVERIFY(!QuickPeriod::range(L::Statistics, "上月", today));
    QVERIFY(!QuickPeriod::range(L::NoteList, "前1月", today));
    QVERIFY(!QuickPeriod::range(L::StatisticsYears, "近3月", today));
    // An invalid date gives no range, even for a name the list knows.
    QVERIFY(!QuickPeriod::range(L::Statistics, "前1月", QDate()));
}

// The month and year lists bring a typed date to the start and end of its month or year. The base
// list leaves the day as typed.
void TestQuickPeriods::roundingWhenLeavingAPicker_data() {
    QTest::addColumn<QuickPeriod::List>("list");
    QTest::addColumn<QDate>("typed");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    using L = QuickPeriod::List;
    QTest::newRow("months") << L::StatisticsMonths << QDate(2011, 5, 20) << QDate(2011, 5, 1)
                            << QDate(2011, 5, 31);
    QTest::newRow("February of a leap year")
        << L::StatisticsMonths << QDate(2012, 2, 10) << QDate(2012, 2, 1) << QDate(2012, 2, 29);
    QTest::newRow("years") << L::StatisticsYears << QDate(2011, 3, 10) << QDate(2011, 1, 1)
                           << QDate(2011, 12, 31);
    QTest::newRow("days stay") << L::Statistics << QDate(2011, 3, 10) << QDate(2011, 3, 10)
                               << QDate(2011, 3, 10);
}

void TestQuickPeriods::roundingWhenLeavingAPicker() {
    QFETCH(QuickPeriod::List, list);
    QFETCH(QDate, typed);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QCOMPARE(QuickPeriod::roundedFirst(list, typed), first);
    QCOMPARE(QuickPeriod::roundedLast(list, typed), last);
}

QTEST_GUILESS_MAIN(TestQuickPeriods)
#include "tst_quickperiods.moc"
