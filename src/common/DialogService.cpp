#include "DialogService.h"

#include "Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QtDebug>

namespace {

// Stands in until a real backend is installed: a message shown before that (or in a tool that
// never installs one) still reaches the console, and no question is ever answered Yes.
class FallbackDialogService final : public DialogService {
public:
    void information(const QString &text, const QString &caption) override {
        qWarning().noquote() << "No dialog backend installed; information" << caption << text;
    }
    bool question(const QString &text, const QString &caption, bool) override {
        qWarning().noquote() << "No dialog backend installed; answering No to" << caption << text;
        return false;
    }
    void error(const QString &text, const QString &caption) override {
        qWarning().noquote() << "No dialog backend installed; error" << caption << text;
    }
    bool inputText(const QString &prompt, QString &, QChar, int) override {
        qWarning().noquote() << "No dialog backend installed; cancelling input" << prompt;
        return false;
    }
    QString openFileName(const QString &title, const QString &, const QString &) override {
        qWarning().noquote() << "No dialog backend installed; cancelling" << title;
        return {};
    }
    QString saveFileName(const QString &title, const QString &, const QString &) override {
        qWarning().noquote() << "No dialog backend installed; cancelling" << title;
        return {};
    }
    QString existingFolder(const QString &title, const QString &) override {
        qWarning().noquote() << "No dialog backend installed; cancelling" << title;
        return {};
    }
};

FallbackDialogService &fallbackService() {
    static FallbackDialogService service;
    return service;
}

DialogService *&installedService() {
    static DialogService *service = nullptr;
    return service;
}

const QString lineBreak = QStringLiteral("\r\n");

// Lines of a text file written by this program or by hand: CR LF or LF, with or without a final
// line break (which does not start another line).
QStringList splitLines(const QString &text) {
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

} // namespace

DialogService *dialogService() {
    DialogService *service = installedService();
    return service ? service : &fallbackService();
}

DialogService *setDialogService(DialogService *service) {
    DialogService *previous = dialogService();
    installedService() = service;
    return previous;
}

void showInfo(const QString &text) {
    dialogService()->information(text, DialogCaptions::information());
}

bool askYesNo(const QString &text, bool noIsDefault) {
    return dialogService()->question(text, DialogCaptions::question(), noIsDefault);
}

void showError(const QString &text, const QString &logText, const QString &logFile, qint64 errorNumber) {
    dialogService()->error(text + QStringLiteral("错误号为：") + QString::number(errorNumber),
                           DialogCaptions::error());
    writeErrorLog(logText, logFile, errorNumber);
}

bool writeErrorLog(const QString &logText, const QString &logFile, qint64 errorNumber) {
    if (logFile.isEmpty()) {
        qWarning().noquote() << "Error log has no file; lost entry" << errorNumber << logText;
        return false;
    }

    QStringList lines;
    QFile existing(logFile);
    if (existing.exists()) {
        // An unreadable log is left alone rather than replaced by a file holding only the new entry.
        if (!existing.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "Cannot read error log" << logFile << existing.errorString();
            return false;
        }
        lines = splitLines(QString::fromUtf8(existing.readAll()));
        existing.close();
    }
    while (lines.size() > 100)
        lines.removeLast();

    lines.prepend(QStringLiteral("    错误内容：") + splitLines(logText).join(lineBreak));
    lines.prepend(Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" 错误号：") +
                  QString::number(errorNumber));

    QDir().mkpath(QFileInfo(logFile).absolutePath());
    // Written to a temporary file and renamed, so a failure half-way never loses the old log.
    QSaveFile out(logFile);
    if (!out.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "Cannot write error log" << logFile << out.errorString();
        return false;
    }
    out.write((lines.join(lineBreak) + lineBreak).toUtf8());
    if (!out.commit()) {
        qWarning().noquote() << "Cannot write error log" << logFile << out.errorString();
        return false;
    }
    return true;
}

bool inputBox(const QString &prompt, QString &value, QChar mask, int maxLength) {
    // The caller's value changes only on OK, whatever the backend does with its copy.
    QString edited = value;
    if (!dialogService()->inputText(prompt, edited, mask, maxLength))
        return false;
    value = edited;
    return true;
}
