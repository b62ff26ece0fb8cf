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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Section = QStringLiteral("FrmDenLu");
const QString LastUserKey = QStringLiteral("LastUser");

} // namespace

LoginDialog::LoginDialog(DataModule &dm, QWidget *parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmDenLu"));
    setWindowTitle(QStringLiteral("登录到系统"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(353, 184);

    makeCaptionBanner(this, m_banner, m_title, "pnl1", "lbl1", QStringLiteral("登录到系统"), 41, 16);

    makeRightAlignedLabel(this, "lbl2", QStringLiteral("用户名"), 118, 62);
    m_nameBox = new QComboBox(this);
    m_nameBox->setObjectName(QStringLiteral("cbb1"));
    m_nameBox->setEditable(true);
    m_nameBox->setInsertPolicy(QComboBox::NoInsert);
    m_nameBox->setGeometry(124, 58, 137, 24);

    makeRightAlignedLabel(this, "lbl3", QStringLiteral("密码"), 118, 99);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("edt2"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setGeometry(124, 95, 137, 24);

    auto *lbl4 = new QLabel(QStringLiteral("默认密码为空。"), this);
    lbl4->setObjectName(QStringLiteral("lbl4"));
    lbl4->setStyleSheet(QStringLiteral("color: red;"));
    lbl4->adjustSize();
    lbl4->move(179, 123);

    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("btn1"));
    m_okButton->setGeometry(81, 144, 77, 28);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn2"));
    m_cancelButton->setGeometry(184, 144, 77, 28);
    m_cancelButton->setAutoDefault(false);

    connect(m_okButton, &QPushButton::clicked, this, &LoginDialog::logIn);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_nameBox, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
}

void LoginDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    fillOperatorNames();
}

void LoginDialog::fillOperatorNames() {
    QString packet;
    DataTable names;
    if (!m_dm.operatorNames(packet) || !DataPacket::fromText(packet, names)) {
        showInfo(QStringLiteral("取得用户列表失败！"));
        m_nameBox->setFocus();
        return;
    }
    for (int r = 0; r < names.rowCount(); ++r)
        m_nameBox->addItem(names.value(r, 0).toString());
    const QString last = iniReadString(LastUserKey, Section, currentAccountSet().iniFile, QString());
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
    const QString digest = passwordDigest(m_passwordEdit->text());
    QString message;
    if (!m_dm.logIn(name, digest, message)) {
        if (!message.isEmpty())
            showInfo(message);
        return;
    }
    iniWriteString(LastUserKey, Section, currentOperator().name, currentAccountSet().iniFile);
    m_loggedIn = true;
    accept();
}
