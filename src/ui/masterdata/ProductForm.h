#pragma once

#include "MasterRecordForm.h"

class NumberField;

// "商品资料信息": one product (spzl).
class ProductForm final : public MasterRecordForm {
    Q_OBJECT

public:
    explicit ProductForm(QWidget *parent = nullptr);

    void initialize() override;

protected:
    void fillFields(const DataTable &record) override;
    bool checkRequired() override;
    MasterDataStore::Values values() const override;
    QWidget *firstField() const override;
    void clearFields() override;

private:
    // The price box: read with the price decimals, a text that does not read is refused.
    NumberField *m_price;

    QLineEdit *m_codeEdit;
    QLineEdit *m_nameEdit;
    QLineEdit *m_modelEdit;
    QLineEdit *m_unitEdit;
    QLineEdit *m_priceEdit;
    QLineEdit *m_remarkEdit;
};
