/*
 * Builds the WHERE condition of the list's left panel from its status flags, the customer and
 * handler filters and the date node.
 */
#include "NoteListFilter.h"

#include "SearchCondition.h"

#include <QStringList>

QString NoteListFilter::condition() const {
    QStringList parts;
    if (auditFilter)
        parts << (showAudited ? QStringLiteral("(ysh = 1)") : QStringLiteral("(ysh = 0)"));
    if (settlementFilter)
        parts << (showSettled ? QStringLiteral("(yjq = 1)") : QStringLiteral("(yjq = 0)"));
    if (validityFilter)
        parts << (showVoided ? QStringLiteral("(yx = 0)") : QStringLiteral("(yx = 1)"));
    parts << customer.condition(QStringLiteral("wldw"), QStringLiteral("wldwlbbh"))
          << handler.condition(QStringLiteral("jsr"), QStringLiteral("jsrlbbh"));
    if (year > 0)
        parts << SearchCondition::dateRange(QStringLiteral("ywrq"), dateFrom(), dateBefore());
    // Drops the conditions that come back empty, so no empty term is joined with " and ".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" and "));
}

QDate NoteListFilter::dateFrom() const {
    if (year <= 0)
        return {};
    return QDate(year, month > 0 ? month : 1, 1);
}

// A month node spans one month and a year node one year: year 2011 with month 12 gives 2011-12-01
// up to 2012-01-01.
QDate NoteListFilter::dateBefore() const {
    const QDate from = dateFrom();
    if (!from.isValid())
        return {};
    return month > 0 ? from.addMonths(1) : from.addYears(1);
}
