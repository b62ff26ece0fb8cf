/*
 * Collects the conditions of a statistics statement: a date period with quick choices, settlement
 * and audit statuses, customer and handler by name or category, and product by name, model or
 * category. The groups sit in a scroll area above a default button whose click is re-emitted as
 * produceRequested. The owner then calls trimTexts and reads conditions() into a
 * StatisticsConditions. setPanels shows only the groups a statement uses, and updateEnabling,
 * connected to every tick and radio, keeps each field enabled only where it counts. Category
 * choices are made in a chooser form and kept in the controls' choice, because the path field is
 * read-only.
 */
#include "StatisticsConditionPanel.h"

#include "Clock.h"
#include "DialogService.h"
#include "FormOpening.h"
#include "FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Sets the object name and hands the widget back, so each control can be created and named in one
// expression.
template <typename W> W *named(W *widget, const QString &name) {
    widget->setObjectName(name);
    return widget;
}

// Relation lists offer every relation text and start on Equal.
QComboBox *relationList(QWidget *parent, const QString &name) {
    auto *list = named(new QComboBox(parent), name);
    list->addItems(relationTexts());
    list->setCurrentText(relationText(TextRelation::Equal));
    return list;
}

QToolButton *pickButton(QWidget *parent, const QString &name) {
    auto *b = named(new QToolButton(parent), name);
    b->setText(QStringLiteral(">"));
    return b;
}

QLineEdit *textField(QWidget *parent, const QString &name) {
    auto *edit = named(new QLineEdit(parent), name);
    edit->setMinimumWidth(80);
    return edit;
}

// Text that matches no relation falls back to Equal.
TextRelation relationOf(const QComboBox *list) {
    return relationFromText(list->currentText()).value_or(TextRelation::Equal);
}

// Only text with surrounding whitespace is rewritten: " ACME " becomes "ACME", while "ACME" is
// left alone.
void trim(QLineEdit *edit) {
    const QString t = edit->text().trimmed();
    if (t != edit->text())
        edit->setText(t);
}

} // namespace

StatisticsConditionPanel::StatisticsConditionPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PnlConditions"));
    // The groups scroll where the window is low; "生成报表" stays in sight below them.
    auto *groups = new QWidget;
    groups->setObjectName(QStringLiteral("PnlGroups"));
    auto *column = new QVBoxLayout(groups);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makePeriod());
    m_statuses = makeStatuses();
    column->addWidget(m_statuses);
    // Customer and handler share makeParty and differ only in names, captions, the list to pick
    // from, the record field copied into the name, and the category table.
    column->addWidget(makeParty(m_customer, "Customer", QStringLiteral("客户信息"),
                                QStringLiteral("客户名称"), QStringLiteral("客户分类"),
                                QStringLiteral("PartnerList"), QStringLiteral("dwmc"),
                                QStringLiteral("wldwfl")));
    column->addWidget(makeParty(m_handler, "Handler", QStringLiteral("经手人"), QStringLiteral("员工姓名"),
                                QStringLiteral("员工分类"), QStringLiteral("EmployeeList"),
                                QStringLiteral("ygxm"), QStringLiteral("ygfl")));
    column->addWidget(makeProduct());
    column->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrConditions"));
    scroll->setWidget(groups);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum width leaves room for the vertical scroll bar, so with horizontal scrolling off
    // the groups are never clipped.
    scroll->setMinimumWidth(groups->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());

    m_voidedLabel =
        named(new QLabel(QStringLiteral("已作废的单据不列入统计"), this), QStringLiteral("LblVoided"));
    m_voidedLabel->setWordWrap(true);
    m_produceButton = named(new QPushButton(QStringLiteral("生成报表"), this), QStringLiteral("BtnProduce"));
    // Enter in any field produces the statement, as the button does.
    m_produceButton->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_voidedLabel);
    layout->addWidget(m_produceButton);
    connect(m_produceButton, &QPushButton::clicked, this, &StatisticsConditionPanel::produceRequested);

    // Selects the default quick period. The dates are not filled from it here: they change only
    // when the operator activates an entry.
    setPeriodList(QuickPeriod::List::Statistics, QStringLiteral("前1月"));
    // Brings the enabled states in line with the initial ticks, since every group box and status
    // check starts unticked.
    updateEnabling();
}

QWidget *StatisticsConditionPanel::makePeriod() {
    auto *box = named(new QGroupBox(this), QStringLiteral("GrpPeriod"));
    auto *form = new QFormLayout(box);
    m_period = named(new QComboBox(box), QStringLiteral("CbbPeriod"));
    m_from = named(new QDateEdit(box), QStringLiteral("DtpQiRi"));
    m_to = named(new QDateEdit(box), QStringLiteral("DtpZhiRi"));
    for (QDateEdit *d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    form->addRow(QStringLiteral("业务日期"), m_period);
    form->addRow(QStringLiteral("起日"), m_from);
    form->addRow(QStringLiteral("止日"), m_to);
    // textActivated also fires when the same entry is chosen again, so choosing it again
    // recomputes the dates from Clock::today().
    connect(m_period, &QComboBox::textActivated, this, &StatisticsConditionPanel::applyQuickPeriod);
    return box;
}

QWidget *StatisticsConditionPanel::makeStatuses() {
    auto *box = named(new QGroupBox(this), QStringLiteral("GrpStatuses"));
    auto *grid = new QGridLayout(box);
    m_settlementCheck =
        named(new QCheckBox(QStringLiteral("账款状态"), box), QStringLiteral("ChkSettlement"));
    m_settlement = named(new QComboBox(box), QStringLiteral("CbbSettlement"));
    // The item order matters: conditions() maps index 0 to Settled and index 1 to Unsettled; the
    // audit list below is read the same way.
    m_settlement->addItems({statusText(SettlementStatus::Settled), statusText(SettlementStatus::Unsettled)});
    m_auditCheck = named(new QCheckBox(QStringLiteral("审核状态"), box), QStringLiteral("ChkAudit"));
    m_audit = named(new QComboBox(box), QStringLiteral("CbbAudit"));
    m_audit->addItems({statusText(AuditStatus::Audited), statusText(AuditStatus::Unaudited)});
    grid->addWidget(m_settlementCheck, 0, 0);
    grid->addWidget(m_settlement, 0, 1);
    grid->addWidget(m_auditCheck, 1, 0);
    grid->addWidget(m_audit, 1, 1);
    grid->setColumnStretch(1, 1);
    for (QCheckBox *check : {m_settlementCheck, m_auditCheck})
        connect(check, &QCheckBox::toggled, this, &StatisticsConditionPanel::updateEnabling);
    return box;
}

void StatisticsConditionPanel::addCategoryRows(QGroupBox *box, QGridLayout *grid, int row,
                                               const QString &prefix, const QString &radioText,
                                               CategoryControls &c) {
    c.radio =
        named(new QRadioButton(radioText, box), QStringLiteral("Rb") + prefix + QStringLiteral("Category"));
    c.relation =
        named(new QComboBox(box), QStringLiteral("Cbb") + prefix + QStringLiteral("CategoryRelation"));
    // The category relation holds only Equal and is always disabled by the enabling code.
    c.relation->addItem(relationText(TextRelation::Equal));
    c.path = textField(box, QStringLiteral("Edt") + prefix + QStringLiteral("Category"));
    // Read-only: the path is filled only by pickCategory, which also sets the codes the condition
    // uses.
    c.path->setReadOnly(true);
    c.pick = pickButton(box, QStringLiteral("Btn") + prefix + QStringLiteral("Category"));
    c.subcategories = named(new QCheckBox(QStringLiteral("含子分类"), box),
                            QStringLiteral("Chk") + prefix + QStringLiteral("Subcategories"));
    grid->addWidget(c.radio, row, 0);
    grid->addWidget(c.relation, row, 1);
    grid->addWidget(c.path, row, 2);
    grid->addWidget(c.pick, row, 3);
    grid->addWidget(c.subcategories, row + 1, 2, 1, 2);
    connect(c.radio, &QRadioButton::toggled, this, &StatisticsConditionPanel::updateEnabling);
    // c is a member of this panel, so the reference captured here lives as long as the button.
    connect(c.pick, &QToolButton::clicked, this, [this, &c] { pickCategory(c); });
}

QGroupBox *StatisticsConditionPanel::makeParty(PartyControls &c, const char *prefix, const QString &title,
                                               const QString &nameText, const QString &categoryText,
                                               const QString &listClass, const QString &nameField,
                                               const QString &categoryTable) {
    const QString p = QLatin1String(prefix);
    c.box = named(new QGroupBox(title, this), QStringLiteral("Grp") + p);
    c.box->setCheckable(true);
    c.box->setChecked(false);
    auto *grid = new QGridLayout(c.box);
    c.nameRadio = named(new QRadioButton(nameText, c.box), QStringLiteral("Rb") + p + QStringLiteral("Name"));
    // Both radios have the group box as parent, so they are mutually exclusive; the name radio is
    // chosen at first.
    c.nameRadio->setChecked(true);
    c.relation = relationList(c.box, QStringLiteral("Cbb") + p + QStringLiteral("Relation"));
    c.name = textField(c.box, QStringLiteral("Edt") + p + QStringLiteral("Name"));
    c.pickName = pickButton(c.box, QStringLiteral("Btn") + p + QStringLiteral("Name"));
    grid->addWidget(c.nameRadio, 0, 0);
    grid->addWidget(c.relation, 0, 1);
    grid->addWidget(c.name, 0, 2);
    grid->addWidget(c.pickName, 0, 3);
    c.category.table = categoryTable;
    addCategoryRows(c.box, grid, 1, p, categoryText, c.category);
    grid->setColumnStretch(2, 1);

    connect(c.box, &QGroupBox::toggled, this, &StatisticsConditionPanel::updateEnabling);
    connect(c.nameRadio, &QRadioButton::toggled, this, &StatisticsConditionPanel::updateEnabling);
    // listClass and nameField are captured by value because the arguments are references that do
    // not outlive the constructor. A cancelled choice leaves the name as it was.
    connect(c.pickName, &QToolButton::clicked, this, [this, &c, listClass, nameField] {
        const std::optional<QVariantMap> record = chooseRecord(listClass, window());
        if (record)
            c.name->setText(record->value(nameField).toString());
    });
    return c.box;
}

QGroupBox *StatisticsConditionPanel::makeProduct() {
    m_productBox = named(new QGroupBox(QStringLiteral("商品资料"), this), QStringLiteral("GrpProduct"));
    m_productBox->setCheckable(true);
    m_productBox->setChecked(false);
    auto *grid = new QGridLayout(m_productBox);
    m_productRadio =
        named(new QRadioButton(QStringLiteral("商品"), m_productBox), QStringLiteral("RbProduct"));
    m_productRadio->setChecked(true);
    m_pickProduct = pickButton(m_productBox, QStringLiteral("BtnProduct"));

    m_productInner = named(new QWidget(m_productBox), QStringLiteral("PnlProduct"));
    auto *inner = new QGridLayout(m_productInner);
    // The 12-pixel left margin indents the name and model rows under the product radio.
    inner->setContentsMargins(12, 0, 0, 0);
    m_productNameCheck =
        named(new QCheckBox(QStringLiteral("品名"), m_productInner), QStringLiteral("ChkProductName"));
    m_productNameRelation = relationList(m_productInner, QStringLiteral("CbbProductNameRelation"));
    m_productName = textField(m_productInner, QStringLiteral("EdtProductName"));
    m_productModelCheck =
        named(new QCheckBox(QStringLiteral("型号"), m_productInner), QStringLiteral("ChkProductModel"));
    m_productModelRelation = relationList(m_productInner, QStringLiteral("CbbProductModelRelation"));
    m_productModel = textField(m_productInner, QStringLiteral("EdtProductModel"));
    inner->addWidget(m_productNameCheck, 0, 0);
    inner->addWidget(m_productNameRelation, 0, 1);
    inner->addWidget(m_productName, 0, 2);
    inner->addWidget(m_productModelCheck, 1, 0);
    inner->addWidget(m_productModelRelation, 1, 1);
    inner->addWidget(m_productModel, 1, 2);
    inner->setColumnStretch(2, 1);

    grid->addWidget(m_productRadio, 0, 0);
    grid->addWidget(m_pickProduct, 0, 2);
    grid->addWidget(m_productInner, 1, 0, 1, 3);
    m_productCategory.table = QStringLiteral("spfl");
    addCategoryRows(m_productBox, grid, 2, QStringLiteral("Product"), QStringLiteral("商品分类"),
                    m_productCategory);
    grid->setColumnStretch(1, 1);

    connect(m_productBox, &QGroupBox::toggled, this, &StatisticsConditionPanel::updateEnabling);
    connect(m_productRadio, &QRadioButton::toggled, this, &StatisticsConditionPanel::updateEnabling);
    for (QCheckBox *check : {m_productNameCheck, m_productModelCheck})
        connect(check, &QCheckBox::toggled, this, &StatisticsConditionPanel::updateEnabling);
    // A picked product ticks both checks, sets both relations to Equal, and fills name and model
    // from the record, so the condition matches that product's name and model exactly. The ticks
    // fire toggled, which updates the enabling.
    connect(m_pickProduct, &QToolButton::clicked, this, [this] {
        const std::optional<QVariantMap> record = chooseRecord(QStringLiteral("ProductList"), window());
        if (!record)
            return;
        m_productNameCheck->setChecked(true);
        m_productModelCheck->setChecked(true);
        m_productNameRelation->setCurrentText(relationText(TextRelation::Equal));
        m_productModelRelation->setCurrentText(relationText(TextRelation::Equal));
        m_productName->setText(record->value(QStringLiteral("spmc")).toString());
        m_productModel->setText(record->value(QStringLiteral("xhgg")).toString());
    });
    return m_productBox;
}

// Only shows or hides the groups. The panels are kept so conditions() can report them, and
// statuses are read only when their group is among them.
void StatisticsConditionPanel::setPanels(const StatisticsPanels &panels) {
    m_panels = panels;
    m_statuses->setVisible(panels.statuses);
    m_customer.box->setVisible(panels.customer);
    m_handler.box->setVisible(panels.handler);
    m_productBox->setVisible(panels.product);
}

void StatisticsConditionPanel::setPeriodList(QuickPeriod::List list, const QString &defaultName) {
    m_periodList = list;
    // The list's signals are blocked while it is refilled; the dates are left unchanged.
    const QSignalBlocker block(m_period);
    m_period->clear();
    m_period->addItems(QuickPeriod::names(list));
    // A default name missing from the list leaves the first entry current, the one that addItems
    // selected.
    m_period->setCurrentText(defaultName);
}

// A name with no range leaves both dates unchanged.
void StatisticsConditionPanel::applyQuickPeriod() {
    const std::optional<QuickPeriod::Range> range =
        QuickPeriod::range(m_periodList, m_period->currentText(), Clock::today());
    if (!range)
        return;
    m_from->setDate(range->first);
    m_to->setDate(range->last);
}

void StatisticsConditionPanel::updatePartyEnabling(PartyControls &c) {
    // A group box that is not ticked disables its controls, but a control enabled afterwards
    // would come back to life: every state here includes the tick.
    const bool on = c.box->isChecked();
    const bool byName = c.nameRadio->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(c.relation), static_cast<QWidget *>(c.name),
                       static_cast<QWidget *>(c.pickName)})
        w->setEnabled(on && byName);
    for (QWidget *w : {static_cast<QWidget *>(c.category.path), static_cast<QWidget *>(c.category.pick),
                       static_cast<QWidget *>(c.category.subcategories)})
        w->setEnabled(on && !byName);
    // The category relation stays disabled in every state; its only item is Equal.
    c.category.relation->setEnabled(false);
}

void StatisticsConditionPanel::updateEnabling() {
    m_settlement->setEnabled(m_settlementCheck->isChecked());
    m_audit->setEnabled(m_auditCheck->isChecked());
    updatePartyEnabling(m_customer);
    updatePartyEnabling(m_handler);

    const bool on = m_productBox->isChecked();
    const bool byProduct = on && m_productRadio->isChecked();
    m_pickProduct->setEnabled(byProduct);
    m_productNameCheck->setEnabled(byProduct);
    m_productModelCheck->setEnabled(byProduct);
    // For example, with the box ticked, the product radio chosen, name ticked and model not: the
    // name relation and field are enabled, the model ones and the category controls disabled.
    m_productNameRelation->setEnabled(byProduct && m_productNameCheck->isChecked());
    m_productName->setEnabled(byProduct && m_productNameCheck->isChecked());
    m_productModelRelation->setEnabled(byProduct && m_productModelCheck->isChecked());
    m_productModel->setEnabled(byProduct && m_productModelCheck->isChecked());
    // The category controls count only when the box is ticked and the category radio, not the
    // product radio, is chosen.
    for (QWidget *w :
         {static_cast<QWidget *>(m_productCategory.path), static_cast<QWidget *>(m_productCategory.pick),
          static_cast<QWidget *>(m_productCategory.subcategories)})
        w->setEnabled(on && !m_productRadio->isChecked());
    m_productCategory.relation->setEnabled(false);
}

void StatisticsConditionPanel::pickCategory(CategoryControls &c) {
    // The chooser is owned here and destroyed when this method returns, after its selected record
    // has been read. An unregistered chooser is reported as not built.
    std::unique_ptr<FormBase> chooser(FormRegistry::create(QStringLiteral("CategoryChooser"), window()));
    if (!chooser) {
        showNotBuilt(QStringLiteral("选择"));
        return;
    }
    chooser->setProperty("CategoryTable", c.table);
    chooser->setProperty("CategoryCode", c.choice.code);
    chooser->showModalForm();
    const QVariantMap record = chooser->selectedRecord();
    // An empty record means nothing was chosen, and the previous choice is kept.
    if (record.isEmpty())
        return;
    const QString code = record.value(QStringLiteral("lbbh")).toString();
    // A record without a code is the root; it is refused and the previous choice is kept.
    if (code.isEmpty()) {
        showInfo(CategoryChoice::rootRefusal());
        return;
    }
    // The chosen code heads the code list when lbbhs lacks it; for example, code "A" with lbbhs
    // ["A1", "A2"] gives ["A", "A1", "A2"].
    QStringList codes = record.value(QStringLiteral("lbbhs")).toStringList();
    if (!codes.contains(code))
        codes.prepend(code);
    c.choice.code = code;
    c.choice.path = record.value(QStringLiteral("lbpath")).toString();
    c.choice.codes = codes;
    c.path->setText(c.choice.path);
}

void StatisticsConditionPanel::focusFirstField() {
    m_period->setFocus();
}

void StatisticsConditionPanel::trimTexts() {
    // Only the four free-text fields are trimmed; the category paths are read-only and come from
    // the chooser.
    for (QLineEdit *edit : {m_customer.name, m_handler.name, m_productName, m_productModel})
        trim(edit);
}

// Name and relation are read whatever radio is chosen. includeSubcategories comes from the tick at
// read time, replacing the value kept in the choice.
PartyCondition StatisticsConditionPanel::party(const PartyControls &c) const {
    PartyCondition p;
    p.enabled = c.box->isChecked();
    p.byCategory = c.category.radio->isChecked();
    p.relation = relationOf(c.relation);
    p.name = c.name->text();
    p.category = c.category.choice;
    p.category.includeSubcategories = c.category.subcategories->isChecked();
    return p;
}

StatisticsConditions StatisticsConditionPanel::conditions() const {
    StatisticsConditions c;
    c.panels = m_panels;
    c.from = m_from->date();
    c.to = m_to->date();
    // Settlement and audit are left unset unless the status group is among the panels and its
    // check is ticked. Index 0 stands for Settled or Audited, as the lists were filled.
    if (m_panels.statuses) {
        if (m_settlementCheck->isChecked())
            c.settlement =
                m_settlement->currentIndex() == 0 ? SettlementStatus::Settled : SettlementStatus::Unsettled;
        if (m_auditCheck->isChecked())
            c.audit = m_audit->currentIndex() == 0 ? AuditStatus::Audited : AuditStatus::Unaudited;
    }
    c.customer = party(m_customer);
    c.handler = party(m_handler);

    ProductCondition &p = c.product;
    p.enabled = m_productBox->isChecked();
    // Product flags and texts are all read as they stand; enabled, byCategory, byName and byModel
    // tell which of them apply.
    p.byCategory = m_productCategory.radio->isChecked();
    p.byName = m_productNameCheck->isChecked();
    p.nameRelation = relationOf(m_productNameRelation);
    p.name = m_productName->text();
    p.byModel = m_productModelCheck->isChecked();
    p.modelRelation = relationOf(m_productModelRelation);
    p.model = m_productModel->text();
    p.category = m_productCategory.choice;
    p.category.includeSubcategories = m_productCategory.subcategories->isChecked();
    return c;
}
