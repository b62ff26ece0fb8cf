/*
 * A login dialog in which the operator picks or types a name and enters a password. On the first
 * show it fills the name list from the data module and preselects the operator stored in the
 * account set's ini file, if that name is still listed. 确定 passes the name and a digest of the
 * password to dmDenLuYanZen. Only when that check succeeds does the dialog store CurUser.Name as
 * the last operator, set CanLogin and accept; otherwise it stays open.
 */
#include "TFrmDenLu.h"

#include "DataPacket.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "PasswordDigest.h"
#include "TDm1.h"
#include "TUser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString Section = QStringLiteral("FrmDenLu");
const QString LastUserKey = QStringLiteral("LastUser");

} // namespace

TFrmDenLu::TFrmDenLu(TDm1 &dm, QWidget *parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmDenLu"));
    setWindowTitle(QStringLiteral("登录到系统"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(353, 184);

    makeCaptionBanner(this, pnl1, lbl1, "pnl1", "lbl1", QStringLiteral("登录到系统"), 41, 16);

    makeRightAlignedLabel(this, "lbl2", QStringLiteral("用户名"), 118, 62);
    cbb1 = new QComboBox(this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->setEditable(true);
    cbb1->setInsertPolicy(QComboBox::NoInsert);
    cbb1->setGeometry(124, 58, 137, 24);

    makeRightAlignedLabel(this, "lbl3", QStringLiteral("密码"), 118, 99);
    edt2 = new QLineEdit(this);
    edt2->setObjectName(QStringLiteral("edt2"));
    edt2->setEchoMode(QLineEdit::Password);
    edt2->setGeometry(124, 95, 137, 24);

    auto *lbl4 = new QLabel(QStringLiteral("默认密码为空。"), this);
    lbl4->setObjectName(QStringLiteral("lbl4"));
    lbl4->setStyleSheet(QStringLiteral("color: red;"));
    lbl4->adjustSize();
    lbl4->move(179, 123);

    btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setGeometry(81, 144, 77, 28);
    btn1->setDefault(true);
    btn2 = new QPushButton(QStringLiteral("取消"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setGeometry(184, 144, 77, 28);
    btn2->setAutoDefault(false);

    connect(btn1, &QPushButton::clicked, this, &TFrmDenLu::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(cbb1, edt2);
    setTabOrder(edt2, btn1);
    setTabOrder(btn1, btn2);
}

// The list is loaded once per dialog, not on every show. m_filled is set before loading, so a
// failed load is not retried or reported again when the dialog is shown later.
void TFrmDenLu::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    FillUserNames();
}

void TFrmDenLu::FillUserNames() {
    QString packet;
    DataTable names;
    // A failed request and an unreadable packet give the same message. The list then stays empty,
    // but the combo is editable, so a name can still be typed.
    if (!m_dm.dmGetUserNameList(packet) || !DataPacket::fromText(packet, names)) {
        ShowTiShi(QStringLiteral("取得用户列表失败！"));
        cbb1->setFocus();
        return;
    }
    for (int r = 0; r < names.rowCount(); ++r)
        cbb1->addItem(names.value(r, 0).toString());
    // The stored name comes from the current account set's ini file (ZtInfo), not the
    // application's. When nothing is stored, the default is an empty QString.
    const QString last = IniReadString(LastUserKey, Section, ZtInfo.IniFile, QString());
    // The match is exact and case-sensitive. A stored name that is no longer listed, or none
    // stored, gives -1, and the combo then shows no selection.
    const int index =
        last.isEmpty() ? -1 : cbb1->findText(last, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    cbb1->setCurrentIndex(index);
    // The edit text is set explicitly so that an unlisted stored name never appears typed in. A
    // listed name shows exactly as stored.
    cbb1->setEditText(index >= 0 ? last : QString());
    // With the operator known, the password is what is left to type.
    if (index >= 0)
        edt2->setFocus();
    else
        cbb1->setFocus();
}

void TFrmDenLu::btn1Click() {
    // Neither the name nor the password is trimmed: both must match exactly.
    const QString name = cbb1->currentText();
    // Only the digest reaches dmDenLuYanZen; the typed password itself is not passed on.
    const QString digest = PasswordDigest(edt2->text());
    QString reStr;
    if (!m_dm.dmDenLuYanZen(name, digest, reStr)) {
        // A failed check with an empty reason shows nothing; the dialog simply stays open for
        // another try.
        if (!reStr.isEmpty())
            ShowTiShi(reStr);
        return;
    }
    // What is stored is CurUser.Name as it stands after the check, not the text typed in the
    // combo.
    IniWriteString(LastUserKey, Section, CurUser.Name, ZtInfo.IniFile);
    CanLogin = true;
    accept();
}
