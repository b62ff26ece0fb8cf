#pragma once

#include <QChar>
#include <QDebug>
#include <QString>

// One call that reached the dialog backend, as a scripted backend records it for a test to check.
struct DialogMessage {
    enum class Kind { Information, Question, Error, Input, OpenFile, SaveFile, Folder };

    DialogMessage() = default;
    DialogMessage(Kind kind, const QString &text, const QString &caption = {}, const QString &value = {})
        : kind(kind), text(text), caption(caption), value(value) {}

    Kind kind = Kind::Information;
    // The message text, the input prompt or the file dialog's title.
    QString text;
    // The box caption ("友情提示：", "软件出错：", "友情提示" for input); empty for file dialogs.
    QString caption;
    // Input: the value the box started with. File dialogs: the folder or suggested path.
    QString value;
    // Input only.
    QChar mask;
    int maxLength = 0;
    // File dialogs only.
    QString filter;
    // Questions only: Enter answers No.
    bool noIsDefault = false;

    bool operator==(const DialogMessage &other) const = default;
};

QString dialogKindName(DialogMessage::Kind kind);
QDebug operator<<(QDebug debug, const DialogMessage &message);
// Lets QCOMPARE print a message that differs.
char *toString(const DialogMessage &message);
