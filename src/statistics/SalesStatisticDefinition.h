#pragma once

#include "DefaultColumnSets.h"
#include "QuickPeriod.h"
#include "ReportPrintKind.h"
#include "StatisticsConditions.h"

#include <QList>
#include <QString>
#include <QStringList>

// The eleven sales statistics: the detail family sums the lines (quantity, amount, average
// price), the overall family the notes (note amount, discount, receivable, received,
// outstanding, freight); each by one grouping.
enum class SalesStatisticKind {
    DetailByDay,
    DetailByMonth,
    DetailByYear,
    DetailByCustomer,
    DetailByHandler,
    DetailByProduct,
    OverallByDay,
    OverallByMonth,
    OverallByYear,
    OverallByCustomer,
    OverallByHandler,
};

enum class SalesFamily { Detail, Overall };
enum class SalesGrouping { Day, Month, Year, Customer, Handler, Product };

// The page a statistic window opens on: "折线图" or "报表".
enum class StatisticsPage { Chart, Report };

// When the window moves the dates of its pickers to whole months or years
// (QuickPeriod::roundedFirst/roundedLast): never, when the operator leaves a picker, or at every
// change of a picker's value.
enum class PeriodRounding { None, OnLeave, OnChange };

// One line of the chart: its title (also the text of its tick box), the result column it shows,
// the key of its colour in the account set's INI file (section: the window's settings name) and
// the colour identifier it has until the operator picks another.
struct ChartSeries {
    QString title;         // "总数量"
    QString field;         // "ZSL"
    QString colourKey;     // "ColorBoxZonSuLiang"
    QString defaultColour; // "clRed"
};

// Everything that tells one sales statistic window from another, so that the windows stay thin:
//
//     const SalesStatisticDefinition &d = SalesStatisticDefinition::of(SalesStatisticKind::DetailByMonth);
//     setWindowTitle(d.caption);                                   // "销售明细情况月报表"
//     periodBox->addItems(QuickPeriod::names(d.periodList));       // 近3月 ... 近3年
//     periodBox->setCurrentText(d.defaultPeriod);                  // "今年"
//     conditionPanel->showGroups(d.panels);                        // no status row
struct SalesStatisticDefinition {
    SalesStatisticKind kind;
    SalesFamily family;
    SalesGrouping grouping;
    QString caption;      // window caption and title: "销售明细情况日报表"
    QString settingsName; // layout file stem and INI section: "XsMxtjAnRSName"
    QString templateType; // "XsMxtjAnRMb"
    ReportPrintKind::Id printKind;
    DefaultColumns defaultColumns;
    StatisticsPanels panels; // the groups of the condition panel the window shows
    QuickPeriod::List periodList;
    QString defaultPeriod;
    PeriodRounding rounding;
    StatisticsPage openingPage;
    QList<ChartSeries> series;
    QStringList footerFields; // the columns summed in the footer, in the order shown
    quint8 permission;        // 38, 销售情况统计

    static const QList<SalesStatisticDefinition> &all();
    static const SalesStatisticDefinition &of(SalesStatisticKind kind);

    // The layout file in an account-set folder (with its trailing '/').
    QString layoutFile(const QString &accountSetFolder) const;
};
