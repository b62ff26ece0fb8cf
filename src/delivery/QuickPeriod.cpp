/*
 * Maps the names of the quick period lists to date ranges relative to today. Each List has its own
 * names, and range accepts only a name from its list. It matches the fixed names first, then
 * parses the numbered ones, such as 前N月 and 近N年, with countIn. roundedFirst and roundedLast widen
 * a chosen date to month or year bounds for the two statistics lists, and leave it unchanged for
 * the others.
 */
#include "QuickPeriod.h"

namespace {

// "前N月", "前N周", "前N年", "近N月", "近N年": N, or 0 when `name` is not of that form.
int countIn(const QString &name, const QString &prefix, const QString &unit) {
    if (!name.startsWith(prefix) || !name.endsWith(unit))
        return 0;
    bool ok = false;
    // "前12月", with a one-character prefix and unit, leaves "12". Text that is not a number gives
    // 0, and so does a count of 0.
    const int n = name.mid(prefix.size(), name.size() - prefix.size() - unit.size()).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

QDate QuickPeriod::weekStart(const QDate &date) {
    // dayOfWeek() counts Monday as 1 and Sunday as 7: Sunday starts its own week.
    return date.addDays(-(date.dayOfWeek() % 7));
}

QStringList QuickPeriod::names() {
    // The forms without a list serve the note list.
    return names(List::NoteList);
}

std::optional<QuickPeriod::Range> QuickPeriod::range(const QString &name, const QDate &today) {
    return range(List::NoteList, name, today);
}

QStringList QuickPeriod::names(List list) {
    switch (list) {
    case List::NoteList:
        return {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本月"),
                QStringLiteral("上月"), QStringLiteral("本周"), QStringLiteral("上周"),
                QStringLiteral("今年"), QStringLiteral("去年")};
    case List::Statistics:
        return {QStringLiteral("今天"),  QStringLiteral("昨天"),  QStringLiteral("前天"),
                QStringLiteral("本月"),  QStringLiteral("前1月"), QStringLiteral("前2月"),
                QStringLiteral("前3月"), QStringLiteral("本周"),  QStringLiteral("前1周"),
                QStringLiteral("前2周"), QStringLiteral("前3周"), QStringLiteral("今年"),
                QStringLiteral("前1年"), QStringLiteral("前2年"), QStringLiteral("前3年")};
    case List::StatisticsMonths:
        return {QStringLiteral("近3月"), QStringLiteral("近6月"), QStringLiteral("今年"),
                QStringLiteral("近2年"), QStringLiteral("近3年")};
    case List::StatisticsYears:
        return {QStringLiteral("近3年"), QStringLiteral("近4年"), QStringLiteral("近5年"),
                QStringLiteral("近6年"), QStringLiteral("近7年")};
    }
    return {};
}

std::optional<QuickPeriod::Range> QuickPeriod::range(List list, const QString &name, const QDate &today) {
    // An invalid today is rejected here, and so is any name outside the list, so the countIn calls
    // below only see names from the list.
    if (!today.isValid() || !names(list).contains(name))
        return std::nullopt;
    const QString thisYear = QStringLiteral("今年");
    switch (list) {
    case List::NoteList:
    case List::Statistics: {
        if (name == QStringLiteral("今天"))
            return Range{today, today};
        if (name == QStringLiteral("昨天"))
            return Range{today.addDays(-1), today.addDays(-1)};
        if (name == QStringLiteral("前天"))
            return Range{today.addDays(-2), today.addDays(-2)};
        if (name == QStringLiteral("本月"))
            return Range{monthStart(today), today};
        if (name == QStringLiteral("本周"))
            return Range{weekStart(today), today};
        if (name == thisYear)
            return Range{yearStart(today), today};
        // 上月, 上周 and 去年 are the first of the numbered periods.
        const int months =
            name == QStringLiteral("上月") ? 1 : countIn(name, QStringLiteral("前"), QStringLiteral("月"));
        if (months > 0) {
            // In March, 前2月 starts at the month start two months back and covers all of January;
            // 上月 does the same with 1.
            const QDate first = monthStart(today).addMonths(-months);
            return Range{first, monthEnd(first)};
        }
        const int weeks =
            name == QStringLiteral("上周") ? 1 : countIn(name, QStringLiteral("前"), QStringLiteral("周"));
        if (weeks > 0) {
            // The code goes back 7 × N days, then to that week's Sunday: 上周 runs from last week's
            // Sunday to its Saturday.
            const QDate sunday = weekStart(today.addDays(-7 * weeks));
            return Range{sunday, sunday.addDays(6)};
        }
        const int years =
            name == QStringLiteral("去年") ? 1 : countIn(name, QStringLiteral("前"), QStringLiteral("年"));
        if (years > 0) {
            // 前1年 and 去年 both cover the whole previous calendar year.
            const QDate first = yearStart(today).addYears(-years);
            return Range{first, yearEnd(first)};
        }
        return std::nullopt;
    }
    case List::StatisticsMonths: {
        // 近N月 reaches back N-1 months, 近N年 to 1 January N-1 years back; both end with this
        // month.
        QDate first;
        if (name == thisYear)
            first = yearStart(today);
        else if (const int months = countIn(name, QStringLiteral("近"), QStringLiteral("月")))
            first = today.addMonths(-(months - 1));
        else
            first =
                yearStart(today).addYears(-(countIn(name, QStringLiteral("近"), QStringLiteral("年")) - 1));
        return Range{monthStart(first), monthEnd(today)};
    }
    case List::StatisticsYears: {
        const int years = countIn(name, QStringLiteral("近"), QStringLiteral("年"));
        // In any month, 近3年 goes back 24 months and takes that year's start, 1 January two years
        // back, then runs to the end of this year.
        return Range{yearStart(today.addMonths(-12 * (years - 1))), yearEnd(today)};
    }
    }
    return std::nullopt;
}

QDate QuickPeriod::roundedFirst(List list, const QDate &date) {
    // Invalid dates pass through unchanged, as they do in roundedLast.
    if (!date.isValid())
        return date;
    if (list == List::StatisticsMonths)
        return monthStart(date);
    if (list == List::StatisticsYears)
        return yearStart(date);
    return date;
}

QDate QuickPeriod::roundedLast(List list, const QDate &date) {
    if (!date.isValid())
        return date;
    if (list == List::StatisticsMonths)
        return monthEnd(date);
    if (list == List::StatisticsYears)
        return yearEnd(date);
    return date;
}
