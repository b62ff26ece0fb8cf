#pragma once

#include "DeliveryNote.h"

#include <QString>
#include <QStringList>

// The statements that store a delivery note: the header row of shdzb and one shdcb row per
// line, numbered 1..n without gaps. A new note carries the serial-key and number placeholders in
// its key slots only; whatever the operator typed goes through quoteText, so a 备注 that reads
// "||L|S|H||" is stored as typed. Every number is rounded to the places of its column and
// written in its plain form.
class NoteStatements final {
public:
    NoteStatements() = delete;

    static inline const QString HeaderTable = QStringLiteral("Shdzb");
    static inline const QString HeaderView = QStringLiteral("Shdzbst");
    static inline const QString LineTable = QStringLiteral("Shdcb");

    // The statements of a new note (serialKey empty) or of a changed one: the header insert, or
    // the header update followed by the delete of the old lines, then the inserts of the rows
    // with a product name.
    static QStringList build(const DeliveryNote &note, const QString &serialKey, const QString &operatorName);
    // The query whose row the lists merge after a save: the header as the list shows it.
    static QString followUp(const QString &serialKey);
    // The reads of a stored note: its header and its lines in their order.
    static QString headerQuery(const QString &serialKey);
    static QString linesQuery(const QString &lineSelect, const QString &serialKey);

    // A typed text as an SQL literal that the save's placeholder replacement cannot touch: every
    // "||" is split into two concatenated literals ('a|' || '|b'), so no placeholder remains.
    static QString quoteText(const QString &text);
};
