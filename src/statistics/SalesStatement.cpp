/*
 * Builds the SQL of the sales statistics, one row per group with its sums. sql chooses between two
 * sources. fromNotes reads the delivery-note and line views through the condition builder.
 * fromSummaries reads kept sums and is used only when no customer, handler, product, settlement or
 * audit condition applies. For the customer, handler and product groupings, PeriodSplit cuts the
 * date range into whole months, read from the monthly tables, and the loose days around them, read
 * from the notes or lines; union all joins the two.
 */
#include "SalesStatement.h"

#include "SearchCondition.h"
#include "StatisticsConditionBuilder.h"

#include <QStringList>

PeriodSplit PeriodSplit::of(const QDate &from, const QDate &to) {
    PeriodSplit split;
    // An invalid or reversed range gives an empty split, with no head, months or tail.
    if (!from.isValid() || !to.isValid() || from > to)
        return split;
    // first is the first day of the first whole month and last is the last day of the last whole
    // month. From the 15th of one month to the 10th of the month three later, head runs from the
    // 15th to that month's end, months cover the two months between, and tail runs from the 1st to
    // the 10th.
    const QDate first = from.day() == 1 ? from : QuickPeriod::monthStart(from).addMonths(1);
    const QDate last = to == QuickPeriod::monthEnd(to) ? to : QuickPeriod::monthStart(to).addDays(-1);
    // From the 5th to the 20th of one month, first falls after last, so the whole range is head.
    if (first > last) {
        // Not one whole month: the notes answer it all.
        split.head = QuickPeriod::Range{from, to};
        return split;
    }
    if (from < first)
        split.head = QuickPeriod::Range{from, first.addDays(-1)};
    split.months = QuickPeriod::Range{first, last};
    if (last < to)
        split.tail = QuickPeriod::Range{last.addDays(1), to};
    return split;
}

namespace {

bool isDetail(SalesStatisticKind kind) {
    return SalesStatisticDefinition::of(kind).family == SalesFamily::Detail;
}

SalesGrouping groupingOf(SalesStatisticKind kind) {
    return SalesStatisticDefinition::of(kind).grouping;
}

QString sums(SalesStatisticKind kind, int priceDecimals) {
    if (isDetail(kind))
        return QStringLiteral(
                   "coalesce(sum(sl), 0) zsl, cast(round(coalesce(sum(je), 0) / nullif(sum(sl), 0), %1) "
                   "as numeric(18,4)) pjj, coalesce(sum(je), 0) zje")
            .arg(qBound(0, priceDecimals, 4));
    return QStringLiteral(
        "coalesce(sum(djje), 0) djze, coalesce(sum(yhje), 0) yhze, coalesce(sum(bdys), 0) yinsze, "
        "coalesce(sum(yjje), 0) yisze, coalesce(sum(yjye), 0) yszye, coalesce(sum(yf), 0) yfze");
}

// The group's label, what it groups by and orders by, over the columns of the notes or lines.
struct Grouping {
    QString label;
    QString by;
};

// label is selected as rq, and by is used both to group and to order. Month groups by the numeric
// year and month, so months sort by number, not by the text of their label.
Grouping grouping(SalesGrouping g) {
    const QString year = QStringLiteral("extract(year from ywrq)");
    const QString month = QStringLiteral("extract(month from ywrq)");
    switch (g) {
    case SalesGrouping::Day:
        return {QStringLiteral("ywrq"), QStringLiteral("ywrq")};
    case SalesGrouping::Month:
        return {QStringLiteral("cast(%1 as varchar(4)) || '年' || cast(%2 as varchar(2)) || '月'")
                    .arg(year, month),
                year + QStringLiteral(", ") + month};
    case SalesGrouping::Year:
        return {QStringLiteral("cast(%1 as varchar(4)) || '年'").arg(year), year};
    case SalesGrouping::Customer:
        return {QStringLiteral("wldw"), QStringLiteral("wldw")};
    case SalesGrouping::Handler:
        return {QStringLiteral("jsr"), QStringLiteral("jsr")};
    case SalesGrouping::Product:
        return {QStringLiteral("spmc || ' ' || xhgg"), QStringLiteral("spmc, xhgg")};
    }
    return {};
}

QString statement(const Grouping &g, const QString &sums, const QString &source, const QString &having) {
    // source must start with a space, and so must having when it is given.
    return QStringLiteral("select ") + g.label + QStringLiteral(" rq, ") + sums + QStringLiteral(" from") +
           source + QStringLiteral(" group by ") + g.by + having + QStringLiteral(" order by ") + g.by;
}

QString period(const char *field, const QuickPeriod::Range &range) {
    // The upper bound passed is the day after the range's last day.
    return SearchCondition::dateRange(QLatin1String(field), range.first, range.last.addDays(1));
}

// What a kept sum gives a family's sums, and what a note or line gives them.
QString summedColumns(bool detail) {
    // The two lists line up column for column so that union all can stack them. A kept row brings
    // its stored counts and sums, with the note family's bdys and yjye computed from djje, yhje
    // and yjje. Each raw note or line counts as 1.
    return detail ? QStringLiteral("mxs, sl, je")
                  : QStringLiteral("bds, djje, yhje, djje - yhje bdys, yjje, djje - yhje - yjje yjye, yf");
}
QString rawColumns(bool detail) {
    return detail ? QStringLiteral("1 mxs, sl, je")
                  : QStringLiteral("1 bds, djje, yhje, bdys, yjje, yjye, yf");
}
QString having(bool detail) {
    // Drops groups whose count of lines or notes adds up to zero.
    return detail ? QStringLiteral(" having sum(mxs) > 0") : QStringLiteral(" having sum(bds) > 0");
}

// The rows to sum by a name (or a product's number): the monthly sums of the whole months, the
// valid notes or lines of the days around them.
QString byNameSource(bool detail, const QString &key, const QString &monthlyTable,
                     const StatisticsConditions &c) {
    // Only whole months read the monthly table, filtered on ny. The head and tail days read the
    // lines or notes, keeping only rows with yx = 1.
    const PeriodSplit split = PeriodSplit::of(c.from, c.to);
    QStringList parts;
    if (split.months)
        parts << QStringLiteral("select ") + key + QStringLiteral(", ") + summedColumns(detail) +
                     QStringLiteral(" from ") + monthlyTable + QStringLiteral(" where ") +
                     period("ny", *split.months);
    for (const auto &days : {split.head, split.tail})
        if (days)
            parts << QStringLiteral("select ") + key + QStringLiteral(", ") + rawColumns(detail) +
                         (detail ? QStringLiteral(" from shdcb where ")
                                 : QStringLiteral(" from shdzbst where ")) +
                         period("ywrq", *days) + QStringLiteral(" and yx = 1");
    return QStringLiteral(" (") + parts.join(QStringLiteral(" union all ")) + QStringLiteral(") t");
}

} // namespace

namespace SalesStatement {

StatisticsConditions applicable(SalesStatisticKind kind, const StatisticsConditions &conditions) {
    // The kind's own panels replace those in the conditions, so a condition in a group the window
    // hides has no effect.
    StatisticsConditions c = conditions.trimmed();
    c.panels = SalesStatisticDefinition::of(kind).panels;
    return c;
}

bool readsSummaries(SalesStatisticKind kind, const StatisticsConditions &conditions) {
    const StatisticsConditions c = applicable(kind, conditions);
    // fromSummaries filters by date alone, so any customer, handler or product condition, or an
    // active settlement or audit status, sends the statement to the notes.
    return !c.customerActive() && !c.handlerActive() && !c.productActive() &&
           !(c.statusesActive() && (c.settlement || c.audit));
}

QString fromNotes(SalesStatisticKind kind, const StatisticsConditions &conditions, int priceDecimals) {
    const StatisticsConditions c = applicable(kind, conditions);
    QString source;
    // Note kinds read the notes view. Line kinds read the lines of the matching notes when the
    // builder asks for it, and otherwise the lines view. No having clause is added on this path.
    if (!isDetail(kind))
        source =
            QStringLiteral(" shdzbst") + StatisticsConditionBuilder::whereClause(c, StatisticsSource::Notes);
    else if (StatisticsConditionBuilder::linesNeedNotesFirst(c))
        source = StatisticsConditionBuilder::linesOfMatchingNotes(c);
    else
        source =
            QStringLiteral(" shdmxst") + StatisticsConditionBuilder::whereClause(c, StatisticsSource::Lines);
    return statement(grouping(groupingOf(kind)), sums(kind, priceDecimals), source, {});
}

QString fromSummaries(SalesStatisticKind kind, const StatisticsConditions &conditions, int priceDecimals) {
    const StatisticsConditions c = applicable(kind, conditions);
    const bool detail = isDetail(kind);
    const SalesGrouping g = groupingOf(kind);
    switch (g) {
    case SalesGrouping::Day:
    case SalesGrouping::Month:
    case SalesGrouping::Year:
        // Date groupings read rhz over the whole range without splitting it into months.
        return statement(grouping(g), sums(kind, priceDecimals),
                         QStringLiteral(" (select ywrq, ") + summedColumns(detail) +
                             QStringLiteral(" from rhz where ") + period("ywrq", {c.from, c.to}) +
                             QStringLiteral(") t"),
                         having(detail));
    case SalesGrouping::Customer:
        return statement(grouping(g), sums(kind, priceDecimals),
                         byNameSource(detail, QStringLiteral("wldw"), QStringLiteral("khyhz"), c),
                         having(detail));
    case SalesGrouping::Handler:
        return statement(grouping(g), sums(kind, priceDecimals),
                         byNameSource(detail, QStringLiteral("jsr"), QStringLiteral("jsryhz"), c),
                         having(detail));
    case SalesGrouping::Product:
        // Summed by the product's number, then named: the few groups join the dictionary, not
        // every line.
        return QStringLiteral(
                   "select d.spmc || ' ' || d.xhgg rq, s.zsl, s.pjj, s.zje from (select spzdid, ") +
               sums(kind, priceDecimals) + QStringLiteral(" from") +
               byNameSource(detail, QStringLiteral("spzdid"), QStringLiteral("spyhz"), c) +
               QStringLiteral(" group by spzdid") + having(detail) +
               QStringLiteral(") s join spzd d on d.id = s.spzdid order by d.spmc, d.xhgg");
    }
    return {};
}

QString sql(SalesStatisticKind kind, const StatisticsConditions &conditions, int priceDecimals) {
    return readsSummaries(kind, conditions) ? fromSummaries(kind, conditions, priceDecimals)
                                            : fromNotes(kind, conditions, priceDecimals);
}

} // namespace SalesStatement
