#pragma once

#include "ColumnSet.h"
#include "DefaultColumnSets.h"
#include "ReportPrintKind.h"
#include "StatisticsConditions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The two reconciliation statements: a row per delivery-note line (送货明细对账) or per note
// (送货单据对账).
enum class ReconciliationKind { Lines, Notes };

// What a statement is, as its window and printout need it.
struct ReconciliationDefinition {
    ReconciliationKind kind;
    QString caption;      // window caption and title: "送货明细对账"
    QString settingsName; // layout file stem and settings section: "ShMxTjSname"
    QString view;         // "shdmxst" or "shdzbst"
    QString templateType; // "ShMxTjMb"
    DefaultColumns defaultColumns;
    ReportPrintKind::Id printKind;
    StatisticsPanels panels;  // the groups of the condition panel the window shows
    QStringList footerFields; // the columns summed in the footer, in the order shown
    quint8 permission;        // 37, 生成对账单
    QString noteSettingsName; // the entry form that "查看单据" opens: "ShdXxSname"

    static const ReconciliationDefinition &of(ReconciliationKind kind);
    // The layout file in an account-set folder (with its trailing '/').
    QString layoutFile(const QString &accountSetFolder) const;
};

// The SQL of a statement for a set of conditions and a column layout. Every column of the
// layout is read (hidden ones too, for printing). The line statement reads the matching notes
// first where the view alone would walk every line
// (StatisticsConditionBuilder::linesNeedNotesFirst).
namespace ReconciliationStatement {

// The order of the rows: the layout's sort (the note key, descending, where it names none),
// then the note key and, for lines, the line number ascending, so that equal sort values keep
// a fixed order and a note's lines stay together and in sequence.
QList<std::pair<QString, QString>> sortTerms(ReconciliationKind kind, const ColumnSet &layout);
QString orderBy(ReconciliationKind kind, const ColumnSet &layout);

// Whether the line statement reads the notes first; never the note statement.
bool readsNotesFirst(ReconciliationKind kind, const StatisticsConditions &conditions);
// The condition part of the statement: " where ..." over the view, or the derived table of
// the matching notes' lines.
QString conditionPart(ReconciliationKind kind, const StatisticsConditions &conditions);
// The whole statement.
QString sql(ReconciliationKind kind, const StatisticsConditions &conditions, const ColumnSet &layout);

} // namespace ReconciliationStatement
