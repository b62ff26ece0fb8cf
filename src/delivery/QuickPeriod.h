#pragma once

#include <QDate>
#include <QStringList>

#include <optional>

// The quick periods offered beside a pair of date pickers, as days counted from "today" (read
// from the clock by the caller, so a test can stand on any day). Weeks run Sunday to Saturday.
// Every list of the program lives here, with the rounding its pickers apply, so that the date
// arithmetic has one place.
//
//     const auto period = QuickPeriod::range("上月", Clock::today());   // on 31 March: 1-28/29 Feb
//     from->setDate(period->first); to->setDate(period->last);
//
//     using L = QuickPeriod::List;
//     QuickPeriod::range(L::Statistics, "前1周", QDate(2011, 11, 9));     // 30 Oct - 5 Nov 2011
//     QuickPeriod::range(L::StatisticsMonths, "近3月", QDate(2011, 5, 15)); // 1 Mar - 31 May 2011
class QuickPeriod final {
public:
    struct Range {
        QDate first;
        QDate last;
        friend bool operator==(const Range &, const Range &) = default;
    };

    enum class List {
        // The delivery-note list and batch settlement: 今天 ... 去年.
        NoteList,
        // The statistics and reconciliation windows: 今天 ... 前3年, default 前1月.
        Statistics,
        // Statistics by month: 近3月 ... 近3年, in whole months.
        StatisticsMonths,
        // Statistics by year: 近3年 ... 近7年, in whole years.
        StatisticsYears,
    };

    // "今天", "昨天", "本月", "上月", "本周", "上周", "今年", "去年", in this order.
    static QStringList names();
    // The first and last day of the period `name` on the day `today`; nothing for another name.
    static std::optional<Range> range(const QString &name, const QDate &today);

    // The names of a list in the order it offers them.
    static QStringList names(List list);
    // The period `name` of the list on the day `today`; nothing for a name the list does not have.
    static std::optional<Range> range(List list, const QString &name, const QDate &today);

    // Where a picker of the list puts a date the operator leaves in it: the month and year lists
    // move 起日 to the first day of its month (year) and 止日 to the last; the others keep it.
    static QDate roundedFirst(List list, const QDate &date);
    static QDate roundedLast(List list, const QDate &date);

    static QDate monthStart(const QDate &date) { return QDate(date.year(), date.month(), 1); }
    static QDate monthEnd(const QDate &date) { return monthStart(date).addMonths(1).addDays(-1); }
    static QDate yearStart(const QDate &date) { return QDate(date.year(), 1, 1); }
    static QDate yearEnd(const QDate &date) { return QDate(date.year(), 12, 31); }
    // The Sunday that starts the week of `date`.
    static QDate weekStart(const QDate &date);
};
