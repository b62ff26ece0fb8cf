#pragma once

#include <QChar>
#include <QString>

// Every message box, question, input box and file dialog of the program goes through one
// replaceable backend: the program installs the Qt one, tests install a scripted one that
// records each message and answers from a queue.
class DialogService {
public:
    virtual ~DialogService() = default;

    virtual void information(const QString &text, const QString &caption) = 0;
    // True for Yes. `noIsDefault`: Enter answers No, for a question whose Yes throws work away.
    virtual bool question(const QString &text, const QString &caption, bool noIsDefault) = 0;
    virtual void error(const QString &text, const QString &caption) = 0;
    // True and the new value on OK; `mask` (if not null) hides the typed characters; a
    // `maxLength` above 0 limits the length.
    virtual bool inputText(const QString &prompt, QString &value, QChar mask, int maxLength) = 0;
    // The chosen path, or an empty string when cancelled. `filter` uses Qt's syntax
    // ("备份文件(*.LumBak)").
    virtual QString openFileName(const QString &title, const QString &filter, const QString &folder) = 0;
    // Does not ask about an existing file: the caller does, with its own question.
    virtual QString saveFileName(const QString &title, const QString &filter,
                                 const QString &suggestedPath) = 0;
    virtual QString existingFolder(const QString &title, const QString &folder) = 0;
};

// The captions the boxes carry; backends and tests use these rather than retyping them.
namespace DialogCaptions {
inline QString information() {
    return QStringLiteral("友情提示：");
}
inline QString question() {
    return QStringLiteral("友情提示：");
}
inline QString error() {
    return QStringLiteral("软件出错：");
}
inline QString input() {
    return QStringLiteral("友情提示");
}
} // namespace DialogCaptions

// The installed backend; never null. Until the program or a test installs one, a fallback
// backend answers every question with No / Cancel and reports each call with qWarning, so a
// message can never be lost silently nor a question answered Yes by accident.
DialogService *dialogService();
// Installs a backend (not owned) and returns the previous one; null puts back the fallback.
DialogService *setDialogService(DialogService *service);

// Information box: the text, caption "友情提示：".
void showInfo(const QString &text);
// Yes/No question, caption "友情提示：". Enter answers Yes, unless `noIsDefault`: a question
// whose Yes throws typed work away must not be answered by a hurried Enter.
bool askYesNo(const QString &text, bool noIsDefault = false);
// Error box (text + "错误号为：" + number, caption "软件出错："), then the log entry.
void showError(const QString &text, const QString &logText, const QString &logFile, qint64 errorNumber);
// Puts an entry on top of the error log, which keeps its newest 100 lines before the new entry.
// The folder is created when missing. False (and a qWarning) when the file cannot be written.
bool writeErrorLog(const QString &logText, const QString &logFile, qint64 errorNumber);
bool inputBox(const QString &prompt, QString &value, QChar mask = QChar(), int maxLength = 0);
