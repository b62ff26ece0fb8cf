#pragma once

#include "ColumnSet.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What the operator asks of one search column: the column's kind and field, the operator
// chosen from SearchCondition::operators(type), the typed text and the picked moment.
struct SearchInput {
    ColumnType type = ColumnType::Text;
    // A column name, or an SQL expression that stands for one (a time stamp searched as text
    // is passed as "cast(shsj as varchar(24))").
    QString field;
    QString op;
    QString text;     // text and number columns
    QDateTime moment; // date columns (the date part) and date-time columns
};

// The one builder of search conditions for every list: column kind x operator x input -> an
// SQL condition, or the message that refuses the input.
//
//     const SearchCondition c = SearchCondition::build({ColumnType::Text, "spmc", "包含", "10%"});
//     if (!c.isValid()) { showInfo(c.refusal()); return; }
//     where = " where " + c.sql();               // (spmc containing '10%')
//
// Texts match literally: 包含 and 不包含 use CONTAINING, which knows no wildcards and ignores
// letter case (short codes are typed in either case); quotes are doubled. 不包含 and 不等于 keep
// the rows whose field is empty (null), which a plain NOT LIKE or <> would drop. Numbers are
// read as money and written in its plain form, never as typed. Yes/no columns compare with 1
// and 0 (a null counts as no, as the grid shows it). Dates and date-times compare as ranges of
// the whole day or second shown, so "=" finds a time stamp of that day and no index is lost to
// extract().
class SearchCondition final {
public:
    // The operators offered for a column kind, and the one chosen first.
    static QStringList operators(ColumnType type);
    static QString initialOperator(ColumnType type);

    // How the value is entered: typed, not at all (yes/no), or picked as a date or date-time.
    enum class ValueEditor { Text, None, Date, DateTime };
    static ValueEditor valueEditor(ColumnType type);
    // The picker's display format for Date and DateTime editors.
    static QString pickerFormat(ColumnType type);

    static SearchCondition build(const SearchInput &input);

    bool isValid() const { return m_refusal.isEmpty(); }
    // The condition in parentheses, without " where "; empty when refused.
    const QString &sql() const { return m_sql; }
    // The message for the operator when the input is refused.
    const QString &refusal() const { return m_refusal; }
    // The text as the value box should read afterwards (a number loses its surrounding blanks).
    const QString &normalizedText() const { return m_normalizedText; }

    // "(f >= 'from' and f < 'before')": the days from `from` up to, not including, `before`.
    static QString dateRange(const QString &field, const QDate &from, const QDate &before);
    // "(f in (...) or f in (...))" with the values quoted, at most MaxInListValues per list (the
    // engine refuses more than 1,500); no values gives a condition no row meets.
    static QString inList(const QString &field, const QStringList &values);
    static constexpr int MaxInListValues = 1000;

    static QString numberRefusal() { return QStringLiteral("请输入正确的“数字”"); }
    static QString unknownTypeRefusal() {
        return QStringLiteral("出现未经认证的数据类型，请将此错误报告给我们。编号：200911121618");
    }

private:
    QString m_sql;
    QString m_refusal;
    QString m_normalizedText;
};
