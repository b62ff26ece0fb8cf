#pragma once

#include "FormBase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "杂项设置": the lookup hints of the delivery-note entry, kept in section "sys" of the account
// set's INI file ("QiYonShiShiTiShi", "ShiShiTiShiHangSu"). The hints read systemSettings() when
// they next run, so no command is sent. A file that cannot be written is reported and the dialog
// stays open with what was typed.
//
// A second page, "自动备份", edits the automatic backups of the account set (AutoBackupSettings,
// in the same INI file); only an operator with the backup permission may change it.
class MiscSettingsDialog final : public FormBase {
    Q_OBJECT

public:
    explicit MiscSettingsDialog(QWidget *parent = nullptr);

    void initialize() override;

private:
    void save();
    // The page of the automatic backups, kept apart from the hints.
    void addAutoBackupPage(QTabWidget *pages);
    void showAutoBackupSettings();
    // False (message shown) when the typed settings cannot be used or written.
    bool saveAutoBackupSettings();

    QCheckBox *m_hintsBox;
    QSpinBox *m_rowsBox;
    QWidget *m_backupPage = nullptr;
    QCheckBox *m_backupBox = nullptr;
    QLineEdit *m_backupFolderEdit = nullptr;
    QPushButton *m_backupFolderButton = nullptr;
    QSpinBox *m_backupKeepBox = nullptr;
};
