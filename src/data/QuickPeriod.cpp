/*
 * Turns a quick-period name into a date range relative to a given day. The period is chosen by the
 * name's position in names(), so that list and the switch cases must stay in the same order.
 */
#include "QuickPeriod.h"

QStringList QuickPeriod::names() {
    return {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本月"), QStringLiteral("上月"),
            QStringLiteral("本周"), QStringLiteral("上周"), QStringLiteral("今年"), QStringLiteral("去年")};
}

std::optional<QuickPeriod::Range> QuickPeriod::range(const QString &name, const QDate &today) {
    if (!today.isValid())
        return std::nullopt;
    const QDate monthStart(today.year(), today.month(), 1);
    // dayOfWeek() counts Monday as 1 and Sunday as 7: Sunday starts its own week.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    const QDate yearStart(today.year(), 1, 1);
    switch (names().indexOf(name)) {
    case 0:
        return Range{today, today};
    case 1:
        return Range{today.addDays(-1), today.addDays(-1)};
    case 2:
        return Range{monthStart, today};
    case 3:
        // The day before this month's start is the last day of the previous month, whatever its
        // length.
        return Range{monthStart.addMonths(-1), monthStart.addDays(-1)};
    case 4:
        return Range{sunday, today};
    case 5:
        // Last week ends the Saturday before this week's Sunday.
        return Range{sunday.addDays(-7), sunday.addDays(-1)};
    case 6:
        return Range{yearStart, today};
    case 7:
        return Range{yearStart.addYears(-1), yearStart.addDays(-1)};
    default:
        return std::nullopt;
    }
}
