#include "NewAccountSetDialog.h"

#include "DialogParts.h"
#include "DialogService.h"
#include "FormTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit *makeEdit(QWidget *parent, const char *name, int top, int maxLength) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(120, top, 195, 23);
    // The columns of the account-set list are this wide.
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

NewAccountSetDialog::NewAccountSetDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmZangTaoXinXi"));
    setWindowTitle(QStringLiteral("账套信息"));
    setFixedSize(378, 215);

    makeCaptionBanner(this, m_banner, m_title, "pnlPnlCaption", "lblLblCaption", QStringLiteral("账套信息"),
                      49, 19);

    makeRightAlignedLabel(this, "lbl2", QStringLiteral("账套名"), 115, 65);
    m_nameEdit = makeEdit(this, "Edtztm", 61, 50);
    makeRightAlignedLabel(this, "lbl3", QStringLiteral("账套文件夹名"), 115, 92);
    m_folderEdit = makeEdit(this, "EdtZtwjj", 88, 50);
    QLabel *hint = new QLabel(QStringLiteral("文件夹名只能为数字和字组组合！"), this);
    hint->setObjectName(QStringLiteral("lbl4"));
    hint->setStyleSheet(QStringLiteral("color: red;"));
    hint->adjustSize();
    hint->move(120, 114);
    makeRightAlignedLabel(this, "lbl5", QStringLiteral("账套备注"), 115, 139);
    m_remarkEdit = makeEdit(this, "EdtBeiZu", 135, 200);

    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("btn1"));
    m_okButton->setGeometry(162, 172, 75, 25);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn2"));
    m_cancelButton->setGeometry(240, 172, 75, 25);
    m_cancelButton->setAutoDefault(false);

    connect(m_okButton, &QPushButton::clicked, this, &NewAccountSetDialog::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_nameEdit, m_folderEdit);
    setTabOrder(m_folderEdit, m_remarkEdit);
    setTabOrder(m_remarkEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    m_nameEdit->setFocus();
}

void NewAccountSetDialog::save() {
    trimAllTexts(this);
    NewAccountSet details{m_nameEdit->text(), m_folderEdit->text(), m_remarkEdit->text()};
    const QString problem = AccountSets::checkNewAccountSet(details);
    m_folderEdit->setText(details.folder);
    if (!problem.isEmpty()) {
        showInfo(problem);
        return;
    }
    m_details = details;
    m_saved = true;
    accept();
}
