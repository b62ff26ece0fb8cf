/*
 * An employee record form built on MasterRecordForm. Its Kind names the caption, the employees
 * table and the add, change and category-add permissions. The constructor lays out the fields in a
 * grid, and m_texts pairs each plain text column with its edit, so fillFields and values handle
 * those columns in one loop. fillFields loads row 0 of a record, values returns column and value
 * pairs for the store, and clearFields resets sex and dates to their defaults. saved keeps the
 * logged-in operator's name in step.
 */
#include "EmployeeForm.h"

#include "DialogService.h"
#include "Operator.h"
#include "OptionalDateEdit.h"
#include "Permissions.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The offered choices; the first is the default.
const QStringList Sexes = {QStringLiteral("男"), QStringLiteral("女")};

// Bundles the caption, "YgzlXxSname", the employees table and three permissions for the base form.
MasterRecordForm::Kind employeeKind() {
    return {QStringLiteral("员工资料"), QStringLiteral("YgzlXxSname"), MasterDataTables::employees(),
            Permissions::EmployeeAdd,   Permissions::EmployeeChange,   Permissions::EmployeeCategoryAdd};
}

} // namespace

EmployeeForm::EmployeeForm(QWidget *parent) : MasterRecordForm(employeeKind(), parent) {
    setObjectName(QStringLiteral("FrmYuanGonZiLiaoXinXi"));
    m_codeEdit = makeTextEdit("EdtJm", 50);
    m_nameEdit = makeTextEdit("EdtYgxm", 16);
    m_sexBox = new QComboBox(this);
    m_sexBox->setObjectName(QStringLiteral("CbbXb"));
    m_birthDate = new OptionalDateEdit(this);
    m_birthDate->setObjectName(QStringLiteral("DtpCsrq"));
    m_joinDate = new OptionalDateEdit(this);
    m_joinDate->setObjectName(QStringLiteral("DtpRqrq"));
    QLineEdit *idCard = makeTextEdit("EdtSfzh", 18);
    QLineEdit *mobile = makeTextEdit("EdtSjhm", 11);
    QLineEdit *email = makeTextEdit("EdtDzyj", 50);
    QLineEdit *remark = makeTextEdit("EdtBz", 50);

    addField(0, 0, "lblJm", QStringLiteral("助记码"), m_codeEdit);
    addField(1, 0, "lblYgxm", QStringLiteral("员工姓名"), m_nameEdit, true);
    addField(2, 0, "lblXb", QStringLiteral("性别"), m_sexBox);
    addField(3, 0, "lblLb", QStringLiteral("类别"), makeCategoryField());
    addField(4, 0, "lblCsrq", QStringLiteral("出生日期"), m_birthDate);
    addField(5, 0, "lblRqrq", QStringLiteral("入企日期"), m_joinDate);
    addField(6, 0, "lblSfzh", QStringLiteral("身份证号"), idCard);
    addField(7, 0, "lblSjhm", QStringLiteral("手机号码"), mobile);
    addField(8, 0, "lblDzyj", QStringLiteral("电子邮件"), email);
    addField(9, 0, "lblBz", QStringLiteral("备注"), remark);
    setRemarkEdit(remark);
    // These columns are read and written as plain text, with jm last.
    m_texts = {{QStringLiteral("sfzh"), idCard},
               {QStringLiteral("sjhm"), mobile},
               {QStringLiteral("dzyj"), email},
               {QStringLiteral("bz"), remark},
               {QStringLiteral("jm"), m_codeEdit}};
}

void EmployeeForm::initialize() {
    MasterRecordForm::initialize();
    setSex(Sexes.first());
}

void EmployeeForm::setSex(const QString &sex) {
    // Rebuilt on every call, so an unknown value from an earlier record does not stay in the list.
    m_sexBox->clear();
    m_sexBox->addItems(Sexes);
    // A value entered elsewhere (or by an older version) is shown as it is and kept.
    if (!sex.isEmpty() && !Sexes.contains(sex))
        m_sexBox->addItem(sex);
    // An empty value selects "男". An unknown one such as "未知" becomes a third item and is
    // selected.
    m_sexBox->setCurrentText(sex.isEmpty() ? Sexes.first() : sex);
}

void EmployeeForm::fillFields(const DataTable &record) {
    // Every value is read from row 0 of the record.
    m_nameEdit->setText(record.value(0, QStringLiteral("ygxm")).toString());
    setSex(record.value(0, QStringLiteral("xb")).toString());
    m_birthDate->setValue(record.value(0, QStringLiteral("csrq")).toDate());
    m_joinDate->setValue(record.value(0, QStringLiteral("rqrq")).toDate());
    for (const auto &[column, edit] : std::as_const(m_texts))
        edit->setText(record.value(0, column).toString());
}

bool EmployeeForm::checkRequired() {
    // Only the name is checked, and it is not trimmed.
    if (!m_nameEdit->text().isEmpty())
        return true;
    showInfo(QStringLiteral("员工姓名不能为空！"));
    m_nameEdit->setFocus();
    return false;
}

MasterDataStore::Values EmployeeForm::values() const {
    // A date left empty is stored as none.
    MasterDataStore::Values written{{QStringLiteral("ygxm"), m_nameEdit->text()},
                                    {QStringLiteral("xb"), m_sexBox->currentText()},
                                    {QStringLiteral("csrq"), m_birthDate->value()},
                                    {QStringLiteral("rqrq"), m_joinDate->value()}};
    // The text columns follow the four fixed ones.
    for (const auto &[column, edit] : m_texts)
        written.append({column, edit->text()});
    return written;
}

QWidget *EmployeeForm::firstField() const {
    return m_codeEdit;
}

void EmployeeForm::clearFields() {
    MasterRecordForm::clearFields();
    // After the base form clears its fields, sex goes back to its default and both dates to empty.
    setSex(Sexes.first());
    m_birthDate->setValue(QDate());
    m_joinDate->setValue(QDate());
}

void EmployeeForm::saved(const QString &id) {
    // The operator's own record: the name the program holds for the login follows.
    if (displayMode() == DisplayMode::Edit && id == currentOperator().id)
        currentOperator().name = m_nameEdit->text();
}
