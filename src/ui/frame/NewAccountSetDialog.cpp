/*
 * Builds a fixed-size dialog that asks for a new account set's name, folder and remark. 确定 trims
 * every text, has AccountSets::checkNewAccountSet check the details, and accepts only when that
 * returns no problem text. Only then are the details stored for details(); after 取消 or a failed
 * check m_details keeps its default value. The folder as the check left it is written back into
 * its edit either way.
 */
#include "NewAccountSetDialog.h"

#include "DialogParts.h"
#include "DialogService.h"
#include "FormTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The columns of the account-set list are this wide.
    edit->setMaxLength(maxLength);
    // The minimum width is 18 advances of a wide letter, so the field grows with the font rather
    // than staying at a fixed pixel width.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(u'M') * 18);
    return edit;
}

} // namespace

NewAccountSetDialog::NewAccountSetDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmZangTaoXinXi"));
    setWindowTitle(QStringLiteral("账套信息"));

    QWidget *banner =
        makeCaptionBanner(this, "pnlPnlCaption", "lblLblCaption", QStringLiteral("账套信息"), 19);

    m_nameEdit = makeEdit(this, "Edtztm", 50);
    m_folderEdit = makeEdit(this, "EdtZtwjj", 50);
    m_remarkEdit = makeEdit(this, "EdtBeiZu", 200);
    auto *fields = new QGridLayout;
    fields->setContentsMargins(24, 12, 40, 0);
    fields->addWidget(makeFieldLabel(this, "lbl2", QStringLiteral("账套名")), 0, 0);
    fields->addWidget(m_nameEdit, 0, 1);
    fields->addWidget(makeFieldLabel(this, "lbl3", QStringLiteral("账套文件夹名")), 1, 0);
    fields->addWidget(m_folderEdit, 1, 1);
    fields->addWidget(makeHintLabel(this, "lbl4", QStringLiteral("文件夹名只能为数字和字组组合！")), 2, 1);
    fields->addWidget(makeFieldLabel(this, "lbl5", QStringLiteral("账套备注")), 3, 0);
    fields->addWidget(m_remarkEdit, 3, 1);
    fields->setColumnStretch(1, 1);

    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("btn1"));
    // Enter in any edit triggers 确定 (save). 取消 is not auto-default, so it never takes over Enter
    // when it has the focus.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btn2"));
    m_cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->setContentsMargins(0, 0, 40, 0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(banner);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The dialog cannot be resized; its size always follows the layout's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Wired to save rather than accept, so the dialog closes only after the check passes.
    connect(m_okButton, &QPushButton::clicked, this, &NewAccountSetDialog::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_nameEdit, m_folderEdit);
    setTabOrder(m_folderEdit, m_remarkEdit);
    setTabOrder(m_remarkEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    m_nameEdit->setFocus();
}

void NewAccountSetDialog::save() {
    // Trims before the texts are read, so the check and the stored details both see the trimmed
    // values.
    trimAllTexts(this);
    NewAccountSet details{m_nameEdit->text(), m_folderEdit->text(), m_remarkEdit->text()};
    const QString problem = AccountSets::checkNewAccountSet(details);
    // Written back before the problem test, so the operator sees the folder in its checked form
    // even when it is refused.
    m_folderEdit->setText(details.folder);
    if (!problem.isEmpty()) {
        showInfo(problem);
        return;
    }
    // Stored only on success, so details() never returns refused texts.
    m_details = details;
    accept();
}
