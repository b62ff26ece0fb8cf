#pragma once

#include "DataTable.h"
#include "StatisticsConditions.h"

#include <QString>
#include <QStringList>

// The rows a statement reads: the line view shdmxst or the note view shdzbst. The note view has
// no product columns, so product conditions never apply to it.
enum class StatisticsSource { Lines, Notes };

// How the "统计条件" row fills the fields of the groups a window does not use: the
// reconciliation statements give every group's neutral values ("不限", "无") and have product
// fields only where the product group is shown; the sales statistics have every field, leave
// those of hidden groups empty and add the conditions in words (ZonTiaoJian).
enum class ConditionRecordStyle { Reconciliation, Sales };

// Turns the condition panel's values into what a statement needs, all from one reading of the
// conditions: the SQL condition, the one-row data set "统计条件" a report prints, and the
// conditions in words. Texts match literally through SearchCondition (% and _ are plain
// characters, 包含 ignores case, 不包含 and 不等于 keep rows without a customer or handler);
// category lists are split where the engine would refuse them.
//
//     const QString where = StatisticsConditionBuilder::whereClause(c, StatisticsSource::Notes);
//     // " where (ywrq >= '2011-3-1' and ywrq < '2011-4-1') and yx = 1 and (wldw = 'O''Brien')"
class StatisticsConditionBuilder final {
public:
    StatisticsConditionBuilder() = delete;

    // " where " and every condition over the columns of the source view.
    static QString whereClause(const StatisticsConditions &conditions, StatisticsSource source);
    // The conditions on a note (period, valid, statuses, customer, handler) and on a line
    // (product), each column prefixed with `alias` + "." (no prefix for an empty alias): the
    // parts of a statement that reads the notes first and joins their lines.
    static QStringList noteConditions(const StatisticsConditions &conditions, const QString &alias);
    static QStringList lineConditions(const StatisticsConditions &conditions, const QString &alias);

    // Conditions on the customer or handler other than equal names (包含, 不包含, 不等于, a
    // category) would make a statement over the line view walk every line: the line's copies of
    // those columns have no index that helps. Nor does the line view know whether its note is
    // settled. Such statements read the matching notes first and join their lines by key.
    static bool linesNeedNotesFirst(const StatisticsConditions &conditions);
    // That source: " (select c.* from shdzbst z left join shdcb c ... where ...) t", a table of
    // the line view's columns to select from in place of " shdmxst where ...". The outer join
    // keeps the engine from starting at the lines.
    static QString linesOfMatchingNotes(const StatisticsConditions &conditions);

    // "统计条件": one row, the fields in the order the printouts know them, each text field at
    // least as large as its value so that no name is cut.
    static DataTable conditionRecord(const StatisticsConditions &conditions, ConditionRecordStyle style);
    // "“日期范围”在“2011/3/1至2011/3/31” 且 “客户名称”等于“甲公司”": the phrases of the active
    // groups joined by " 且 ", dates always with "/".
    static QString words(const StatisticsConditions &conditions);

    // The text the row gives a status or a name that is not a condition.
    static QString unrestricted() { return QStringLiteral("不限"); }
    static QString noRelation() { return QStringLiteral("无"); }
};
