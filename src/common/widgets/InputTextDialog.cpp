#include "InputTextDialog.h"

#include "DialogService.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
constexpr int clientWidth = 300;
constexpr int margin = 20;
constexpr int contentWidth = 260;
constexpr int buttonWidth = 80;
constexpr int buttonHeight = 30;
} // namespace

InputTextDialog::InputTextDialog(const QString &prompt, const QString &value, QChar mask, int maxLength,
                                 QWidget *parent)
    : QDialog(parent), m_promptLabel(new QLabel(this)), m_valueEdit(new QLineEdit(this)),
      m_okButton(new QPushButton(QStringLiteral("确定"), this)),
      m_cancelButton(new QPushButton(QStringLiteral("取消"), this)) {
    setObjectName(QStringLiteral("inputTextDialog"));
    setWindowTitle(DialogCaptions::input());

    m_promptLabel->setObjectName(QStringLiteral("promptLabel"));
    m_promptLabel->setTextFormat(Qt::PlainText);
    m_promptLabel->setWordWrap(true);
    m_promptLabel->setText(prompt);
    const int promptHeight = m_promptLabel->heightForWidth(contentWidth);
    m_promptLabel->setGeometry(margin, margin, contentWidth, promptHeight);

    m_valueEdit->setObjectName(QStringLiteral("valueEdit"));
    if (!mask.isNull()) {
        m_valueEdit->setEchoMode(QLineEdit::Password);
        // The style decides the password character; a style sheet is the per-widget way to
        // choose it, with no delay so the typed character is never shown.
        m_valueEdit->setStyleSheet(
            QStringLiteral("QLineEdit { lineedit-password-character: %1; lineedit-password-mask-delay: 0; }")
                .arg(mask.unicode()));
    }
    if (maxLength > 0)
        m_valueEdit->setMaxLength(maxLength);
    m_valueEdit->setText(value);
    m_valueEdit->selectAll();
    const int editTop = margin + promptHeight + 10;
    const int editHeight = m_valueEdit->sizeHint().height();
    m_valueEdit->setGeometry(margin, editTop, contentWidth, editHeight);

    const int buttonTop = editTop + editHeight + 15;
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_okButton->setGeometry(60, buttonTop, buttonWidth, buttonHeight);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setGeometry(160, buttonTop, buttonWidth, buttonHeight);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(clientWidth, buttonTop + buttonHeight + margin);
    m_valueEdit->setFocus();

    // Centred on the screen rather than over the calling window.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString InputTextDialog::value() const {
    return m_valueEdit->text();
}
