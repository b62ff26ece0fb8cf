#pragma once

#include "MasterRecordForm.h"

// "客户资料信息": one business partner (wldwzl).
class PartnerForm final : public MasterRecordForm {
    Q_OBJECT

public:
    explicit PartnerForm(QWidget *parent = nullptr);

protected:
    void fillFields(const DataTable &record) override;
    bool checkRequired() override;
    MasterDataStore::Values values() const override;
    QWidget *firstField() const override;

private:
    // Column name and box of every text field, in the order they are written.
    QList<std::pair<QString, QLineEdit *>> m_texts;
    QLineEdit *m_nameEdit;
};
