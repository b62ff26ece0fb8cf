#pragma once

#include "FormBase.h"

class QCheckBox;
class QSpinBox;

// "杂项设置": the lookup hints of the delivery-note entry, kept in section "sys" of the account
// set's INI file ("QiYonShiShiTiShi", "ShiShiTiShiHangSu"). The hints read systemSettings() when
// they next run, so no command is sent. A file that cannot be written is reported and the dialog
// stays open with what was typed.
class MiscSettingsDialog final : public FormBase {
    Q_OBJECT

public:
    explicit MiscSettingsDialog(QWidget *parent = nullptr);

    void initialize() override;

private:
    void save();

    QCheckBox *m_hintsBox;
    QSpinBox *m_rowsBox;
};
