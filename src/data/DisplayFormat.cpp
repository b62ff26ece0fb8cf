/*
 * Formats cell values for the grids. The constructor classifies a pattern once: 0/# digits with
 * optional decimals become a number format, any other non-empty pattern a date format translated
 * to QDateTime syntax, and an empty one stays unformatted. apply() formats by that kind and falls
 * back to plainText() whenever the value's type does not fit it.
 */
#include "DisplayFormat.h"

#include "Money.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Translates a date pattern of the layouts (y, m, d, h, n for minutes, s, z) into QDateTime's
// syntax; "m" right after an hour also means minutes. Other letters are quoted as literals.
QString toQtDateTimePattern(const QString &pattern) {
    QString out;
    bool afterHour = false;
    for (int i = 0; i < pattern.size(); ++i) {
        // Each run of one letter, in either case, is one token: "yyyy-mm-dd hh:nn:ss" splits into
        // yyyy, -, mm, -, dd, space, hh, :, nn, :, ss and becomes "yyyy-MM-dd HH:mm:ss".
        const QChar c = pattern[i].toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        const QString token = QString(run, c);
        if (c == u'y' || c == u'd' || c == u's' || c == u'z') {
            out += token;
            afterHour = false;
        } else if (c == u'm') {
            // Punctuation does not reset afterHour, so in "hh:mm" the mm stays minutes, while any
            // other "mm" becomes the month "MM".
            out += afterHour ? token : QString(run, u'M');
            afterHour = false;
        } else if (c == u'n') {
            out += QString(run, u'm');
            afterHour = false;
        } else if (c == u'h') {
            out += QString(run, u'H');
            afterHour = true;
        } else if (c.isLetter()) {
            // Quoting keeps QDateTime from reading a stray letter as a field; its original case is
            // kept.
            out += u'\'' + pattern.mid(i, run) + u'\'';
        } else {
            out += pattern.mid(i, run);
        }
        // Skips the rest of the run; the loop's ++i moves past it.
        i += run - 1;
    }
    return out;
}

bool isMoney(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<Money>();
}

} // namespace

DisplayFormat::DisplayFormat(const QString &pattern) : m_pattern(pattern) {
    // "0.00" captures "00", giving 2 decimals; "0" has no group, so captured(2) is empty and
    // decimals is 0.
    static const QRegularExpression number(QStringLiteral("^[0#]+(\\.([0#]*))?$"));
    const QRegularExpressionMatch m = number.match(pattern);
    if (m.hasMatch()) {
        m_kind = Kind::Number;
        m_decimals = int(m.captured(2).size());
    } else if (!pattern.isEmpty()) {
        m_kind = Kind::DateTime;
        m_dateTimePattern = toQtDateTimePattern(pattern);
    }
}

QString DisplayFormat::plainText(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (isMoney(value))
        return value.value<Money>().toPlainString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows "0.3".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QString DisplayFormat::apply(const QVariant &value) const {
    if (!value.isValid() || value.isNull())
        return {};
    switch (m_kind) {
    case Kind::None:
        break;
    case Kind::Number:
        if (isMoney(value))
            return value.value<Money>().toString(m_decimals);
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
            // Integer types go through Money rather than double.
            return Money::fromInteger(value.toLongLong()).toString(m_decimals);
        case QMetaType::Double:
            return QString::number(value.toDouble(), 'f', m_decimals);
        case QMetaType::QString:
            // Text that Money::parse rejects falls through to plain text.
            if (const auto parsed = Money::parse(value.toString()))
                return parsed->toString(m_decimals);
            break;
        default:
            break;
        }
        break;
    case Kind::DateTime:
        switch (value.metaType().id()) {
        case QMetaType::QDate:
            // A date is given midnight, so the time fields of the pattern show zeros.
            return QDateTime(value.toDate(), QTime(0, 0)).toString(m_dateTimePattern);
        case QMetaType::QDateTime:
            return value.toDateTime().toString(m_dateTimePattern);
        default:
            break;
        }
        break;
    }
    // Reached for an unformatted column and for every value whose type the format does not handle.
    return plainText(value);
}
