/*
 * Builds the login dialog and checks an operator's name and password through the data module. The
 * list of names is fetched on the first show rather than in the constructor. The last operator who
 * logged in, kept in the account set's INI file, is preselected. A successful login writes that
 * name back, sets the flag loggedIn() reports and accepts the dialog; a failed one leaves the
 * dialog open for another try.
 */
#include "LoginDialog.h"

#include "DataModule.h"
#include "DataPacket.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "Operator.h"
#include "PasswordDigest.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// INI section and key of the last operator's name; the section matches the dialog's object name.
const QString Section = QStringLiteral("FrmDenLu");
const QString LastUserKey = QStringLiteral("LastUser");

} // namespace

LoginDialog::LoginDialog(DataModule &dm, QWidget *parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmDenLu"));
    setWindowTitle(QStringLiteral("登录到系统"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    QWidget *banner = makeCaptionBanner(this, "pnl1", "lbl1", QStringLiteral("登录到系统"), 16);

    m_nameBox = new QComboBox(this);
    m_nameBox->setObjectName(QStringLiteral("cbb1"));
    m_nameBox->setEditable(true);
    // Typing into the name box never adds an entry to its list.
    m_nameBox->setInsertPolicy(QComboBox::NoInsert);
    m_nameBox->setMinimumContentsLength(12);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("edt2"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    auto *fields = new QGridLayout;
    fields->setContentsMargins(40, 12, 40, 0);
    fields->addWidget(makeFieldLabel(this, "lbl2", QStringLiteral("用户名")), 0, 0);
    fields->addWidget(m_nameBox, 0, 1);
    fields->addWidget(makeFieldLabel(this, "lbl3", QStringLiteral("密码")), 1, 0);
    fields->addWidget(m_passwordEdit, 1, 1);
    fields->addWidget(makeHintLabel(this, "lbl4", QStringLiteral("默认密码为空。")), 2, 1, Qt::AlignRight);
    fields->setColumnStretch(1, 1);

    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("btn1"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn2"));
    // Only OK acts on Enter; Cancel does not become the default button when it has focus.
    m_cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addSpacing(20);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(banner);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, &LoginDialog::logIn);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_nameBox, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
}

void LoginDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The list is filled once; showing the dialog again keeps what was typed.
    if (m_filled)
        return;
    m_filled = true;
    fillOperatorNames();
}

void LoginDialog::fillOperatorNames() {
    QString packet;
    DataTable names;
    // When the list cannot be fetched or parsed, the box stays empty but editable, so a name can
    // still be typed.
    if (!m_dm.operatorNames(packet) || !DataPacket::fromText(packet, names)) {
        showInfo(QStringLiteral("取得用户列表失败！"));
        m_nameBox->setFocus();
        return;
    }
    // The first column of each row is an operator name.
    for (int r = 0; r < names.rowCount(); ++r)
        m_nameBox->addItem(names.value(r, 0).toString());
    const QString last = iniReadString(LastUserKey, Section, currentAccountSet().iniFile, QString());
    // Only an exact, case-sensitive match counts. An empty or unknown last name selects nothing
    // and clears the edit text.
    const int index =
        last.isEmpty() ? -1 : m_nameBox->findText(last, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    m_nameBox->setCurrentIndex(index);
    m_nameBox->setEditText(index >= 0 ? last : QString());
    // With the operator known, the password is what is left to type.
    if (index >= 0)
        m_passwordEdit->setFocus();
    else
        m_nameBox->setFocus();
}

void LoginDialog::logIn() {
    // Neither the name nor the password is trimmed: both must match exactly.
    const QString name = m_nameBox->currentText();
    // Only the digest of the password goes to the data module.
    const QString digest = passwordDigest(m_passwordEdit->text());
    QString message;
    if (!m_dm.logIn(name, digest, message)) {
        // A failure without a message shows nothing; the dialog stays open either way.
        if (!message.isEmpty())
            showInfo(message);
        return;
    }
    // The name stored is the operator's name as the data module set it at login, not the typed
    // text.
    iniWriteString(LastUserKey, Section, currentOperator().name, currentAccountSet().iniFile);
    m_loggedIn = true;
    accept();
}
