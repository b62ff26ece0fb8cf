#include "InputTextDialog.h"

#include "DialogService.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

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
    // The prompt's column is 260 wide (a long prompt wraps), unless the font needs more room.
    m_promptLabel->setMinimumWidth(260);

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

    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addSpacing(20);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(m_promptLabel);
    layout->addWidget(m_valueEdit);
    layout->addSpacing(5);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_valueEdit->setFocus();

    // Centred on the screen rather than over the calling window.
    adjustSize();
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString InputTextDialog::value() const {
    return m_valueEdit->text();
}
