/*
 * Turns a recorded DialogMessage into one line of text for test output. dialogKindName names the
 * kind, describe adds the caption, the text and the fields that matter for that kind, and the
 * QDebug operator and toString both print that same line.
 */
#include "DialogMessage.h"

QString dialogKindName(DialogMessage::Kind kind) {
    switch (kind) {
    case DialogMessage::Kind::Information:
        return QStringLiteral("information");
    case DialogMessage::Kind::Question:
        return QStringLiteral("question");
    case DialogMessage::Kind::Error:
        return QStringLiteral("error");
    case DialogMessage::Kind::Input:
        return QStringLiteral("input");
    case DialogMessage::Kind::OpenFile:
        return QStringLiteral("open file");
    case DialogMessage::Kind::SaveFile:
        return QStringLiteral("save file");
    case DialogMessage::Kind::Folder:
        return QStringLiteral("folder");
    }
    // Reached only for a value outside the enum's named kinds.
    return QStringLiteral("?");
}

static QString describe(const DialogMessage &message) {
    QString out = dialogKindName(message.kind) + QStringLiteral(" [") + message.caption +
                  QStringLiteral("] \"") + message.text + QLatin1Char('"');
    // A null mask prints as ''. For other kinds the filter and path win, so a question that also
    // carries a value or a filter does not show its Enter-answers-No flag.
    if (message.kind == DialogMessage::Kind::Input) {
        out += QStringLiteral(" value \"%1\" mask '%2' max %3")
                   .arg(message.value, message.mask.isNull() ? QString() : QString(message.mask))
                   .arg(message.maxLength);
    } else if (!message.value.isEmpty() || !message.filter.isEmpty()) {
        out += QStringLiteral(" filter \"%1\" path \"%2\"").arg(message.filter, message.value);
    } else if (message.noIsDefault) {
        out += QStringLiteral(" Enter answers No");
    }
    return out;
}

QDebug operator<<(QDebug debug, const DialogMessage &message) {
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "DialogMessage(" << describe(message) << ')';
    return debug;
}

// The copy comes from qstrdup, which allocates with new[]; QTest deletes it after printing.
char *toString(const DialogMessage &message) {
    return qstrdup(describe(message).toUtf8().constData());
}
