/*
 * Runs a two-tab dialog whose values live in the account set's INI file: the lookup-hint switch
 * and row count, and the automatic-backup settings. initialize fills both pages, from
 * systemSettings() and from AutoBackupSettings::read. The save button runs save, which stores the
 * backup page first and the hints after it; the first failure stops it and leaves the dialog open.
 * systemSettings() change only after the INI file was written, so memory never runs ahead of the
 * file. The backup page is enabled only for an operator with the backup permission, and a disabled
 * page is neither checked nor written.
 */
#include "MiscSettingsDialog.h"

#include "AutoBackup.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "Operator.h"
#include "Permissions.h"
#include "SettingsParts.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Section and keys of the hint settings; RowsHint serves as both the label and the tooltip of the
// row count.
const QString Section = QStringLiteral("sys");
const QString HintsKey = QStringLiteral("QiYonShiShiTiShi");
const QString RowsKey = QStringLiteral("ShiShiTiShiHangSu");
const QString RowsHint = QStringLiteral("实时提示时显示的行数");

} // namespace

MiscSettingsDialog::MiscSettingsDialog(QWidget *parent) : FormBase(parent) {
    setObjectName(QStringLiteral("FrmPuTonSeZhi"));
    setWindowTitle(QStringLiteral("杂项设置"));

    // The caption banner also carries the save and cancel buttons at its right end.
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
    // Between 1 and 100 rows; QSpinBox clamps a stored value outside that range when it is shown.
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
    addAutoBackupPage(pages);
    pages->setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->addWidget(pages);
    layout->addLayout(body);
    // The dialog takes the size its layout asks for and cannot be resized.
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
    // toggled fires only on a real change, so the row box's starting state is set here by hand.
    m_rowsBox->setEnabled(m_hintsBox->isChecked());
    showAutoBackupSettings();
    m_hintsBox->setFocus();
}

void MiscSettingsDialog::save() {
    // Backup settings come first: if they are refused or cannot be written, the hints are not
    // written and the dialog stays open. Backup settings already written stay written even if the
    // hints then fail.
    if (!saveAutoBackupSettings())
        return;
    const QString file = currentAccountSet().iniFile;
    IniFile ini(file);
    ini.writeBool(Section, HintsKey, m_hintsBox->isChecked());
    ini.writeInteger(Section, RowsKey, m_rowsBox->value());
    // On failure systemSettings() stay as they were and the dialog keeps what was typed.
    if (!ini.save()) {
        showError(QStringLiteral("杂项设置保存失败！无法写入文件：") + file, file, appPaths().logFile,
                  ErrorNumbers::MiscSettingsSaveFailed);
        return;
    }
    systemSettings().lookupHintsEnabled = m_hintsBox->isChecked();
    systemSettings().lookupHintRows = m_rowsBox->value();
    accept();
}

// Automatic backups ---------------------------------------------------------------------------

void MiscSettingsDialog::addAutoBackupPage(QTabWidget *pages) {
    m_backupPage = new QWidget(pages);
    m_backupPage->setObjectName(QStringLiteral("tsAutoBackup"));
    m_backupBox =
        new QCheckBox(QStringLiteral("启用自动备份（关闭软件时每天一次，运行中每小时一次）"), m_backupPage);
    m_backupBox->setObjectName(QStringLiteral("chkAutoBackup"));
    m_backupFolderEdit = new QLineEdit(m_backupPage);
    m_backupFolderEdit->setObjectName(QStringLiteral("EdtBackupFolder"));
    m_backupFolderEdit->setMinimumWidth(220);
    m_backupFolderButton = new QPushButton(QStringLiteral("浏览..."), m_backupPage);
    m_backupFolderButton->setObjectName(QStringLiteral("btnBackupFolder"));
    m_backupFolderButton->setAutoDefault(false);
    m_backupKeepBox = new QSpinBox(m_backupPage);
    m_backupKeepBox->setObjectName(QStringLiteral("sedBackupKeep"));
    // From 1 up to AutoBackupSettings::MaxKeep copies.
    m_backupKeepBox->setRange(1, AutoBackupSettings::MaxKeep);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_backupFolderEdit, 1);
    folderRow->addWidget(m_backupFolderButton);
    auto *fields = new QFormLayout;
    fields->addRow(m_backupBox);
    fields->addRow(QStringLiteral("备份文件夹"), folderRow);
    fields->addRow(QStringLiteral("保留最近的备份数"), m_backupKeepBox);
    auto *note = new QLabel(QStringLiteral("超出保留数的最早的自动备份将被删除，手动备份的文件不受影响。"),
                            m_backupPage);
    note->setObjectName(QStringLiteral("lblAutoBackupNote"));
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(m_backupPage);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addStretch();
    pages->addTab(m_backupPage, QStringLiteral("自动备份"));
    setTabOrder(m_backupBox, m_backupFolderEdit);
    setTabOrder(m_backupFolderEdit, m_backupFolderButton);
    setTabOrder(m_backupFolderButton, m_backupKeepBox);
    // The folder dialog starts at the typed folder; cancelling returns an empty path and keeps the
    // text, while a chosen folder is shown with native separators.
    connect(m_backupFolderButton, &QPushButton::clicked, this, [this] {
        const QString folder = dialogService()->existingFolder(QStringLiteral("请选择自动备份的文件夹"),
                                                               m_backupFolderEdit->text());
        if (!folder.isEmpty())
            m_backupFolderEdit->setText(QDir::toNativeSeparators(folder));
    });
}

void MiscSettingsDialog::showAutoBackupSettings() {
    const AutoBackupSettings settings = AutoBackupSettings::read(currentAccountSet().iniFile);
    m_backupBox->setChecked(settings.enabled);
    m_backupFolderEdit->setText(settings.folder);
    m_backupKeepBox->setValue(settings.keep);
    // Where the copies of the data go is the backup operator's decision.
    m_backupPage->setEnabled(currentOperator().hasPermission(Permissions::Backup));
}

bool MiscSettingsDialog::saveAutoBackupSettings() {
    // A page the operator may not change counts as success, so save goes on to the hints without
    // touching the backup settings.
    if (!m_backupPage->isEnabled())
        return true;
    AutoBackupSettings settings;
    settings.enabled = m_backupBox->isChecked();
    // Trimmed and turned back to '/' separators before it is checked or stored, so " C:\Bak " is
    // saved as "C:/Bak".
    settings.folder = QDir::fromNativeSeparators(m_backupFolderEdit->text().trimmed());
    settings.keep = m_backupKeepBox->value();
    // The folder is checked when backups are on or a folder was typed; switched off with an empty
    // folder, nothing is checked and those settings are written as they are.
    if (settings.enabled || !settings.folder.isEmpty())
        if (const QString problem = AutoBackup::folderProblem(settings.folder); !problem.isEmpty()) {
            showInfo(problem);
            // Focus goes to the folder box so the operator can correct it at once.
            m_backupFolderEdit->setFocus();
            return false;
        }
    const QString file = currentAccountSet().iniFile;
    if (!settings.write(file)) {
        showError(QStringLiteral("杂项设置保存失败！无法写入文件：") + file, file, appPaths().logFile,
                  ErrorNumbers::MiscSettingsSaveFailed);
        return false;
    }
    return true;
}
