#include "NoteStatements.h"

#include "DefaultColumnSets.h"
#include "DocumentNumbering.h"
#include "GlobalInfo.h"
#include "NoteAmounts.h"
#include "NoteQueries.h"
#include "StringUtils.h"
#include "TypedNumber.h"

namespace {

const QString Null = QStringLiteral("null");

// A number as typed, read again and written plain; empty when it is refused.
QString number(const QString &text, int decimals) {
    const std::optional<Money> n = readTypedNumber(text, decimals);
    return n ? n->toPlainString() : QString();
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The header's columns and values, in the order of the insert statement.
QList<QPair<QString, QString>> headerValues(const NoteHeader &h, const QString &operatorName) {
    const int amount = systemSettings().amountDecimals;
    const auto text = [](const QString &t) { return NoteStatements::quoteText(t); };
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

// The header's typed numbers: caption and text.
QList<QPair<QString, QString>> headerNumbers(const NoteHeader &h) {
    return {{QStringLiteral("运费"), h.freight},
            {QStringLiteral("单据金额"), h.noteAmount},
            {QStringLiteral("本单已收"), h.received},
            {QStringLiteral("优惠金额"), h.discount}};
}

QString notANumber(const QString &caption, const QString &text) {
    return caption + QStringLiteral("“") + text + QStringLiteral("”不是数字");
}

// The first number of the note that does not read: its description, or empty.
QString unreadableNumber(const NoteHeader &header, const NoteLines &lines, const ColumnSet &lineColumns) {
    const int amount = systemSettings().amountDecimals;
    for (const auto &[caption, text] : headerNumbers(header))
        if (!readTypedNumber(text, amount))
            return notANumber(caption, text);
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (!lines.isLine(r))
            continue;
        for (const QString &field : lines.fields()) {
            const int c = lineColumns.indexOfField(field);
            if (c < 0 || lineColumns.columns[c].type != ColumnType::Decimal)
                continue;
            const QString cell = lines.value(r, field);
            if (!readTypedNumber(cell, std::max(0, lineColumns.columns[c].decimals)))
                return QStringLiteral("第%1行").arg(r + 1) + notANumber(lineColumns.columns[c].caption, cell);
        }
    }
    return {};
}

// One line insert; its numbers have been read already.
void lineInsert(const NoteLines &lines, int row, int lineNumber, const QString &keyLiteral,
                const ColumnSet &lineColumns, QString &statement) {
    QStringList values{keyLiteral, QString::number(lineNumber)};
    for (const QString &field : lines.fields()) {
        const QString cell = lines.value(row, field);
        const int c = lineColumns.indexOfField(field);
        if (c >= 0 && lineColumns.columns[c].type == ColumnType::Decimal) {
            values << number(cell, std::max(0, lineColumns.columns[c].decimals));
        } else {
            values << NoteStatements::quoteText(cell);
        }
    }
    statement = "insert into " + NoteStatements::LineTable + "(lsh, xh, " + lines.fields().join(u',') +
                ") values (" + values.join(u',') + ')';
}

ColumnSet noteLineColumns() {
    ColumnSet columns;
    defaultNoteLineColumns(columns);
    return columns;
}

} // namespace

QString NoteStatements::quoteText(const QString &text) {
    if (!text.contains(QLatin1String("||")))
        return sqlQuote(text);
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

std::optional<QStringList> NoteStatements::build(const NoteHeader &header, const NoteLines &lines,
                                                 const QString &serialKey, const QString &operatorName,
                                                 QString &error) {
    const ColumnSet lineColumns = noteLineColumns();
    if (const QString why = unreadableNumber(header, lines, lineColumns); !why.isEmpty()) {
        error = QStringLiteral("设置sql语句失败！") + why;
        return std::nullopt;
    }
    const bool adding = serialKey.isEmpty();
    const QString key = adding ? sqlQuote(SerialKeyPlaceholder) : sqlQuote(serialKey);
    QList<QPair<QString, QString>> values = headerValues(header, operatorName);
    QStringList statements;
    if (adding) {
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
        for (const auto &[column, value] : values)
            if (column != u"yjje" || header.receivedChanged)
                pairs << column + " = " + value;
        statements << "update " + HeaderTable + " set " + pairs.join(QLatin1String(", ")) +
                          " where lsh = " + key;
        statements << "delete from " + LineTable + " where lsh = " + key;
    }

    int lineNumber = 0;
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (!lines.isLine(r))
            continue;
        QString statement;
        lineInsert(lines, r, ++lineNumber, key, lineColumns, statement);
        statements << statement;
    }
    return statements;
}

bool NoteStatements::numbersRead(const NoteHeader &header, const NoteLines &lines) {
    return unreadableNumber(header, lines, noteLineColumns()).isEmpty();
}

QString NoteStatements::headerQuery(const QString &serialKey) {
    ColumnSet columns;
    defaultNoteColumns(columns);
    return columns.selectClause() + " from " + HeaderView + " where lsh = " + sqlQuote(serialKey);
}

QString NoteStatements::followUp(const QString &serialKey) {
    return headerQuery(serialKey.isEmpty() ? SerialKeyPlaceholder : serialKey);
}

QString NoteStatements::linesQuery(const QString &lineSelect, const QString &serialKey) {
    return NoteQueries::linesSql(lineSelect, serialKey);
}
