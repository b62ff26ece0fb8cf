/*
 * Builds the table of sales statistic definitions once, on first use, and looks an entry up by the
 * kind's integer value. Each entry comes from a single lambda that takes its kind, family,
 * grouping, caption, name stem, print kind, default columns, period list, default period and
 * rounding. The lambda derives the settings name and template type from the stem, and the shown
 * condition groups from panelsOf(). The chart series and footer fields come from the family, and
 * the opening page from the kind. Every entry carries the same permission,
 * Permissions::SalesStatistics.
 */
#include "SalesStatisticDefinition.h"

#include "Permissions.h"

namespace {

// The detail family's chart lines. Each one names the result column it draws, the INI key of its
// colour and the colour it has until the operator picks another.
const QList<ChartSeries> DetailSeries{
    {QStringLiteral("总数量"), QStringLiteral("ZSL"), QStringLiteral("ColorBoxZonSuLiang"),
     QStringLiteral("clRed")},
    {QStringLiteral("均价"), QStringLiteral("PJJ"), QStringLiteral("ColorBoxJunJia"),
     QStringLiteral("clGreen")},
    {QStringLiteral("总金额"), QStringLiteral("ZJE"), QStringLiteral("ColorBoxZonJinE"),
     QStringLiteral("clYellow")},
};

const QList<ChartSeries> OverallSeries{
    {QStringLiteral("单据总额"), QStringLiteral("DJZE"), QStringLiteral("ColorBoxDanJuZonE"),
     QStringLiteral("clRed")},
    {QStringLiteral("优惠总额"), QStringLiteral("YHZE"), QStringLiteral("ColorBoxYouHuiZonE"),
     QStringLiteral("clGreen")},
    {QStringLiteral("应收总额"), QStringLiteral("YINSZE"), QStringLiteral("ColorBoxYinSouZonE"),
     QStringLiteral("clYellow")},
    {QStringLiteral("已收总额"), QStringLiteral("YISZE"), QStringLiteral("ColorBoxYiSouZonE"),
     QStringLiteral("clBlue")},
    {QStringLiteral("应收总余额"), QStringLiteral("YSZYE"), QStringLiteral("ColorBoxYinSouZonYuE"),
     QStringLiteral("clMaroon")},
    {QStringLiteral("运费总额"), QStringLiteral("YFZE"), QStringLiteral("ColorBoxYunFeiZonE"),
     QStringLiteral("clPurple")},
};

// Footer fields per family, in the order shown. The detail footer sums ZSL and ZJE but not the
// average price PJJ.
const QStringList DetailFooter{QStringLiteral("ZSL"), QStringLiteral("ZJE")};
const QStringList OverallFooter{QStringLiteral("DJZE"),  QStringLiteral("YHZE"),  QStringLiteral("YINSZE"),
                                QStringLiteral("YISZE"), QStringLiteral("YSZYE"), QStringLiteral("YFZE")};

// The condition groups a window shows: the detail family never has the status row, the overall
// family never the product group; a window grouped by customer, by handler (overall family
// only) or by product hides that group as well.
StatisticsPanels panelsOf(SalesFamily family, SalesGrouping grouping) {
    StatisticsPanels p;
    if (family == SalesFamily::Detail)
        p.statuses = false;
    else
        p.product = false;
    // Example: OverallByCustomer hides the product group because of its family and the customer
    // group because of its grouping. The statuses and handler groups stay as they were.
    if (grouping == SalesGrouping::Customer)
        p.customer = false;
    // A detail statistic by handler keeps its handler group. The product rule below only matters
    // for DetailByProduct, since the overall family has already hidden that group.
    if (grouping == SalesGrouping::Handler && family == SalesFamily::Overall)
        p.handler = false;
    if (grouping == SalesGrouping::Product)
        p.product = false;
    return p;
}

QList<SalesStatisticDefinition> makeDefinitions() {
    using K = SalesStatisticKind;
    using F = SalesFamily;
    using G = SalesGrouping;
    using P = ReportPrintKind;
    using L = QuickPeriod::List;
    using R = PeriodRounding;
    const QString lastMonth = QStringLiteral("前1月");
    const QString threeYears = QStringLiteral("近3年");
    // Caption and stem arrive as UTF-16 literals. For example, the stem XsMxtjAnR gives the
    // settings name XsMxtjAnRSName and the template type XsMxtjAnRMb. Only DetailByDay opens on
    // the report page; every other kind opens on the chart.
    const auto make = [](K kind, F family, G grouping, const char16_t *caption, const char16_t *stem,
                         P::Id printKind, DefaultColumns columns, L list, const QString &period, R rounding) {
        const QString name = QString::fromUtf16(stem);
        const bool detail = family == F::Detail;
        return SalesStatisticDefinition{
            kind,
            family,
            grouping,
            QString::fromUtf16(caption),
            name + QStringLiteral("SName"),
            name + QStringLiteral("Mb"),
            printKind,
            columns,
            panelsOf(family, grouping),
            list,
            period,
            rounding,
            kind == K::DetailByDay ? StatisticsPage::Report : StatisticsPage::Chart,
            detail ? DetailSeries : OverallSeries,
            detail ? DetailFooter : OverallFooter,
            Permissions::SalesStatistics,
        };
    };
    // The entries must stay in SalesStatisticKind's order, because of() indexes this list by the
    // kind's value. A new kind needs its entry at the matching position.
    return {
        make(K::DetailByDay, F::Detail, G::Day, u"销售明细情况日报表", u"XsMxtjAnR", P::SalesDetailByDate,
             defaultSalesDetailColumns, L::Statistics, lastMonth, R::None),
        make(K::DetailByMonth, F::Detail, G::Month, u"销售明细情况月报表", u"XsMxtjAnY", P::SalesDetailByDate,
             defaultSalesDetailColumns, L::StatisticsMonths, QStringLiteral("今年"), R::OnLeave),
        make(K::DetailByYear, F::Detail, G::Year, u"销售明细情况年报表", u"XsMxtjAnN", P::SalesDetailByDate,
             defaultSalesDetailColumns, L::StatisticsYears, threeYears, R::OnLeave),
        make(K::DetailByCustomer, F::Detail, G::Customer, u"销售明细情况客户报表", u"XsMxtjAnKh",
             P::SalesDetailByCustomer, defaultSalesDetailByCustomerColumns, L::Statistics, lastMonth,
             R::None),
        make(K::DetailByHandler, F::Detail, G::Handler, u"销售明细情况经手人报表", u"XsMxtjAnJsr",
             P::SalesDetailByHandler, defaultSalesDetailByHandlerColumns, L::Statistics, lastMonth, R::None),
        make(K::DetailByProduct, F::Detail, G::Product, u"销售明细统计商品报表", u"XsMxtjAnSp",
             P::SalesDetailByProduct, defaultSalesDetailByProductColumns, L::Statistics, lastMonth, R::None),
        make(K::OverallByDay, F::Overall, G::Day, u"销售整体情况日报表", u"XstjAnR", P::SalesOverallByDate,
             defaultSalesOverallColumns, L::Statistics, lastMonth, R::None),
        make(K::OverallByMonth, F::Overall, G::Month, u"销售整体情况月报表", u"XstjAnY",
             P::SalesOverallByDate, defaultSalesOverallColumns, L::StatisticsMonths, QStringLiteral("近6月"),
             R::OnChange),
        make(K::OverallByYear, F::Overall, G::Year, u"销售整体情况年报表", u"XstjAnN", P::SalesOverallByDate,
             defaultSalesOverallColumns, L::StatisticsYears, threeYears, R::OnLeave),
        make(K::OverallByCustomer, F::Overall, G::Customer, u"销售整体情况客户报表", u"XstjAnKh",
             P::SalesOverallByCustomer, defaultSalesOverallByCustomerColumns, L::Statistics, lastMonth,
             R::None),
        make(K::OverallByHandler, F::Overall, G::Handler, u"销售整体情况经手人报表", u"XstjAnJsr",
             P::SalesOverallByHandler, defaultSalesOverallByHandlerColumns, L::Statistics, lastMonth,
             R::None),
    };
}

} // namespace

const QList<SalesStatisticDefinition> &SalesStatisticDefinition::all() {
    // A function-local static is built once, on the first call, and the language makes that
    // initialisation thread-safe. The returned reference stays valid for the rest of the run.
    static const QList<SalesStatisticDefinition> definitions = makeDefinitions();
    return definitions;
}

const SalesStatisticDefinition &SalesStatisticDefinition::of(SalesStatisticKind kind) {
    // The kind's integer value is the index, with no range check: DetailByDay is 0 and
    // OverallByHandler is 10.
    return all()[int(kind)];
}

QString SalesStatisticDefinition::layoutFile(const QString &accountSetFolder) const {
    // Plain concatenation, so the folder must already end in its separator: "/a/" with
    // XsMxtjAnRSName gives "/a/XsMxtjAnRSName_db1.db".
    return accountSetFolder + settingsName + QStringLiteral("_db1.db");
}
