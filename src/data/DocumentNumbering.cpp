#include "DocumentNumbering.h"

#include "Clock.h"
#include "DialogService.h"
#include "FirebirdError.h"
#include "FirebirdStatement.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "StringUtils.h"

namespace {

constexpr qint64 RuleReadErrorNumber = 201003162138;
constexpr qint64 NumberQueryErrorNumber = 20100316;
// The djbh column's width: no longer number can be stored.
constexpr int MaxNumberLength = 21;

int digit(const QString &text, int index) {
    const QChar c = text.at(index);
    return c.isDigit() ? c.digitValue() : -1;
}

// The running number in `djbh` after `prefix`, or -1 when the rest is not a whole number.
qint64 runningNumber(const QString &djbh, const QString &prefix) {
    const QString rest = djbh.mid(prefix.size());
    if (rest.isEmpty() || rest.size() > 18)
        return -1;
    for (const QChar c : rest)
        if (c < u'0' || c > u'9')
            return -1;
    return rest.toLongLong();
}

// The highest running number among numbers of exactly `length` characters that start with
// `prefix`, walking the descending djbh index from the top of that prefix; -1 when none. With
// `withoutLeadingZero` only numbers whose running part does not start with "0" count: a longer
// number is an overflow of this rule only then (No-201111 + 10000), never a number of another
// rule that shares the prefix (No-201111 + 07001, a day rule's number). `sql` holds the query
// while it runs, for the log.
qint64 highestOfLength(FirebirdTransaction &transaction, const QString &view, const QString &prefix,
                       int length, bool withoutLeadingZero, QString &sql) {
    sql = "select djbh from " + view + " where djbh starting with " + sqlQuote(prefix) +
          " and CHAR_LENGTH(djbh) = " + QString::number(length);
    if (withoutLeadingZero)
        sql += " and djbh not starting with " + sqlQuote(prefix + u'0');
    sql += " order by djbh desc";
    FirebirdStatement statement(transaction, sql);
    statement.execute();
    QVariantList row;
    while (statement.fetch(row)) {
        const qint64 n = runningNumber(row.value(0).toString(), prefix);
        if (n >= 0)
            return n;
    }
    return -1;
}

// Whether a running number of `digits` digits can go no higher; with none, every number is longer.
bool ranOut(qint64 highest, int digits) {
    qint64 allNines = 0;
    for (int i = 0; i < digits; ++i)
        allNines = allNines * 10 + 9;
    return digits == 0 || highest == allNines;
}

} // namespace

NumberingRule defaultNumberingRule(const QString &key) {
    NumberingRule rule;
    rule.key = key;
    return rule;
}

NumberingRule decodeNumberingRule(const QString &key, const QString &prefix, const QString &widths) {
    const QString digits = widths.size() < 4 ? QStringLiteral("4223") : widths;
    NumberingRule rule;
    rule.key = key;
    rule.prefix = prefix;
    const int d1 = digit(digits, 0), d2 = digit(digits, 1), d3 = digit(digits, 2), d4 = digit(digits, 3);
    rule.yearDigits = (d1 == 2 || d1 == 4) ? d1 : 4;
    rule.monthDigits = (d2 == 0 || d2 == 2) ? d2 : 2;
    rule.dayDigits = (d3 == 0 || d3 == 2) ? d3 : 2;
    rule.runningDigits = (d4 >= 0 && d4 <= 6) ? d4 : 4;
    return rule;
}

QString encodeNumberingRule(const NumberingRule &rule) {
    return QString::number(rule.yearDigits) + QString::number(rule.monthDigits) +
           QString::number(rule.dayDigits) + QString::number(rule.runningDigits);
}

NumberingRule numberingRuleFromRows(const DataTable &rows, const QString &key) {
    if (rows.rowCount() != 1)
        return defaultNumberingRule(key);
    return decodeNumberingRule(rows.value(0, "stm").toString(), rows.value(0, "qz").toString(),
                               rows.value(0, "bhw").toString());
}

bool readNumberingRule(FirebirdTransaction &transaction, const QString &key, NumberingRule &rule) {
    try {
        rule =
            numberingRuleFromRows(transaction.query("select * from bhgz where stm = " + sqlQuote(key)), key);
        return true;
    } catch (const FirebirdError &e) {
        writeErrorLog(e.message(), appPaths().logFile, RuleReadErrorNumber);
        return false;
    }
}

QString numberPrefix(const NumberingRule &rule, const QDate &date) {
    QString prefix =
        rule.prefix + date.toString(rule.yearDigits == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
    if (rule.monthDigits == 2)
        prefix += date.toString(QStringLiteral("MM"));
    if (rule.dayDigits == 2)
        prefix += date.toString(QStringLiteral("dd"));
    return prefix;
}

QString formatDocumentNumber(const NumberingRule &rule, const QDate &date, qint64 running) {
    const QString digits = QString::number(running);
    return numberPrefix(rule, date) +
           repeatString(QStringLiteral("0"), rule.runningDigits - int(digits.size())) + digits;
}

bool nextDocumentNumber(FirebirdTransaction &transaction, const NumberingRule &rule, const QString &view,
                        QString &number) {
    number.clear();
    const QDate today = Clock::today();
    const QString prefix = numberPrefix(rule, today);
    const int ruleLength = int(prefix.size()) + rule.runningDigits;
    QString sql;
    try {
        qint64 highest = highestOfLength(transaction, view, prefix, ruleLength, false, sql);
        // A longer number is this rule's own only once its digits ran out (…9999, then 10000).
        // Before that it belongs to another rule sharing the prefix: a day rule's No-20111115001
        // is no overflow of the month rule's No-201111.
        for (int length = ruleLength;
             length < MaxNumberLength && ranOut(highest, length - int(prefix.size())); ++length) {
            const qint64 longer = highestOfLength(transaction, view, prefix, length + 1, true, sql);
            if (longer < 0)
                break;
            highest = longer;
        }
        number = formatDocumentNumber(rule, today, std::max<qint64>(highest, 0) + 1);
        return true;
    } catch (const FirebirdError &e) {
        writeErrorLog(e.message() + " sql:" + sql, appPaths().logFile, NumberQueryErrorNumber);
        return false;
    }
}

QString newSerialKey() {
    static QDateTime last;
    QDateTime now = Clock::now();
    // Keys compare by their text, which is the time to the millisecond.
    if (last.isValid() && now <= last)
        now = last.addMSecs(1);
    last = now;
    return now.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

QStringList replacePlaceholders(const QStringList &statements, const QString &serialKey,
                                const QString &number) {
    QStringList out;
    out.reserve(statements.size());
    for (const QString &statement : statements) {
        QString s = statement.trimmed();
        if (!number.isNull())
            s.replace(NumberPlaceholder, number);
        s.replace(SerialKeyPlaceholder, serialKey);
        out << s;
    }
    return out;
}
