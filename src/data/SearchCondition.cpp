/*
 * Turns one search column's input into an SQL condition in parentheses, or into a refusal message,
 * and tells the form which operators and value editor each column kind uses. build switches on the
 * column kind: text and yes/no columns match on the operator labels defined below, numbers are
 * parsed as Money, and dates and date-times become ranges through rangeCondition. Values are
 * written into the text as literals through sqlQuote. Any case that leaves the condition empty,
 * such as an unknown operator or an invalid moment, ends with the unknown-type refusal.
 */
#include "SearchCondition.h"

#include "Money.h"
#include "StringUtils.h"

namespace {

// These labels are both offered by operators() and compared in build, so a changed label changes
// both the form and the matching.
const QString Contains = QStringLiteral("包含");
const QString NotContains = QStringLiteral("不包含");
const QString Equal = QStringLiteral("等于");
const QString NotEqual = QStringLiteral("不等于");
const QString Yes = QStringLiteral("=真");
const QString No = QStringLiteral("=假");

QString dateLiteral(const QDate &date) {
    return sqlQuote(date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString dateTimeLiteral(const QDateTime &moment) {
    return sqlQuote(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString parenthesized(const QString &condition) {
    return u'(' + condition + u')';
}

// A range of whole units (days or seconds) as the comparisons of one operator.
QString rangeCondition(const QString &field, const QString &op, const QString &start, const QString &next) {
    if (op == QLatin1String("="))
        return parenthesized(field + QStringLiteral(" >= ") + start + QStringLiteral(" and ") + field +
                             QStringLiteral(" < ") + next);
    if (op == QLatin1String(">"))
        return parenthesized(field + QStringLiteral(" >= ") + next);
    if (op == QLatin1String("<"))
        return parenthesized(field + QStringLiteral(" < ") + start);
    return {};
}

} // namespace

QStringList SearchCondition::operators(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
        return {Contains, NotContains, Equal, NotEqual};
    case ColumnType::Boolean:
        return {Yes, No};
    case ColumnType::Integer:
    case ColumnType::Decimal:
    case ColumnType::Date:
    case ColumnType::DateTime:
        return {QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("=")};
    }
    return {};
}

// Number, date and date-time columns start with "=", while text starts with Contains and yes/no
// with Yes, the first of their lists.
QString SearchCondition::initialOperator(ColumnType type) {
    const QStringList ops = operators(type);
    if (ops.contains(QLatin1String("=")))
        return QStringLiteral("=");
    return ops.value(0);
}

SearchCondition::ValueEditor SearchCondition::valueEditor(ColumnType type) {
    switch (type) {
    case ColumnType::Boolean:
        return ValueEditor::None;
    case ColumnType::Date:
        return ValueEditor::Date;
    case ColumnType::DateTime:
        return ValueEditor::DateTime;
    case ColumnType::Text:
    case ColumnType::Integer:
    case ColumnType::Decimal:
        break;
    }
    return ValueEditor::Text;
}

QString SearchCondition::pickerFormat(ColumnType type) {
    return type == ColumnType::DateTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                        : QStringLiteral("yyyy-MM-dd");
}

SearchCondition SearchCondition::build(const SearchInput &input) {
    SearchCondition c;
    // The text stays as typed for every kind except numbers, which replace it with the trimmed
    // form.
    c.m_normalizedText = input.text;
    const QString &f = input.field;
    const QString &op = input.op;
    switch (input.type) {
    case ColumnType::Text: {
        const QString value = sqlQuote(input.text);
        if (op == Contains)
            c.m_sql = parenthesized(f + QStringLiteral(" containing ") + value);
        else if (op == NotContains)
            c.m_sql = parenthesized(f + QStringLiteral(" is null or ") + f +
                                    QStringLiteral(" not containing ") + value);
        else if (op == Equal)
            c.m_sql = parenthesized(f + QStringLiteral(" = ") + value);
        else if (op == NotEqual)
            c.m_sql = parenthesized(f + QStringLiteral(" is null or ") + f + QStringLiteral(" <> ") + value);
        break;
    }
    case ColumnType::Boolean:
        if (op == Yes)
            c.m_sql = parenthesized(f + QStringLiteral(" = 1"));
        else if (op == No)
            c.m_sql = parenthesized(f + QStringLiteral(" is null or ") + f + QStringLiteral(" = 0"));
        break;
    case ColumnType::Integer:
    case ColumnType::Decimal: {
        c.m_normalizedText = input.text.trimmed();
        const std::optional<Money> number = Money::parse(c.m_normalizedText);
        // Unreadable numbers return at once with the number refusal, so the check at the end
        // cannot overwrite it.
        if (!number) {
            c.m_refusal = numberRefusal();
            return c;
        }
        if (op == QLatin1String(">") || op == QLatin1String("<") || op == QLatin1String("="))
            c.m_sql = parenthesized(f + u' ' + op + u' ' + number->toPlainString());
        break;
    }
    case ColumnType::Date: {
        // Only the date part of the picked moment counts; an invalid date leaves the condition
        // empty.
        const QDate day = input.moment.date();
        if (day.isValid())
            c.m_sql = rangeCondition(f, op, dateLiteral(day), dateLiteral(day.addDays(1)));
        break;
    }
    case ColumnType::DateTime: {
        // Whole seconds, as the picker shows them.
        QDateTime second = input.moment;
        // Drops the milliseconds, so 10:20:30.750 searches from 10:20:30 up to, but not including,
        // 10:20:31.
        second.setTime(QTime(second.time().hour(), second.time().minute(), second.time().second()));
        if (second.isValid())
            c.m_sql = rangeCondition(f, op, dateTimeLiteral(second), dateTimeLiteral(second.addSecs(1)));
        break;
    }
    }
    if (c.m_sql.isEmpty())
        c.m_refusal = unknownTypeRefusal();
    return c;
}

QString SearchCondition::dateRange(const QString &field, const QDate &from, const QDate &before) {
    // Uses sqlDate for the literals rather than dateLiteral.
    return rangeCondition(field, QStringLiteral("="), sqlDate(from), sqlDate(before));
}

QString SearchCondition::inList(const QString &field, const QStringList &values) {
    if (values.isEmpty())
        return QStringLiteral("(1 = 0)");
    QStringList lists;
    // 2,500 values give three lists of 1,000, 1,000 and 500, joined with "or".
    for (qsizetype first = 0; first < values.size(); first += MaxInListValues) {
        QStringList quoted;
        for (const QString &value : values.mid(first, MaxInListValues))
            quoted << sqlQuote(value);
        lists << field + QStringLiteral(" in (") + quoted.join(u',') + u')';
    }
    return parenthesized(lists.join(QStringLiteral(" or ")));
}
