#include "QtDialogService.h"

#include "InputTextDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A box built by hand rather than with QMessageBox's static helpers: the buttons need Chinese
// texts whatever the installed translations, and the box must stay on top.
void prepareBox(QMessageBox &box, QMessageBox::Icon icon, const QString &text, const QString &caption) {
    box.setObjectName(QStringLiteral("messageBox"));
    box.setIcon(icon);
    box.setWindowTitle(caption);
    // Messages carry database texts and file names: never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void showWithOkButton(QWidget *parent, QMessageBox::Icon icon, const QString &text, const QString &caption) {
    QMessageBox box(parent);
    prepareBox(box, icon, text, caption);
    QPushButton *ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

QWidget *QtDialogService::dialogParent() {
    return QApplication::activeWindow();
}

void QtDialogService::information(const QString &text, const QString &caption) {
    showWithOkButton(dialogParent(), QMessageBox::Information, text, caption);
}

bool QtDialogService::question(const QString &text, const QString &caption, bool noIsDefault) {
    QMessageBox box(dialogParent());
    prepareBox(box, QMessageBox::Question, text, caption);
    QPushButton *yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    yes->setObjectName(QStringLiteral("yesButton"));
    QPushButton *no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("noButton"));
    box.setDefaultButton(noIsDefault ? no : yes);
    // Escape or closing the window means No, never Yes.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDialogService::error(const QString &text, const QString &caption) {
    showWithOkButton(dialogParent(), QMessageBox::Critical, text, caption);
}

bool QtDialogService::inputText(const QString &prompt, QString &value, QChar mask, int maxLength) {
    InputTextDialog dialog(prompt, value, mask, maxLength, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.value();
    return true;
}

QString QtDialogService::openFileName(const QString &title, const QString &filter, const QString &folder) {
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, filter);
}

QString QtDialogService::saveFileName(const QString &title, const QString &filter,
                                      const QString &suggestedPath) {
    // The callers ask about an existing file themselves, in Chinese and once.
    return QFileDialog::getSaveFileName(dialogParent(), title, suggestedPath, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogService::existingFolder(const QString &title, const QString &folder) {
    return QFileDialog::getExistingDirectory(dialogParent(), title, folder);
}
