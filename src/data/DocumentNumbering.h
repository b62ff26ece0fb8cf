#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class DataTable;
class FirebirdTransaction;

// A numbering rule, decoded from its bhgz row: prefix, then the year (2 or 4 digits), the
// month and the day (0 or 2 digits each) and the running number (0 to 6 digits).
struct NumberingRule {
    QString key; // rule key: the view whose numbers it governs
    QString prefix = QStringLiteral("No.");
    int yearDigits = 4;
    int monthDigits = 2;
    int dayDigits = 2;
    int runningDigits = 3;

    friend bool operator==(const NumberingRule &, const NumberingRule &) = default;
};

// Where a new document's number and serial key go in the statements a form builds.
inline const QString NumberPlaceholder = QStringLiteral("||D|J|B|H||");
inline const QString SerialKeyPlaceholder = QStringLiteral("||L|S|H||");

// The rule used when a key has no row (or more than one).
NumberingRule defaultNumberingRule(const QString &key);
// Decodes the four digits of bhgz.bhw (`widths`); a value shorter than four characters counts as "4223", and
// each digit out of its range takes its default.
NumberingRule decodeNumberingRule(const QString &key, const QString &prefix, const QString &widths);
// The four digits stored in bhgz.bhw for the rule's widths ("4223"); decoding them gives the
// widths back.
QString encodeNumberingRule(const NumberingRule &rule);
// The rule of `key` from the rows a "select * from bhgz where stm = ..." gave: exactly one row
// decoded, otherwise the default rule.
NumberingRule numberingRuleFromRows(const DataTable &rows, const QString &key);

// Reads the rule for `key` (any letter case) in the transaction. False, with a log entry, when
// bhgz cannot be read.
bool readNumberingRule(FirebirdTransaction &transaction, const QString &key, NumberingRule &rule);

// The fixed part of a number on `date`: prefix + year + month + day as the rule says.
QString numberPrefix(const NumberingRule &rule, const QDate &date);

// A number: the prefix for `date` and the running number, padded with "0" to the rule's digits
// (a longer running number is written in full).
QString formatDocumentNumber(const NumberingRule &rule, const QDate &date, qint64 running);

// The next number of `view` under `rule` for the clock's current date. Empty (and a log entry)
// when the numbers cannot be read.
//
// The running number is the highest one that follows the date prefix, plus one. Numbers of
// the rule's length are searched first through the descending djbh index; once a period has
// run past the rule's digits (or the rule has none), the longer numbers written in full are
// searched too, so the sequence goes on (…9999, 10000, 10001) instead of repeating its last
// number and refusing every save until the period ends. A longer number counts only as such an
// overflow: its running part has no leading zero, so the numbers of an earlier rule that share
// the prefix (a day rule's No-20111107001 under the month rule No-201111) do not disturb the
// sequence. A number whose tail is not a whole number (typed by hand) is skipped rather than
// restarting the sequence at 1. A failed query is logged with its text.
bool nextDocumentNumber(FirebirdTransaction &transaction, const NumberingRule &rule, const QString &view,
                        QString &number);

// A serial key "yyyyMMddhhmmsszzz" from the clock. Keys are the primary key of documents, so a
// key is never handed out twice in a run: when the clock has not moved past the last key (two
// saves in one millisecond, or a clock set back), the key is the last one plus a millisecond.
QString newSerialKey();

// Each statement trimmed, with every number placeholder replaced by `number` and every
// serial-key placeholder by `serialKey` (a null `number` leaves number placeholders alone).
QStringList replacePlaceholders(const QStringList &statements, const QString &serialKey,
                                const QString &number = QString());
