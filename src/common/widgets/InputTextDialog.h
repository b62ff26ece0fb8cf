#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The one-line input box: caption "友情提示", a word-wrapped prompt, an edit (masked for
// passwords, optionally length-limited, starting with the given value all selected) and the
// buttons "确定" (Enter) and "取消" (Escape). Laid out with fixed positions so it looks the same
// whatever the prompt: only its height follows the prompt's wrapped lines.
class InputTextDialog final : public QDialog {
    Q_OBJECT
public:
    // `mask` (if not null) is shown for each typed character; a `maxLength` above 0 limits the text.
    InputTextDialog(const QString &prompt, const QString &value, QChar mask, int maxLength,
                    QWidget *parent = nullptr);

    // The edit's text as typed, not trimmed.
    QString value() const;

private:
    QLabel *m_promptLabel;
    QLineEdit *m_valueEdit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
