/*
 * Builds the product record form: six text boxes in a single column of label and field pairs, with
 * the price box wrapped in a NumberField. The NumberField reads the box using the system's price
 * decimals and refuses text it cannot read. checkRequired checks the name and then the price, and
 * values writes the price as Money rather than text. The price is set back to a default Money on
 * initialize and again after the base clears the fields.
 */
#include "ProductForm.h"

#include "DialogService.h"
#include "FieldValue.h"
#include "GlobalInfo.h"
#include "NumberField.h"
#include "Permissions.h"

#include <QGridLayout>
#include <QLineEdit>

namespace {

MasterRecordForm::Kind productKind() {
    return {QStringLiteral("商品资料信息"), QStringLiteral("SpZlXxSname"), MasterDataTables::products(),
            Permissions::ProductAdd,        Permissions::ProductChange,    Permissions::ProductCategoryAdd};
}

} // namespace

ProductForm::ProductForm(QWidget *parent) : MasterRecordForm(productKind(), parent) {
    setObjectName(QStringLiteral("FrmSangPinZiLiaoXinXi"));
    m_codeEdit = makeTextEdit("EdtJm", 50);
    m_nameEdit = makeTextEdit("EdtSpmc", 50);
    m_modelEdit = makeTextEdit("EdtXhgg", 50);
    m_unitEdit = makeTextEdit("EdtDw", 10);
    m_priceEdit = makeTextEdit("EdtDj", 20);
    m_priceEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_remarkEdit = makeTextEdit("EdtBz", 50);
    addField(0, 0, "lblJm", QStringLiteral("助记码"), m_codeEdit);
    addField(1, 0, "lblSpmc", QStringLiteral("商品名称"), m_nameEdit, true);
    addField(2, 0, "lblXhgg", QStringLiteral("型号规格"), m_modelEdit, true);
    QWidget *category = makeCategoryField();
    addField(3, 0, "lblLb", QStringLiteral("类别"), category);
    addField(4, 0, "lblDw", QStringLiteral("单位"), m_unitEdit);
    addField(5, 0, "lblDj", QStringLiteral("单价"), m_priceEdit);
    addField(6, 0, "lblBz", QStringLiteral("备注"), m_remarkEdit);
    setRemarkEdit(m_remarkEdit);
    // The decimals are read through the lambda whenever the NumberField calls it, not fixed when
    // the form is built.
    m_price = new NumberField(m_priceEdit, [] { return systemSettings().priceDecimals; });
}

// The base runs first and the price is reset afterwards, so the price box starts at a default
// Money whatever the base did.
void ProductForm::initialize() {
    MasterRecordForm::initialize();
    m_price->setValue(Money());
}

void ProductForm::fillFields(const DataTable &record) {
    const auto text = [&](const char *field) { return record.value(0, QLatin1String(field)).toString(); };
    m_codeEdit->setText(text("jm"));
    m_nameEdit->setText(text("spmc"));
    m_modelEdit->setText(text("xhgg"));
    m_unitEdit->setText(text("dw"));
    // If the record has no dj column, indexOf returns -1 and the price falls back to a default
    // Money. Otherwise FieldValue converts the value using that column's field description.
    const int dj = record.indexOf(QStringLiteral("dj"));
    m_price->setValue(dj < 0 ? Money() : FieldValue(record.fields()[dj], record.value(0, dj)).asMoney());
    m_remarkEdit->setText(text("bz"));
}

// The name is checked before the price, so an empty name is reported and focused even when the
// price is also bad.
bool ProductForm::checkRequired() {
    if (m_nameEdit->text().isEmpty()) {
        showInfo(QStringLiteral("商品名称不能为空！"));
        m_nameEdit->setFocus();
        return false;
    }
    // A price that does not read is never stored as 0.
    return m_price->check();
}

// value_or covers a price that does not read. checkRequired refuses such a price before a save.
// The columns are written in this order, with jm last.
MasterDataStore::Values ProductForm::values() const {
    return {{QStringLiteral("spmc"), m_nameEdit->text()},
            {QStringLiteral("xhgg"), m_modelEdit->text()},
            {QStringLiteral("dw"), m_unitEdit->text()},
            {QStringLiteral("dj"), QVariant::fromValue(m_price->value().value_or(Money()))},
            {QStringLiteral("bz"), m_remarkEdit->text()},
            {QStringLiteral("jm"), m_codeEdit->text()}};
}

QWidget *ProductForm::firstField() const {
    return m_codeEdit;
}

// The base clears the fields first, and then the price value is reset explicitly.
void ProductForm::clearFields() {
    MasterRecordForm::clearFields();
    m_price->setValue(Money());
}
