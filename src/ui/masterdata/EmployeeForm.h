#pragma once

#include "MasterRecordForm.h"

class OptionalDateEdit;
class QComboBox;

// "员工资料": one employee (ygzl). The operator columns (login flag, password, permissions)
// belong to the operator settings and are never written here. Dates that are not known stay
// empty; a stored sex other than 男 or 女 is shown and kept as it is.
class EmployeeForm final : public MasterRecordForm {
    Q_OBJECT

public:
    explicit EmployeeForm(QWidget *parent = nullptr);

    void initialize() override;

protected:
    void fillFields(const DataTable &record) override;
    bool checkRequired() override;
    MasterDataStore::Values values() const override;
    QWidget *firstField() const override;
    void clearFields() override;
    void saved(const QString &id) override;

private:
    void setSex(const QString &sex);

    QLineEdit *m_codeEdit;
    QLineEdit *m_nameEdit;
    QComboBox *m_sexBox;
    OptionalDateEdit *m_birthDate;
    OptionalDateEdit *m_joinDate;
    QList<std::pair<QString, QLineEdit *>> m_texts;
};
