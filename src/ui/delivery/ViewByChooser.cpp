/*
 * Lets the operator set what a view-by filter looks at: one name picked from a list form, or one
 * category picked from a category chooser, with or without its subcategories. A Source names the
 * list form, the field holding the name in its record and the category table; customers and
 * handlers give the two in use. setChoice loads a ViewBy into m_choice and the controls, the pick
 * buttons update m_choice and tick the way they belong to, and confirm checks the way chosen,
 * marks the choice enabled and accepts. The caller reads choice after the dialog is accepted.
 */
#include "ViewByChooser.h"

#include "DialogParts.h"
#include "DialogService.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "MasterDataTables.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QLineEdit *readOnlyEdit(QWidget *parent, const char *name) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    // Wide enough for a sample category path plus 16 pixels of margin.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("(所有)\\华东地区\\上海市客户")) +
                       16);
    return e;
}

} // namespace

ViewByChooser::Source ViewByChooser::customers() {
    // The list form to open, the record field read as the name, and the category table handed to
    // the category chooser.
    return {QStringLiteral("PartnerList"), QStringLiteral("dwmc"),
            MasterDataTables::partners().categoryTable};
}

ViewByChooser::Source ViewByChooser::handlers() {
    return {QStringLiteral("EmployeeList"), QStringLiteral("ygxm"),
            MasterDataTables::employees().categoryTable};
}

ViewByChooser::ViewByChooser(const Source &source, QWidget *parent) : FormBase(parent), m_source(source) {
    setObjectName(QStringLiteral("frmCaKanXuanZe"));
    setWindowTitle(QStringLiteral("查看方式选择"));

    m_nameRadio = new QRadioButton(QStringLiteral("名称"), this);
    m_nameRadio->setObjectName(QStringLiteral("RBtnMinCen"));
    m_categoryRadio = new QRadioButton(QStringLiteral("分类"), this);
    m_categoryRadio->setObjectName(QStringLiteral("RBtnFenLei"));
    m_nameEdit = readOnlyEdit(this, "EdtMinCen");
    m_pathEdit = readOnlyEdit(this, "EdtLbPath");
    m_nameButton = makePickButton(this, "btnPickName");
    m_categoryButton = makePickButton(this, "btnPickCategory");
    m_subcategoriesCheck = new QCheckBox(QStringLiteral("含子分类"), this);
    m_subcategoriesCheck->setObjectName(QStringLiteral("ChkHzfl"));
    auto *okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setObjectName(QStringLiteral("btnOk"));
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    cancelButton->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(16, 12, 16, 4);
    grid->setHorizontalSpacing(8);
    grid->addWidget(m_nameRadio, 0, 0);
    grid->addWidget(m_nameEdit, 0, 1);
    grid->addWidget(m_nameButton, 0, 2);
    grid->addWidget(m_categoryRadio, 1, 0);
    grid->addWidget(m_pathEdit, 1, 1);
    grid->addWidget(m_categoryButton, 1, 2);
    grid->addWidget(m_subcategoriesCheck, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 12);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeCaptionBanner(this, "pnlTitle", "lblTitle", windowTitle(), 16));
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The read-only edits are left out of the Tab order: each radio is followed by its pick
    // button.
    setTabOrder(m_nameRadio, m_nameButton);
    setTabOrder(m_nameButton, m_categoryRadio);
    setTabOrder(m_categoryRadio, m_categoryButton);
    setTabOrder(m_categoryButton, m_subcategoriesCheck);
    setTabOrder(m_subcategoriesCheck, okButton);
    setTabOrder(okButton, cancelButton);

    connect(m_nameButton, &QPushButton::clicked, this, &ViewByChooser::pickName);
    connect(m_categoryButton, &QPushButton::clicked, this, &ViewByChooser::pickCategory);
    connect(okButton, &QPushButton::clicked, this, &ViewByChooser::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Controls start from a default ViewBy until setChoice loads one.
    showChoice();
}

void ViewByChooser::setChoice(const ViewBy &choice) {
    m_choice = choice;
    showChoice();
}

ViewBy ViewByChooser::choice() const {
    ViewBy c = m_choice;
    // The way and the subcategory flag come from the controls; name and category are kept
    // whichever way is chosen.
    c.byCategory = m_categoryRadio->isChecked();
    c.includeSubcategories = m_subcategoriesCheck->isChecked();
    return c;
}

void ViewByChooser::showChoice() {
    (m_choice.byCategory ? m_categoryRadio : m_nameRadio)->setChecked(true);
    m_nameEdit->setText(m_choice.name);
    m_pathEdit->setText(m_choice.categoryPath);
    m_subcategoriesCheck->setChecked(m_choice.includeSubcategories);
    (m_choice.byCategory ? m_categoryRadio : m_nameRadio)->setFocus();
}

void ViewByChooser::pickName() {
    const std::optional<QVariantMap> record = chooseRecord(m_source.listClass, this);
    // chooseRecord gives no value when the list form is cancelled; nothing changes then.
    if (!record)
        return;
    m_choice.name = record->value(m_source.nameField).toString();
    m_nameEdit->setText(m_choice.name);
    // Picking a name also switches the way to name.
    m_nameRadio->setChecked(true);
}

void ViewByChooser::pickCategory() {
    // The unique_ptr deletes the form when the method returns; null means no form is registered
    // under that name.
    std::unique_ptr<FormBase> chooser(FormRegistry::create(QStringLiteral("CategoryChooser"), this));
    if (!chooser) {
        showNotBuilt(QStringLiteral("选择"));
        return;
    }
    chooser->setProperty("CategoryTable", m_source.categoryTable);
    // The current category code is passed so the chooser can open on it.
    chooser->setProperty("CategoryCode", m_choice.categoryCode);
    chooser->showModalForm();
    const QVariantMap record = chooser->selectedRecord();
    // An empty record means nothing was chosen.
    if (record.isEmpty())
        return;
    const QString code = record.value(QStringLiteral("lbbh")).toString();
    // A record with an empty code is refused with a message, and the earlier category stays.
    if (code.isEmpty()) {
        showInfo(QStringLiteral(
            "所选择分类为：(所有) ，请选择一个有效的分类，在为所有分类时，则无须选择按分类查看！"));
        return;
    }
    m_choice.categoryCode = code;
    m_choice.categoryPath = record.value(QStringLiteral("lbpath")).toString();
    m_choice.categoryCodes = record.value(QStringLiteral("lbbhs")).toStringList();
    // Without a code list the chosen category's code is the only one, for example {"01"} for code
    // "01".
    if (m_choice.categoryCodes.isEmpty())
        m_choice.categoryCodes = {code};
    m_pathEdit->setText(m_choice.categoryPath);
    m_categoryRadio->setChecked(true);
}

void ViewByChooser::confirm() {
    const ViewBy c = choice();
    // Only the way chosen is checked: a category choice with no name is accepted.
    if (!c.byCategory && c.name.isEmpty()) {
        showInfo(QStringLiteral("名称不能为空！"));
        return;
    }
    if (c.byCategory && c.categoryCode.isEmpty()) {
        showInfo(QStringLiteral("要选择一个分类！不能为：(所有)"));
        return;
    }
    m_choice = c;
    // Enabled is set so that the filter the caller builds from this choice is switched on.
    m_choice.enabled = true;
    accept();
}
