/*
 * Turns a DeliveryNote into the SQL text that stores it, and gives the queries that read it back.
 * build takes the header's column-value pairs from headerValues and writes them as an insert for a
 * new note, or as an update plus a delete of the old lines for a changed one. It then appends one
 * lineInsert per line. Every typed text passes through quoteText and every number through number,
 * so all literals follow the same two rules.
 */
#include "NoteStatements.h"

#include "DefaultColumnSets.h"
#include "DocumentNumbering.h"
#include "GlobalInfo.h"
#include "NoteAmounts.h"
#include "NoteQueries.h"
#include "StringUtils.h"

namespace {

// The literal written for the text columns of a block that is switched off.
const QString Null = QStringLiteral("null");

// A number as stored: rounded to its places, written plain.
QString number(const Money &value, int decimals) {
    // Negative places count as 0. At 2 places, 2.345 rounds to 2.35 and -2.345 to -2.35.
    return value.roundedHalfAwayFromZero(std::max(0, decimals)).toPlainString();
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The header's columns and values, in the order of the insert statement.
QList<QPair<QString, QString>> headerValues(const NoteHeader &h, const QString &operatorName) {
    const int amount = systemSettings().amountDecimals;
    const auto text = [](const QString &t) { return NoteStatements::quoteText(t); };
    // The partner and logistics texts become SQL null while their block is off, whatever the
    // header still holds; wldwxx and wlxx record which blocks are on.
    const auto partner = [&](const QString &t) { return h.partnerDetails ? text(t) : Null; };
    const auto logistics = [&](const QString &t) { return h.logistics ? text(t) : Null; };
    return {
        {"ddh", text(h.orderNumber)},
        {"wldw", text(h.customer)},
        {"dflxr", partner(h.consignee)},
        {"dfdh", partner(h.consigneePhone)},
        {"dfdz", partner(h.deliveryAddress)},
        {"jsr", text(h.handler)},
        {"cydw", logistics(h.carrier)},
        {"cyr", logistics(h.carrierContact)},
        {"cydh", logistics(h.carrierPhone)},
        {"ydhm", logistics(h.waybill)},
        // The freight stays a number, kept while the logistics block is out of use.
        {"yf", number(h.freight, amount)},
        {"djje", number(h.noteAmount, amount)},
        {"yjje", number(h.received, amount)},
        {"yhje", number(h.discount, amount)},
        {"fphm", text(h.invoiceNumber)},
        {"ywrq", sqlDate(h.businessDate)},
        {"lrsj", QStringLiteral("current_timestamp")},
        {"lry", text(operatorName)},
        {"bz", text(h.remarks)},
        {"wldwxx", flag(h.partnerDetails)},
        {"wlxx", flag(h.logistics)},
    };
}

// One line insert: the fields the grid shows, numbers at the places of their columns.
QString lineInsert(const QStringList &fields, const NoteLine &line, int lineNumber, const QString &keyLiteral,
                   const ColumnSet &lineColumns) {
    // The key and the line number lead, matching the "lsh, xh" that heads the column list; after
    // them comes one value per field, in the order of `fields`.
    QStringList values{keyLiteral, QString::number(lineNumber)};
    for (const QString &field : fields) {
        if (const std::optional<Money> n = line.number(field)) {
            const int c = lineColumns.indexOfField(field);
            // A number field that is missing from the line columns is rounded at Money::Scale
            // places instead of a column's places.
            values << number(*n, c < 0 ? Money::Scale : lineColumns.columns[c].decimals);
        } else {
            // Text fields are trimmed before they are quoted.
            values << NoteStatements::quoteText(line.text(field).trimmed());
        }
    }
    return "insert into " + NoteStatements::LineTable + "(lsh, xh, " + fields.join(u',') + ") values (" +
           values.join(u',') + ')';
}

} // namespace

QString NoteStatements::quoteText(const QString &text) {
    if (!text.contains(QLatin1String("||")))
        return sqlQuote(text);
    // Each piece runs from `start` through the first '|' of the next "||", and the following piece
    // starts with its second '|'. So "a||b" gives 'a|' || '|b', and "|||" gives '|' || '|' || '|'.
    // No single literal then holds "||".
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = text.indexOf(QLatin1String("||")); i >= 0;
         i = text.indexOf(QLatin1String("||"), i + 1)) {
        pieces << sqlQuote(text.mid(start, i + 1 - start));
        start = i + 1;
    }
    pieces << sqlQuote(text.mid(start));
    return pieces.join(QLatin1String(" || "));
}

QStringList NoteStatements::build(const DeliveryNote &note, const QString &serialKey,
                                  const QString &operatorName) {
    ColumnSet lineColumns;
    defaultNoteLineColumns(lineColumns);
    const NoteHeader &header = note.header;
    const bool adding = serialKey.isEmpty();
    // A new note has no key yet, so the serial-key placeholder fills every key slot of the header
    // and line statements.
    const QString key = adding ? sqlQuote(SerialKeyPlaceholder) : sqlQuote(serialKey);
    QList<QPair<QString, QString>> values = headerValues(header, operatorName);
    QStringList statements;
    if (adding) {
        // A new note's djbh gets the number placeholder rather than the typed number; only an
        // update writes header.number. The insert also sets yx to 1.
        QStringList columns{"lsh", "djbh"}, literals{key, sqlQuote(NumberPlaceholder)};
        for (const auto &[column, value] : values) {
            columns << column;
            literals << value;
        }
        columns << "yx";
        literals << "1";
        statements << "insert into " + HeaderTable + '(' + columns.join(QLatin1String(", ")) + ") values (" +
                          literals.join(u',') + ')';
    } else {
        QStringList pairs{"djbh = " + quoteText(header.number)};
        // yjje is rewritten only when receivedChanged is set; otherwise the stored received amount
        // is kept.
        for (const auto &[column, value] : values)
            if (column != u"yjje" || header.receivedChanged)
                pairs << column + " = " + value;
        statements << "update " + HeaderTable + " set " + pairs.join(QLatin1String(", ")) +
                          " where lsh = " + key;
        // The old lines are deleted before the inserts below write the whole set again.
        statements << "delete from " + LineTable + " where lsh = " + key;
    }

    // Only rows for which isLine() holds take a number, so numbering has no gaps: rows [A, blank,
    // B] give xh 1 and 2.
    int lineNumber = 0;
    for (const NoteLine &line : note.lines)
        if (line.isLine())
            statements << lineInsert(note.lineFields, line, ++lineNumber, key, lineColumns);
    return statements;
}

QString NoteStatements::headerQuery(const QString &serialKey) {
    ColumnSet columns;
    defaultNoteColumns(columns);
    // Reads the header from the view in the default note columns, not from the table that build
    // writes.
    return columns.selectClause() + " from " + HeaderView + " where lsh = " + sqlQuote(serialKey);
}

QString NoteStatements::followUp(const QString &serialKey) {
    // An empty key means a new note. The follow-up then names the key placeholder, just as build's
    // insert does.
    return headerQuery(serialKey.isEmpty() ? SerialKeyPlaceholder : serialKey);
}

QString NoteStatements::linesQuery(const QString &lineSelect, const QString &serialKey) {
    return NoteQueries::linesSql(lineSelect, serialKey);
}
