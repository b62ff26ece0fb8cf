#pragma once

#include "FormBase.h"

#include <QMap>

class DataModule;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// "系统设置": the one row of xtsz - the company details offered to print templates, the decimal
// places of quantities, unit prices and amounts, and the three automatic-add switches of the
// delivery-note entry. Saving replaces the row in one batch and broadcasts command 1138 with the
// new row, so that every open window takes the new decimals at once; systemSettings() follows.
class SystemSettingsDialog final : public FormBase {
    Q_OBJECT

public:
    explicit SystemSettingsDialog(DataModule &dm, QWidget *parent = nullptr);

    void initialize() override;
    // The text box of an xtsz text column ("gsm", ...); null for another name.
    QLineEdit *textBox(const QString &column) const { return m_texts.value(column); }

private:
    void showSettings();
    void save();

    DataModule &m_dm;
    QMap<QString, QLineEdit *> m_texts; // by xtsz column
    QSpinBox *m_quantityDecimals;
    QSpinBox *m_priceDecimals;
    QSpinBox *m_amountDecimals;
    QCheckBox *m_autoProducts;
    QCheckBox *m_autoPartners;
    QCheckBox *m_autoEmployees;
    QTabWidget *m_pages;
};
