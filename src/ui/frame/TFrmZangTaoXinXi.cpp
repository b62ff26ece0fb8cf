/*
 * A dialog asking for a new account set's name, folder and remark. 确定 trims every text field, then
 * hands the three texts to AccountSets::CheckNewAccountSet. That check may rewrite the folder, and
 * the result is shown in the folder field whether or not the check passes. Only a check that
 * returns no problem text stores the details, sets HadSave and accepts.
 */
#include "TFrmZangTaoXinXi.h"

#include "DialogParts.h"
#include "DialogService.h"
#include "FormTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every edit sits in the same column (left 120, width 195, height 23); only its top and its
// maximum length differ.
QLineEdit *makeEdit(QWidget *parent, const char *name, int top, int maxLength) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(120, top, 195, 23);
    // The columns of the account-set list are this wide.
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TFrmZangTaoXinXi::TFrmZangTaoXinXi(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmZangTaoXinXi"));
    setWindowTitle(QStringLiteral("账套信息"));
    setFixedSize(378, 215);

    makeCaptionBanner(this, pnlPnlCaption, lblLblCaption, "pnlPnlCaption", "lblLblCaption", QStringLiteral("账套信息"), 49, 19);

    makeRightAlignedLabel(this, "lbl2", QStringLiteral("账套名"), 115, 65);
    Edtztm = makeEdit(this, "Edtztm", 61, 50);
    makeRightAlignedLabel(this, "lbl3", QStringLiteral("账套文件夹名"), 115, 92);
    EdtZtwjj = makeEdit(this, "EdtZtwjj", 88, 50);
    QLabel *hint = new QLabel(QStringLiteral("文件夹名只能为数字和字组组合！"), this);
    hint->setObjectName(QStringLiteral("lbl4"));
    hint->setStyleSheet(QStringLiteral("color: red;"));
    hint->adjustSize();
    hint->move(120, 114);
    makeRightAlignedLabel(this, "lbl5", QStringLiteral("账套备注"), 115, 139);
    // The remark may hold 200 characters; the name and folder are limited to 50.
    EdtBeiZu = makeEdit(this, "EdtBeiZu", 135, 200);

    btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setGeometry(162, 172, 75, 25);
    btn1->setDefault(true);
    btn2 = new QPushButton(QStringLiteral("取消"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setGeometry(240, 172, 75, 25);
    btn2->setAutoDefault(false);

    connect(btn1, &QPushButton::clicked, this, &TFrmZangTaoXinXi::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(Edtztm, EdtZtwjj);
    setTabOrder(EdtZtwjj, EdtBeiZu);
    setTabOrder(EdtBeiZu, btn1);
    setTabOrder(btn1, btn2);
    // Focus starts on the name field, which heads the tab order set just above.
    Edtztm->setFocus();
}

void TFrmZangTaoXinXi::btn1Click() {
    // Trimming comes first, so the check and the stored details see the texts without surrounding
    // blanks.
    TrimAllTexts(this);
    NewAccountSet details{Edtztm->text(), EdtZtwjj->text(), EdtBeiZu->text()};
    const QString problem = AccountSets::CheckNewAccountSet(details);
    // The folder is written back before the outcome is tested. Even a rejected entry therefore
    // shows the folder as the check left it.
    EdtZtwjj->setText(details.folder);
    if (!problem.isEmpty()) {
        ShowTiShi(problem);
        return;
    }
    // Details() returns this copy; it keeps its default value unless the check passed.
    m_details = details;
    HadSave = true;
    accept();
}
