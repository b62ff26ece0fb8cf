/*
 * Builds the business partner record form on top of the base form. The constructor creates eleven
 * text boxes, places them in the base grid along with the category row, and pairs each box with
 * its column name in m_texts. The base then calls fillFields to show a loaded record,
 * checkRequired before a save, and values for the columns to write. fillFields and values both
 * walk the same pairs, so a box left out of m_texts is neither shown nor written.
 */
#include "PartnerForm.h"

#include "DialogService.h"
#include "Permissions.h"

#include <QLineEdit>

namespace {

// The six values follow the order of Kind's fields (caption, INI section, tables, then the add,
// change and category-add permissions), because the braces initialize the struct by position.
MasterRecordForm::Kind partnerKind() {
    return {QStringLiteral("客户资料信息"), QStringLiteral("WldwXxSname"), MasterDataTables::partners(),
            Permissions::PartnerAdd,        Permissions::PartnerChange,    Permissions::PartnerCategoryAdd};
}

} // namespace

PartnerForm::PartnerForm(QWidget *parent) : MasterRecordForm(partnerKind(), parent) {
    setObjectName(QStringLiteral("FrmWangLaiDanWeiXinXi"));
    m_nameEdit = makeTextEdit("EdtDwmc", 50);
    QLineEdit *code = makeTextEdit("EdtJm", 50);
    QLineEdit *contact = makeTextEdit("EdtLxr", 10);
    QLineEdit *phone = makeTextEdit("EdtLxdh", 50);
    QLineEdit *fax = makeTextEdit("EdtCz", 20);
    QLineEdit *address = makeTextEdit("EdtLxdz", 50);
    QLineEdit *bank = makeTextEdit("EdtKhh", 50);
    QLineEdit *email = makeTextEdit("EdtDzyx", 50);
    QLineEdit *account = makeTextEdit("EdtZh", 50);
    QLineEdit *taxNumber = makeTextEdit("EdtSh", 50);
    QLineEdit *remark = makeTextEdit("EdtBz", 50);

    // A span of 3 starts at the first pair's field column and reaches across the second pair's
    // label and field, so the name, address and remark boxes take the whole row.
    addField(0, 0, "lblDwmc", QStringLiteral("客户名称"), m_nameEdit, true, 3);
    addField(1, 0, "lblJm", QStringLiteral("助记码"), code);
    addField(1, 1, "lblLb", QStringLiteral("类别"), makeCategoryField());
    addField(2, 0, "lblLxr", QStringLiteral("联系人"), contact);
    addField(2, 1, "lblLxdh", QStringLiteral("联系电话"), phone);
    addField(3, 0, "lblCz", QStringLiteral("传真"), fax);
    addField(3, 1, "lblDzyx", QStringLiteral("电子邮箱"), email);
    addField(4, 0, "lblLxdz", QStringLiteral("联系地址"), address, false, 3);
    addField(5, 0, "lblKhh", QStringLiteral("开户行"), bank);
    addField(5, 1, "lblZh", QStringLiteral("账号"), account);
    addField(6, 0, "lblSh", QStringLiteral("税号"), taxNumber);
    addField(7, 0, "lblBz", QStringLiteral("备注"), remark, false, 3);
    // The remark box is also in m_texts, so it is written as column bz as well as being the box
    // where Enter saves.
    setRemarkEdit(remark);

    // The order of this list is the order values writes the columns. The names must match the
    // columns of the loaded record, because fillFields looks them up by name.
    m_texts = {{QStringLiteral("dwmc"), m_nameEdit}, {QStringLiteral("khh"), bank},
               {QStringLiteral("zh"), account},      {QStringLiteral("sh"), taxNumber},
               {QStringLiteral("lxr"), contact},     {QStringLiteral("lxdh"), phone},
               {QStringLiteral("cz"), fax},          {QStringLiteral("lxdz"), address},
               {QStringLiteral("dzyx"), email},      {QStringLiteral("bz"), remark},
               {QStringLiteral("jm"), code}};
}

// Each box takes row 0's value for its column. std::as_const keeps the range-for from detaching
// the list.
void PartnerForm::fillFields(const DataTable &record) {
    for (const auto &[column, edit] : std::as_const(m_texts))
        edit->setText(record.value(0, column).toString());
}

// The text is not trimmed, so a name of only spaces, such as " ", passes the check.
bool PartnerForm::checkRequired() {
    if (!m_nameEdit->text().isEmpty())
        return true;
    showInfo(QStringLiteral("单位名称不能为空！"));
    m_nameEdit->setFocus();
    return false;
}

// Every pair is written, including empty boxes, so clearing a field writes an empty text for its
// column.
MasterDataStore::Values PartnerForm::values() const {
    MasterDataStore::Values written;
    for (const auto &[column, edit] : m_texts)
        written.append({column, edit->text()});
    return written;
}

QWidget *PartnerForm::firstField() const {
    return m_nameEdit;
}
