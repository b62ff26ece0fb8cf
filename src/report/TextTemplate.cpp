/*
 * Parses a text of literals and bracketed expressions into parts once, and evaluate joins them for
 * each record. A doubled opening bracket stands for a literal one; aggregate calls found in the
 * expressions are collected into the caller's list. On an error the message is set, false is
 * returned, and result keeps the parts read so far.
 */
#include "TextTemplate.h"

#include "ReportValue.h"

bool TextTemplate::parse(const QString &text, TextTemplate &result, QString *error,
                         QList<AggregateCall> *aggregates) {
    result.m_parts.clear();
    QString literal;
    // Runs of literal characters become one part; flushing before each expression keeps the parts
    // in text order.
    const auto flush = [&] {
        if (!literal.isEmpty()) {
            Part p;
            p.literal = literal;
            result.m_parts << p;
            literal.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'[') {
            literal += c;
            continue;
        }
        // "a[[b" reads as the literal "a[b"; a closing bracket needs no doubling.
        if (i + 1 < text.size() && text[i + 1] == u'[') {
            literal += c;
            ++i;
            continue;
        }
        // The closing bracket is the first one outside quotes.
        int end = i + 1;
        QChar quote;
        for (; end < text.size(); ++end) {
            const QChar e = text[end];
            if (!quote.isNull()) {
                if (e == quote)
                    quote = QChar();
            } else if (e == u'\'' || e == u'"') {
                quote = e;
            } else if (e == u']') {
                break;
            }
        }
        if (end >= text.size()) {
            if (error)
                *error = QStringLiteral("“[”缺少对应的“]”");
            return false;
        }
        const QString source = text.mid(i + 1, end - i - 1);
        Part p;
        p.isExpression = true;
        QString message;
        if (!Expression::parse(source, p.expression, &message, aggregates)) {
            if (error)
                *error = QStringLiteral("表达式 [%1] 有错：%2").arg(source, message);
            return false;
        }
        flush();
        result.m_parts << p;
        // The loop's increment then steps past the closing bracket.
        i = end;
    }
    flush();
    return true;
}

// The template's format overrides a field's own one. A computed number takes the format of the
// field it names. singleValue receives each expression's value in turn, so it ends holding the
// last.
QString TextTemplate::evaluate(ExpressionScope &scope, const QString &format, QVariant *singleValue) const {
    QString out;
    for (const Part &p : m_parts) {
        if (!p.isExpression) {
            out += p.literal;
            continue;
        }
        QString dataSet, alias, fieldFormat;
        QVariant value;
        if (p.expression.isField(&dataSet, &alias)) {
            value = scope.field(dataSet, alias, &fieldFormat);
        } else {
            value = p.expression.evaluate(scope);
            if (format.isEmpty() && ReportValue::isNumber(value) &&
                p.expression.formatField(&dataSet, &alias))
                fieldFormat = scope.fieldFormat(dataSet, alias);
        }
        if (singleValue)
            *singleValue = value;
        out += ReportValue::toText(value, format.isEmpty() ? fieldFormat : format);
    }
    return out;
}
