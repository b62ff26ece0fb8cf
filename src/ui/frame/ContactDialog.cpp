/*
 * Shows the maker's contact details in a fixed-size dialog: the two web sites as links that open
 * outside the program, and the chat number, telephone and e-mail as selectable plain text. The
 * site and chat addresses come from static functions, so the contact menu opens the same addresses
 * the dialog shows.
 */
#include "ContactDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString QqNumber = QStringLiteral("800012345");
const QString Telephone = QStringLiteral("0755-8888 6666");
const QString Email = QStringLiteral("service@lumora.example");

// The address is escaped for HTML and used as both the link target and the shown text; clicking it
// opens the address with the system's handler instead of in the label.
QLabel *linkLabel(const QString &url, QWidget *parent) {
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()), parent);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

// Plain-text format keeps the text from being read as markup, and mouse selection lets the
// operator copy it.
QLabel *textLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

QString ContactDialog::mainSite() {
    return QStringLiteral("https://www.lumora.example/");
}

QString ContactDialog::secondSite() {
    return QStringLiteral("https://lumora-soft.example/");
}

// The chat number is filled into the link's uin parameter.
QString ContactDialog::chatLink() {
    return QStringLiteral("tencent://message/?uin=%1&Site=lumora&Menu=yes").arg(QqNumber);
}

ContactDialog::ContactDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ContactDialog"));
    setWindowTitle(QStringLiteral("联系我们"));

    auto *title = new QLabel(QStringLiteral("Lumora送货单管理助手"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    title->setFont(bold);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("主网站："), linkLabel(mainSite(), this));
    form->addRow(QStringLiteral("备用网站："), linkLabel(secondSite(), this));
    form->addRow(QStringLiteral("客服QQ："), textLabel(QqNumber, this));
    form->addRow(QStringLiteral("电话："), textLabel(Telephone, this));
    form->addRow(QStringLiteral("电子邮件："), textLabel(Email, this));

    auto *buttons = new QDialogButtonBox(this);
    // The close button has the accept role, so clicking it accepts the dialog through the box's
    // accepted signal.
    QPushButton *close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
