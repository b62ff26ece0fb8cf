/*
 * Edits the system settings on three tabs: company texts, decimal places and the automatic-add
 * switches. The CompanyTexts table drives building the edits, filling them in showSettings and
 * reading them back in save, through member pointers into SystemSettings. initialize fills the
 * controls from systemSettings(). save copies the current settings, overwrites the fields shown
 * here, and writes the copy through the data module. Only on success does it replace
 * systemSettings() and accept, and fields the dialog does not show keep their values from the
 * copy.
 */
#include "SystemSettingsDialog.h"

#include "DataModule.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FormTexts.h"
#include "GlobalInfo.h"
#include "SettingsParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The company texts: their column, caption, the length the dialog allows (the columns hold more),
// the field of systemSettings() and the place on the page - two columns where the texts are short,
// a whole row where they are long.
struct CompanyText {
    const char *column;
    const char *caption;
    int maxLength;
    QString SystemSettings::*field;
    int row;
    int gridColumn;
    int span;
};

// Labels sit in grid columns 0 and 2, with their edits one column to the right. For example, 邮编
// has its label at row 2, column 2 and its edit at column 3. Long texts span columns 1 to 3. The
// table order is not the row order: 电子邮件 is row 4 and 公司网站 is row 5.
const CompanyText CompanyTexts[] = {
    {"gsm", "公司名称", 50, &SystemSettings::companyName, 0, 0, 3},
    {"gsdz", "联系地址", 60, &SystemSettings::companyAddress, 1, 0, 3},
    {"lxr", "联系人", 10, &SystemSettings::contactPerson, 2, 0, 1},
    {"dh", "联系电话", 30, &SystemSettings::phone, 3, 0, 1},
    {"cz", "传真", 20, &SystemSettings::fax, 3, 2, 1},
    {"yb", "邮编", 6, &SystemSettings::postcode, 2, 2, 1},
    {"wz", "公司网站", 50, &SystemSettings::website, 5, 0, 3},
    {"yj", "电子邮件", 30, &SystemSettings::email, 4, 0, 3},
};

// Each decimals spin box accepts 0 to 4.
constexpr int MaxDecimals = 4;

// Joined with newlines, so the empty entry becomes a blank line between the two points.
const QStringList DecimalsNote{
    QStringLiteral("1、建议只在账套初建时修改小数位数，如在账套内已有单据记录"),
    QStringLiteral("的情况下修改小数位数，将会影响已存在单据的计算精度。"),
    QString(),
    QStringLiteral("2、本处所设置小数位影响的只是软件内的计算精度，并不影响打"),
    QStringLiteral("印输出时的小数位数，打印输出时的小数位请在打印模板编辑中"),
    QStringLiteral("根据实际需要另行设置。"),
};

QSpinBox *makeDecimalsBox(QWidget *parent, const char *name) {
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, MaxDecimals);
    return box;
}

QCheckBox *makeSwitch(QWidget *parent, const char *name, const QString &text) {
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

SystemSettingsDialog::SystemSettingsDialog(DataModule &dm, QWidget *parent) : FormBase(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmXiTonSeZhi"));
    setWindowTitle(QStringLiteral("系统设置"));

    QWidget *banner = makeCaptionBanner(this, "pnl1", "lbl1", QStringLiteral("系统设置"), 16);
    const SaveCancelButtons buttons = makeSaveCancelButtons(this, banner);
    // The cast requires makeCaptionBanner to give the banner a horizontal box layout. The buttons
    // are children of the banner, but cancel still rejects this dialog.
    addAtRightEnd(static_cast<QHBoxLayout *>(banner->layout()), buttons);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));

    // 用户信息设置
    auto *userPage = new QWidget(m_pages);
    userPage->setObjectName(QStringLiteral("tsUser"));
    auto *company = new QGroupBox(QStringLiteral("使用单位信息"), userPage);
    company->setObjectName(QStringLiteral("grpCompany"));
    auto *companyGrid = new QGridLayout(company);
    for (const CompanyText &text : CompanyTexts) {
        const QString column = QLatin1String(text.column);
        auto *edit = new QLineEdit(company);
        edit->setObjectName(QStringLiteral("edt") + column);
        edit->setMaxLength(text.maxLength);
        m_texts.insert(column, edit);
        // The buddy lets the label's mnemonic move focus to its edit.
        QLabel *label = makeFieldLabel(company, "", QString::fromUtf8(text.caption));
        label->setObjectName(QStringLiteral("lbl") + column);
        label->setBuddy(edit);
        companyGrid->addWidget(label, text.row, text.gridColumn);
        companyGrid->addWidget(edit, text.row, text.gridColumn + 1, 1, text.span);
    }
    // Only the edit columns 1 and 3 stretch, so the labels keep their natural width.
    companyGrid->setColumnStretch(1, 1);
    companyGrid->setColumnStretch(3, 1);
    auto *userLayout = new QVBoxLayout(userPage);
    userLayout->addWidget(company);
    userLayout->addStretch();
    m_pages->addTab(userPage, QStringLiteral("用户信息设置"));

    // 数字精度设置
    auto *decimalsPage = new QWidget(m_pages);
    decimalsPage->setObjectName(QStringLiteral("tsDecimals"));
    m_quantityDecimals = makeDecimalsBox(decimalsPage, "sedSlxsw");
    m_priceDecimals = makeDecimalsBox(decimalsPage, "sedDjxsw");
    m_amountDecimals = makeDecimalsBox(decimalsPage, "sedJexsw");
    auto *decimals = new QFormLayout;
    decimals->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    decimals->addRow(QStringLiteral("数量小数位"), m_quantityDecimals);
    decimals->addRow(QStringLiteral("单价小数位"), m_priceDecimals);
    decimals->addRow(QStringLiteral("金额小数位"), m_amountDecimals);
    auto *decimalsLayout = new QVBoxLayout(decimalsPage);
    decimalsLayout->addLayout(decimals);
    decimalsLayout->addWidget(makeHintLabel(decimalsPage, "lblDecimalsNote", DecimalsNote.join(u'\n')));
    decimalsLayout->addStretch();
    m_pages->addTab(decimalsPage, QStringLiteral("数字精度设置"));

    // 自动记忆
    auto *autoPage = new QWidget(m_pages);
    autoPage->setObjectName(QStringLiteral("tsAutoAdd"));
    m_autoProducts = makeSwitch(autoPage, "chkZdjxsp", QStringLiteral("自动记住新商品"));
    m_autoPartners = makeSwitch(autoPage, "chkZdjxwldw", QStringLiteral("自动记住新往来单位"));
    m_autoEmployees = makeSwitch(autoPage, "chkZdjxyg", QStringLiteral("自动记住新员工"));
    auto *autoLayout = new QVBoxLayout(autoPage);
    autoLayout->addWidget(m_autoProducts);
    autoLayout->addWidget(m_autoPartners);
    autoLayout->addWidget(m_autoEmployees);
    autoLayout->addStretch();
    m_pages->addTab(autoPage, QStringLiteral("自动记忆"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->addWidget(m_pages);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Through the company details in reading order, then the buttons.
    QWidget *previous = m_texts.value(QStringLiteral("gsm"));
    // The tab order follows the rows on the page (gsm, gsdz, lxr, yb, dh, cz, yj, wz), not the
    // table order. Each key must be a column in CompanyTexts, or value() returns null.
    for (const char *column : {"gsdz", "lxr", "yb", "dh", "cz", "yj", "wz"}) {
        QWidget *next = m_texts.value(QLatin1String(column));
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(m_quantityDecimals, m_priceDecimals);
    setTabOrder(m_priceDecimals, m_amountDecimals);
    setTabOrder(m_autoProducts, m_autoPartners);
    setTabOrder(m_autoPartners, m_autoEmployees);

    connect(buttons.save, &QPushButton::clicked, this, &SystemSettingsDialog::save);
}

void SystemSettingsDialog::initialize() {
    FormBase::initialize();
    m_settingsName = QStringLiteral("XtszSname");
    // Fills the controls once, during initialize. It also returns to the first tab and puts focus
    // on the company name.
    showSettings();
}

void SystemSettingsDialog::showSettings() {
    const SystemSettings &settings = systemSettings();
    for (const CompanyText &text : CompanyTexts)
        m_texts.value(QLatin1String(text.column))->setText(settings.*text.field);
    m_quantityDecimals->setValue(settings.quantityDecimals);
    m_priceDecimals->setValue(settings.priceDecimals);
    m_amountDecimals->setValue(settings.amountDecimals);
    m_autoProducts->setChecked(settings.autoAddProducts);
    m_autoPartners->setChecked(settings.autoAddPartners);
    m_autoEmployees->setChecked(settings.autoAddEmployees);
    m_pages->setCurrentIndex(0);
    m_texts.value(QStringLiteral("gsm"))->setFocus();
}

void SystemSettingsDialog::save() {
    // trimAllTexts runs over the dialog before any text is read back.
    trimAllTexts(this);
    SystemSettings edited = systemSettings();
    for (const CompanyText &text : CompanyTexts)
        edited.*text.field = m_texts.value(QLatin1String(text.column))->text();
    edited.quantityDecimals = m_quantityDecimals->value();
    edited.priceDecimals = m_priceDecimals->value();
    edited.amountDecimals = m_amountDecimals->value();
    edited.autoAddProducts = m_autoProducts->isChecked();
    edited.autoAddPartners = m_autoPartners->isChecked();
    edited.autoAddEmployees = m_autoEmployees->isChecked();
    QString error;
    if (!m_dm.saveSystemSettings(edited, handle(), error)) {
        showError(QStringLiteral("系统设置保存失败!") + error, error, appPaths().logFile,
                  ErrorNumbers::SystemSettingsSaveFailed);
        return;
    }
    // The in-memory settings are replaced only after a successful save. On failure they stay as
    // they were and the dialog stays open.
    systemSettings() = edited;
    accept();
}
