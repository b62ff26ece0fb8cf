#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class FirebirdTransaction;

// A numbering rule, decoded from its bhgz row: prefix, then the year (2 or 4 digits), the
// month and the day (0 or 2 digits each) and the running number (0 to 6 digits).
struct TBianHaoGuiZeInfo
{
    QString MinCen;                 // rule key: the view whose numbers it governs
    QString QianZui = QStringLiteral("No.");
    int Nian = 4;
    int Yue = 2;
    int Ri = 2;
    int Sun = 3;

    friend bool operator==(const TBianHaoGuiZeInfo &, const TBianHaoGuiZeInfo &) = default;
};

// Where a new document's number and serial key go in the statements a form builds.
inline const QString DjbhPlaceholder = QStringLiteral("||D|J|B|H||");
inline const QString LshPlaceholder = QStringLiteral("||L|S|H||");

// The rule used when a key has no row (or more than one).
TBianHaoGuiZeInfo DefaultBianHaoGuiZe(const QString &key);
// Decodes the four bhw digits; a bhw shorter than four characters counts as "4223", and each
// digit out of its range takes its default.
TBianHaoGuiZeInfo DecodeBianHaoGuiZe(const QString &key, const QString &prefix, const QString &bhw);

// Reads the rule for `key` (any letter case) in the transaction. False, with a log entry, when
// bhgz cannot be read.
bool GetBianHaoGuiZe(FirebirdTransaction &transaction, const QString &key, TBianHaoGuiZeInfo &rule);

// The fixed part of a number on `date`: prefix + year + month + day as the rule says.
QString BianHaoQianZui(const TBianHaoGuiZeInfo &rule, const QDate &date);

// The next number of `view` under `rule` for the clock's current date. Empty (and a log entry)
// when the numbers cannot be read.
//
// The running number is the highest one that follows the date prefix, plus one. Numbers of
// the rule's length are searched first through the descending djbh index; once a period has
// run past the rule's digits (or the rule has none), the longer numbers written in full are
// searched too, so the sequence goes on (…9999, 10000, 10001) instead of repeating its last
// number and refusing every save until the period ends. A number whose tail is not a whole
// number (typed by hand) is skipped rather than restarting the sequence at 1.
bool CreateBianHao(FirebirdTransaction &transaction, const TBianHaoGuiZeInfo &rule, const QString &view,
                   QString &number);

// A serial key "yyyyMMddhhmmsszzz" from the clock. Keys are the primary key of documents, so a
// key is never handed out twice in a run: when the clock has not moved past the last key (two
// saves in one millisecond, or a clock set back), the key is the last one plus a millisecond.
QString NewSerialKey();

// Each statement trimmed, with every number placeholder replaced by `number` and every
// serial-key placeholder by `serialKey` (a null `number` leaves number placeholders alone).
QStringList ReplacePlaceholders(const QStringList &statements, const QString &serialKey,
                                const QString &number = QString());
