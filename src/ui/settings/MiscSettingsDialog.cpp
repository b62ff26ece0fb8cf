#include "MiscSettingsDialog.h"

#include "DialogParts.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "SettingsParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("sys");
const QString HintsKey = QStringLiteral("QiYonShiShiTiShi");
const QString RowsKey = QStringLiteral("ShiShiTiShiHangSu");
const QString RowsHint = QStringLiteral("实时提示时显示的行数");

} // namespace

MiscSettingsDialog::MiscSettingsDialog(QWidget *parent) : FormBase(parent) {
    setObjectName(QStringLiteral("FrmPuTonSeZhi"));
    setWindowTitle(QStringLiteral("杂项设置"));

    QWidget *banner = makeCaptionBanner(this, "pnl1", "lbl1", QStringLiteral("杂项设置"), 16);
    const SaveCancelButtons buttons = makeSaveCancelButtons(this, banner);
    addAtRightEnd(static_cast<QHBoxLayout *>(banner->layout()), buttons);

    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pgc1"));
    auto *hintsPage = new QWidget(pages);
    hintsPage->setObjectName(QStringLiteral("tsHints"));
    m_hintsBox = new QCheckBox(QStringLiteral("启用实时提示"), hintsPage);
    m_hintsBox->setObjectName(QStringLiteral("chkHints"));
    m_rowsBox = new QSpinBox(hintsPage);
    m_rowsBox->setObjectName(QStringLiteral("sedHintRows"));
    m_rowsBox->setRange(1, 100);
    m_rowsBox->setToolTip(RowsHint);
    auto *rowsLabel = new QLabel(RowsHint, hintsPage);
    rowsLabel->setObjectName(QStringLiteral("lblHintRows"));
    rowsLabel->setBuddy(m_rowsBox);
    auto *fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    fields->addRow(m_hintsBox);
    fields->addRow(rowsLabel, m_rowsBox);
    auto *hintsLayout = new QVBoxLayout(hintsPage);
    hintsLayout->addLayout(fields);
    hintsLayout->addStretch();
    pages->addTab(hintsPage, QStringLiteral("实时提示"));
    pages->setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->addWidget(pages);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(m_hintsBox, m_rowsBox);

    // The row count means something only while the hints are on.
    connect(m_hintsBox, &QCheckBox::toggled, m_rowsBox, &QWidget::setEnabled);
    connect(buttons.save, &QPushButton::clicked, this, &MiscSettingsDialog::save);
}

void MiscSettingsDialog::initialize() {
    FormBase::initialize();
    m_settingsName = QStringLiteral("PtszSname");
    m_hintsBox->setChecked(systemSettings().lookupHintsEnabled);
    m_rowsBox->setValue(systemSettings().lookupHintRows);
    m_rowsBox->setEnabled(m_hintsBox->isChecked());
    m_hintsBox->setFocus();
}

void MiscSettingsDialog::save() {
    const QString file = currentAccountSet().iniFile;
    IniFile ini(file);
    ini.writeBool(Section, HintsKey, m_hintsBox->isChecked());
    ini.writeInteger(Section, RowsKey, m_rowsBox->value());
    if (!ini.save()) {
        showError(QStringLiteral("杂项设置保存失败！无法写入文件：") + file, file, appPaths().logFile,
                  ErrorNumbers::MiscSettingsSaveFailed);
        return;
    }
    systemSettings().lookupHintsEnabled = m_hintsBox->isChecked();
    systemSettings().lookupHintRows = m_rowsBox->value();
    accept();
}
