/*
 * Small text helpers for splitting and repeating text, formatting numbers and writing SQL
 * literals.
 */
#include "StringUtils.h"

QStringList splitString(const QString &text, const QString &separator) {
    QStringList parts;
    if (text.isEmpty())
        return parts;
    // An empty separator, or one that does not occur in the text, gives the whole text as the only
    // element.
    if (separator.isEmpty() || !text.contains(separator))
        return {text};
    QString rest = text;
    // The loop ends when rest is empty, so a trailing separator adds no element.
    while (!rest.isEmpty()) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0) {
            parts << rest;
            break;
        }
        parts << rest.left(at);
        rest = rest.mid(at + separator.size());
    }
    return parts;
}

QString repeatString(const QString &text, int count) {
    return count > 0 ? text.repeated(count) : QString();
}

QString formatNumber(int decimals, Money value) {
    return value.toString(decimals);
}

QString sqlQuote(const QString &text) {
    QString doubled = text;
    // it's becomes 'it''s'.
    doubled.replace(u'\'', QLatin1String("''"));
    return u'\'' + doubled + u'\'';
}

// Month and day are not zero-padded.
QString sqlDate(const QDate &date) {
    // Four digits of the year, so that the engine never takes 99 for 1999.
    return u'\'' + QString::asprintf("%04d-%d-%d", date.year(), date.month(), date.day()) + u'\'';
}
