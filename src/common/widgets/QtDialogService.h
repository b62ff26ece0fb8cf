#pragma once

#include "DialogService.h"

class QWidget;

// The program's dialog backend: Qt message boxes kept on top of every window, with Chinese
// button texts, the input box and the file dialogs, each over the active window.
class QtDialogService final : public DialogService {
public:
    void information(const QString &text, const QString &caption) override;
    bool question(const QString &text, const QString &caption, bool noIsDefault) override;
    void error(const QString &text, const QString &caption) override;
    bool inputText(const QString &prompt, QString &value, QChar mask, int maxLength) override;
    QString openFileName(const QString &title, const QString &filter, const QString &folder) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &suggestedPath) override;
    QString existingFolder(const QString &title, const QString &folder) override;

private:
    static QWidget *dialogParent();
};
