/*
 * Scripted DialogService for tests. Each call is appended to m_messages, and questions, inputs and
 * file dialogs take their answer from the front of their own queue. The constructor installs the
 * object and remembers the previous backend, and the destructor restores that backend. An empty
 * queue yields No, Cancel or an empty path and raises the count of unexpected calls.
 */
#include "ScriptedDialogService.h"

#include <QtDebug>
#include <utility>

// The value setDialogService returns is kept as the backend to restore. Installation happens while
// the object is built.
ScriptedDialogService::ScriptedDialogService() : m_previous(setDialogService(this)) {}

ScriptedDialogService::~ScriptedDialogService() {
    // Leftover answers mean the code under test raised fewer dialogs than the test expected.
    if (pendingAnswers() > 0) {
        qWarning().noquote() << "ScriptedDialogService: destroyed with" << pendingAnswers()
                             << "queued answers that no dialog asked for";
    }
    // Restores only while this object is still installed, so a backend installed later is not
    // displaced. If m_previous points at this object itself, it falls back to none.
    if (dialogService() == this)
        setDialogService(m_previous == this ? nullptr : m_previous);
}

void ScriptedDialogService::queueAnswer(bool yes) {
    m_answers.enqueue(yes);
}

void ScriptedDialogService::queueInput(const QString &value) {
    m_inputs.enqueue(value);
}

void ScriptedDialogService::queueInputCancel() {
    m_inputs.enqueue(std::nullopt);
}

void ScriptedDialogService::queueFile(const QString &path) {
    m_files.enqueue(path);
}

int ScriptedDialogService::pendingAnswers() const {
    return int(m_answers.size() + m_inputs.size() + m_files.size());
}

QStringList ScriptedDialogService::texts() const {
    QStringList result;
    for (const DialogMessage &message : m_messages)
        result << message.text;
    return result;
}

DialogMessage ScriptedDialogService::lastMessage() const {
    return m_messages.isEmpty() ? DialogMessage() : m_messages.last();
}

QList<DialogMessage> ScriptedDialogService::takeMessages() {
    // Leaves m_messages empty, so the next take returns only later calls.
    return std::exchange(m_messages, {});
}

void ScriptedDialogService::clear() {
    m_messages.clear();
    m_answers.clear();
    m_inputs.clear();
    m_files.clear();
    m_unexpectedCalls = 0;
}

void ScriptedDialogService::reportUnexpected(const DialogMessage &message, const char *answer) {
    ++m_unexpectedCalls;
    qWarning().noquote() << "ScriptedDialogService: nothing queued for" << message << "- answering" << answer;
}

void ScriptedDialogService::information(const QString &text, const QString &caption) {
    m_messages.append({DialogMessage::Kind::Information, text, caption});
}

bool ScriptedDialogService::question(const QString &text, const QString &caption, bool noIsDefault) {
    DialogMessage message{DialogMessage::Kind::Question, text, caption};
    message.noIsDefault = noIsDefault;
    m_messages.append(message);
    // The message is recorded before the queue is checked, so an unanswered question still shows
    // in lastMessage().
    if (m_answers.isEmpty()) {
        reportUnexpected(m_messages.last(), "No");
        return false;
    }
    return m_answers.dequeue();
}

void ScriptedDialogService::error(const QString &text, const QString &caption) {
    m_messages.append({DialogMessage::Kind::Error, text, caption});
}

bool ScriptedDialogService::inputText(const QString &prompt, QString &value, QChar mask, int maxLength) {
    // The message keeps the value passed in, which is the text the box starts with.
    DialogMessage message{DialogMessage::Kind::Input, prompt, DialogCaptions::input(), value};
    message.mask = mask;
    message.maxLength = maxLength;
    m_messages.append(message);
    if (m_inputs.isEmpty()) {
        reportUnexpected(message, "Cancel");
        return false;
    }
    const std::optional<QString> answer = m_inputs.dequeue();
    // A queued cancel returns false and leaves value untouched.
    if (!answer)
        return false;
    // The real box cannot take more than the maximum length either.
    value = maxLength > 0 ? answer->left(maxLength) : *answer;
    return true;
}

QString ScriptedDialogService::nextFile(const DialogMessage &message) {
    m_messages.append(message);
    if (m_files.isEmpty()) {
        reportUnexpected(message, "Cancel");
        return {};
    }
    // A queued empty path is returned as it is, and callers take it as cancelled.
    return m_files.dequeue();
}

QString ScriptedDialogService::openFileName(const QString &title, const QString &filter,
                                            const QString &folder) {
    DialogMessage message{DialogMessage::Kind::OpenFile, title, QString(), folder};
    message.filter = filter;
    return nextFile(message);
}

QString ScriptedDialogService::saveFileName(const QString &title, const QString &filter,
                                            const QString &suggestedPath) {
    DialogMessage message{DialogMessage::Kind::SaveFile, title, QString(), suggestedPath};
    message.filter = filter;
    return nextFile(message);
}

QString ScriptedDialogService::existingFolder(const QString &title, const QString &folder) {
    // Folder dialogs share the file queue with open and save dialogs, so queueFile order spans all
    // three kinds.
    return nextFile({DialogMessage::Kind::Folder, title, QString(), folder});
}
