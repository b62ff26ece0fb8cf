#pragma once

#include "DialogMessage.h"
#include "DialogService.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <optional>

// The backend for tests: records every call in order and answers from queues filled beforehand.
// Constructing one installs it; destroying it puts back the backend that was there before.
//
//     ScriptedDialogService dialogs;
//     dialogs.queueAnswer(true);            // the next askYesNo says Yes
//     dialogs.queueInput("new name");       // the next inputBox returns OK with this text
//     ... run the code ...
//     QCOMPARE(dialogs.lastMessage().text, QString("保存成功！"));
//
// A question, input box or file dialog with nothing queued is a fault in the test: it is
// reported with qWarning and answered No / Cancel / no file, and counted in unexpectedCalls().
class ScriptedDialogService final : public DialogService {
public:
    ScriptedDialogService();
    ~ScriptedDialogService() override;
    ScriptedDialogService(const ScriptedDialogService &) = delete;
    ScriptedDialogService &operator=(const ScriptedDialogService &) = delete;

    // Answers, taken in order.
    void queueAnswer(bool yes);
    void queueInput(const QString &value);
    void queueInputCancel();
    // For open, save and folder dialogs alike; an empty path answers as if cancelled.
    void queueFile(const QString &path);
    // Answers still waiting in any queue.
    int pendingAnswers() const;
    // Questions, inputs and file dialogs that arrived with their queue empty.
    int unexpectedCalls() const { return m_unexpectedCalls; }

    const QList<DialogMessage> &messages() const { return m_messages; }
    // The texts of all recorded calls, in order: the quickest thing to compare.
    QStringList texts() const;
    // The most recent call; a default (empty) message when there was none.
    DialogMessage lastMessage() const;
    // Returns the recorded calls and forgets them, to check one step at a time.
    QList<DialogMessage> takeMessages();
    // Forgets the recorded calls, the queues and the count of unexpected calls.
    void clear();

    void information(const QString &text, const QString &caption) override;
    bool question(const QString &text, const QString &caption, bool noIsDefault) override;
    void error(const QString &text, const QString &caption) override;
    bool inputText(const QString &prompt, QString &value, QChar mask, int maxLength) override;
    QString openFileName(const QString &title, const QString &filter, const QString &folder) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &suggestedPath) override;
    QString existingFolder(const QString &title, const QString &folder) override;

private:
    QString nextFile(const DialogMessage &message);
    void reportUnexpected(const DialogMessage &message, const char *answer);

    DialogService *m_previous;
    QList<DialogMessage> m_messages;
    QQueue<bool> m_answers;
    QQueue<std::optional<QString>> m_inputs;
    QQueue<QString> m_files;
    int m_unexpectedCalls = 0;
};
