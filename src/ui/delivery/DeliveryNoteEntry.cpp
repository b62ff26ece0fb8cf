/*
 * Implements the delivery-note entry window: it builds the note's fields, a line grid over a
 * NoteLineModel and the amount fields, and loads, saves, audits and prints notes through NoteStore
 * and the print service. The model recalculates lines and reports totals, overflows and refused
 * numbers, which the window turns into its amount fields and messages, while NumberField wraps the
 * freight, discount and received edits. Lookup hints and chooser windows fill in customers,
 * carriers, handlers and products, and a chosen product brings a price by the selected rule.
 * Settings (row count, price rule, the two blocks, column layout) are read in setUpControls and
 * written back in saveSettings.
 */
#include "DeliveryNoteEntry.h"

#include "Clock.h"
#include "ColumnSettingsDialog.h"
#include "DataModule.h"
#include "DataTable.h"
#include "DefaultColumnSets.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "DocumentPrint.h"
#include "EntryGridColumns.h"
#include "FormOpening.h"
#include "FormTexts.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "LineItemGrid.h"
#include "LookupHint.h"
#include "NoteAmounts.h"
#include "NoteFieldLengths.h"
#include "NoteLineModel.h"
#include "NoteStatements.h"
#include "NoteStore.h"
#include "NumberField.h"
#include "Operator.h"
#include "PriceRules.h"
#include "TypedNumber.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The line fields the window works with.
const QString ProductField = QStringLiteral("spmc");
// These are the model's field names; column() and isProductColumn find columns by them, so a
// renamed field leaves its column without this behaviour.
const QString ModelField = QStringLiteral("xhgg");
const QString PriceField = QStringLiteral("dj");
const QString QuantityField = QStringLiteral("sl");

// Stored settings of the window (section "ShdXxSname").
const QString RowCountKey = QStringLiteral("StrGrd1RowCount");
// Keys within the section named by m_settingsName; setUpControls reads them and saveSettings
// writes them back.
const QString PriceRuleKey = QStringLiteral("CbbZiDonDanJia");
const QString MoreInfoKey = QStringLiteral("ChkWldwChecked");
const QString LogisticsKey = QStringLiteral("ChkWuLiuXinxiChecked");

// A number as a record or a packet holds it: the money type, or its text.
Money moneyOf(const QVariant &value) {
    // A value that already is Money is taken as it is; anything else goes through its text, for
    // example the string "12.50".
    return value.userType() == qMetaTypeId<Money>() ? value.value<Money>()
                                                    : Money::fromString(value.toString());
}

QToolButton *chooserButton(QWidget *parent, const char *name) {
    // The >> buttons take no focus, so Tab passes them by and a click leaves the focus in the
    // field.
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral(">>"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A field with its chooser button beside it, as one cell of a layout.
QWidget *withButton(QWidget *parent, QLineEdit *edit, QToolButton *button) {
    // The box's layout has no margins, so the field lines up with the plain fields in the same
    // grid.
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return box;
}

} // namespace

// The controls are built here, so they exist before initialize and setUpControls run.
DeliveryNoteEntry::DeliveryNoteEntry(QWidget *parent) : EntryFormBase(parent) {
    setObjectName(QStringLiteral("FrmSonHuoDanXinXi"));
    setWindowTitle(QStringLiteral("送货单信息"));
    createHints(QStringLiteral("ShdWldwSsts"), QStringLiteral("ShdSpSsts"));
    buildControls();
    setMinimumSize(860, 510);
    resize(1008, 640);
}

QLineEdit *DeliveryNoteEntry::addEdit(const char *name, int maxLength) {
    auto *edit = new QLineEdit(clientArea());
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

void DeliveryNoteEntry::buildControls() {
    // Every field must exist before the groups lay it out and before setTabChain and the
    // connections refer to it, so createFields comes first and the connections last.
    createFields();
    QWidget *client = clientArea();
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addLayout(headerRow());
    layout->addWidget(customerGroup());
    layout->addWidget(logisticsGroup());
    layout->addWidget(remarksGroup());
    layout->addLayout(gridTools());
    // Only the grid gets a stretch factor, so it takes all extra height when the window grows.
    layout->addWidget(m_grid, 1);
    layout->addWidget(amountsGroup());
    addPriceRule();
    setTabChain();
    connectFields();
    connectGrid();
}

// Every field of the note, before any is laid out.
void DeliveryNoteEntry::createFields() {
    namespace L = NoteFieldLengths;
    QWidget *client = clientArea();

    // Each maximum length comes from NoteFieldLengths; addEdit leaves Qt's default for a length of
    // 0 or less.
    m_number = addEdit("EdtDjbh", L::Number);
    m_date = new QDateEdit(client);
    m_date->setObjectName(QStringLiteral("dtpYeWuRiQi"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_handler = addEdit("EdtJinSouRen", L::Handler);
    m_handlerButton = chooserButton(client, "btnJinSouRen");
    m_logistics = new QCheckBox(QStringLiteral("使用物流信息"), client);
    m_logistics->setObjectName(QStringLiteral("ChkWuLiuXinxi"));

    m_customer = addEdit("EdtWangLaiDanWei", L::Partner);
    m_customerButton = chooserButton(client, "btnWangLaiDanWei");
    m_orderNumber = addEdit("EdtDinDanHao", L::OrderNumber);
    m_moreInfo = new QCheckBox(QStringLiteral("更多信息"), client);
    m_moreInfo->setObjectName(QStringLiteral("ChkWldw"));
    m_address = addEdit("EdtDuiFangDiZhi", L::Address);
    m_consignee = addEdit("EdtDuiFangLianXiRen", L::Person);
    m_consigneePhone = addEdit("EdtDuiFangDianHua", L::Phone);

    m_carrier = addEdit("EdtCenYunDanWei", L::Partner);
    m_carrierButton = chooserButton(client, "btnCenYunDanWei");
    m_carrierContact = addEdit("EdtCenYunRen", L::Person);
    m_carrierPhone = addEdit("EdtCenYunDianHua", L::Phone);
    m_waybill = addEdit("EdtYunDanHao", L::Waybill);
    m_freight = addEdit("EdtYuSuFeiYon", L::Number18);
    m_invoice = addEdit("EdtFaPiaoHaoMa", L::InvoiceNumber);
    m_remarks = addEdit("EdtBeiZu", L::Remarks);

    // The window owns the model as its QObject parent; the grid only shows it.
    m_lines = new NoteLineModel(this);
    m_grid = new LineItemGrid(client);
    m_grid->setObjectName(QStringLiteral("StrGrd1"));
    m_grid->setLineModel(m_lines);
    m_grid->setProperty("handlesEnter", true);
    m_noteAmount = addEdit("EdtDanJuJinE", L::Number18);
    m_discount = addEdit("EdtYouHuiJinE", L::Number18);
    m_receivable = addEdit("EdtYinSouJinE", L::Number18);
    m_received = addEdit("EdtYiSouJinE", L::Number18);
    // The note amount and the receivable are written by showTotals, so the operator cannot type
    // them.
    m_noteAmount->setReadOnly(true);
    m_receivable->setReadOnly(true);
    // Click-only focus keeps the two switches out of the Tab path.
    for (QCheckBox *box : {m_logistics, m_moreInfo})
        box->setFocusPolicy(Qt::ClickFocus);
}

// Row 1: number, date, handler, the logistics switch.
QGridLayout *DeliveryNoteEntry::headerRow() {
    QWidget *client = clientArea();
    auto *first = new QGridLayout;
    first->addWidget(makeFieldLabel(client, "lblDjbh", QStringLiteral("单据编号")), 0, 0);
    first->addWidget(m_number, 0, 1);
    first->addWidget(makeFieldLabel(client, "lblYeWuRiQi", QStringLiteral("业务日期")), 0, 2);
    first->addWidget(m_date, 0, 3);
    first->addWidget(makeFieldLabel(client, "lblJinSouRen", QStringLiteral("经手人")), 0, 4);
    first->addWidget(withButton(client, m_handler, m_handlerButton), 0, 5);
    first->addWidget(m_logistics, 0, 6);
    // Only the field columns stretch, so the labels keep their natural width.
    for (int c : {1, 3, 5})
        first->setColumnStretch(c, 1);
    return first;
}

// The customer and its delivery details.
QGroupBox *DeliveryNoteEntry::customerGroup() {
    m_customerGroup = new QGroupBox(clientArea());
    m_customerGroup->setObjectName(QStringLiteral("GrpWangLaiDanWei"));
    auto *customer = new QGridLayout(m_customerGroup);
    customer->setContentsMargins(6, 4, 6, 4);
    customer->addWidget(makeFieldLabel(m_customerGroup, "lblWangLaiDanWei", QStringLiteral("客户名称")), 0,
                        0);
    customer->addWidget(withButton(m_customerGroup, m_customer, m_customerButton), 0, 1, 1, 3);
    customer->addWidget(makeFieldLabel(m_customerGroup, "lblDinDanHao", QStringLiteral("订单号")), 0, 4);
    customer->addWidget(m_orderNumber, 0, 5);
    customer->addWidget(m_moreInfo, 0, 6);
    QLabel *addressLabel = makeFieldLabel(m_customerGroup, "lblDuiFangDiZhi", QStringLiteral("收货地址"));
    QLabel *consigneeLabel = makeFieldLabel(m_customerGroup, "lblDuiFangLianXiRen", QStringLiteral("收货人"));
    QLabel *phoneLabel = makeFieldLabel(m_customerGroup, "lblDuiFangDianHua", QStringLiteral("收货电话"));
    customer->addWidget(addressLabel, 1, 0);
    customer->addWidget(m_address, 1, 1);
    customer->addWidget(consigneeLabel, 1, 2);
    customer->addWidget(m_consignee, 1, 3);
    customer->addWidget(phoneLabel, 1, 4);
    customer->addWidget(m_consigneePhone, 1, 5, 1, 2);
    for (int c : {1, 3, 5})
        customer->setColumnStretch(c, 1);
    // The second row is kept as a list so that applyBlocks shows or hides it as one, labels
    // included.
    m_detailsRow = {addressLabel, m_address, consigneeLabel, m_consignee, phoneLabel, m_consigneePhone};
    return m_customerGroup;
}

// The carrier.
QGroupBox *DeliveryNoteEntry::logisticsGroup() {
    m_logisticsGroup = new QGroupBox(clientArea());
    m_logisticsGroup->setObjectName(QStringLiteral("GrpWuLiu"));
    auto *logistics = new QGridLayout(m_logisticsGroup);
    logistics->setContentsMargins(6, 4, 6, 4);
    logistics->addWidget(makeFieldLabel(m_logisticsGroup, "lblCenYunDanWei", QStringLiteral("承运单位")), 0,
                         0);
    logistics->addWidget(withButton(m_logisticsGroup, m_carrier, m_carrierButton), 0, 1);
    logistics->addWidget(makeFieldLabel(m_logisticsGroup, "lblCenYunRen", QStringLiteral("承运人")), 0, 2);
    logistics->addWidget(m_carrierContact, 0, 3);
    logistics->addWidget(makeFieldLabel(m_logisticsGroup, "lblCenYunDianHua", QStringLiteral("承运电话")), 0,
                         4);
    logistics->addWidget(m_carrierPhone, 0, 5);
    logistics->addWidget(makeFieldLabel(m_logisticsGroup, "lblYunDanHao", QStringLiteral("运单号")), 0, 6);
    logistics->addWidget(m_waybill, 0, 7);
    logistics->addWidget(makeFieldLabel(m_logisticsGroup, "lblYuSuFeiYon", QStringLiteral("运费")), 0, 8);
    logistics->addWidget(m_freight, 0, 9);
    logistics->setColumnStretch(1, 2);
    for (int c : {3, 5, 7, 9})
        logistics->setColumnStretch(c, 1);
    for (QLineEdit *e : {m_carrier, m_carrierContact, m_carrierPhone, m_waybill, m_freight})
        e->setMinimumWidth(60);
    // Freight starts at 0, as the amounts do, so an untouched note reads as zero freight.
    m_freight->setText(QStringLiteral("0"));
    return m_logisticsGroup;
}

// Invoice number and remarks.
QGroupBox *DeliveryNoteEntry::remarksGroup() {
    QWidget *client = clientArea();
    auto *notes = new QGroupBox(client);
    notes->setObjectName(QStringLiteral("GrpBeiZu"));
    auto *remarks = new QGridLayout(notes);
    remarks->setContentsMargins(6, 4, 6, 4);
    remarks->addWidget(makeFieldLabel(notes, "lblFaPiaoHaoMa", QStringLiteral("发票号码")), 0, 0);
    remarks->addWidget(m_invoice, 0, 1);
    remarks->addWidget(makeFieldLabel(notes, "lblBeiZu", QStringLiteral("备注")), 0, 2);
    remarks->addWidget(m_remarks, 0, 3);
    remarks->setColumnStretch(1, 1);
    remarks->setColumnStretch(3, 3);
    return notes;
}

// The grid's own small commands, above its row numbers, and its context menu.
QHBoxLayout *DeliveryNoteEntry::gridTools() {
    QWidget *client = clientArea();
    auto *gridTools = new QHBoxLayout;
    gridTools->setSpacing(1);
    const QList<QPair<const char *, QString>> tools = {{"btnLieSheZhi", QStringLiteral(">")},
                                                       {"btnZengJia", QStringLiteral("+")},
                                                       {"btnShanChu", QStringLiteral("-")}};
    // The buttons are appended in the order of the list, so m_gridButtons[0], [1] and [2] are
    // column settings, append and remove last below.
    for (const auto &[name, text] : tools) {
        auto *b = new QToolButton(client);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        gridTools->addWidget(b);
        m_gridButtons << b;
    }
    m_gridButtons[0]->setToolTip(QStringLiteral("列设置"));
    m_gridButtons[1]->setToolTip(QStringLiteral("追加一行"));
    m_gridButtons[2]->setToolTip(QStringLiteral("删除最后一行"));
    gridTools->addStretch();
    connect(m_gridButtons[0], &QToolButton::clicked, this, &DeliveryNoteEntry::configureColumns);
    connect(m_gridButtons[1], &QToolButton::clicked, this, &DeliveryNoteEntry::appendRow);
    connect(m_gridButtons[2], &QToolButton::clicked, this, &DeliveryNoteEntry::removeLastRow);
    // The actions belong to the grid; makeReadOnly removes them again, so a viewed note's context
    // menu has no entries.
    auto *deleteRow = new QAction(QStringLiteral("删除当前行"), m_grid);
    auto *addRow = new QAction(QStringLiteral("追加一行"), m_grid);
    connect(deleteRow, &QAction::triggered, this, &DeliveryNoteEntry::deleteCurrentRow);
    connect(addRow, &QAction::triggered, this, &DeliveryNoteEntry::appendRow);
    m_gridActions = {deleteRow, addRow};
    m_grid->addActions(m_gridActions);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    return gridTools;
}

// The amounts.
QGroupBox *DeliveryNoteEntry::amountsGroup() {
    QWidget *client = clientArea();
    auto *amounts = new QGroupBox(client);
    amounts->setObjectName(QStringLiteral("GrpJinE"));
    auto *sums = new QHBoxLayout(amounts);
    sums->setContentsMargins(6, 4, 6, 4);
    const QList<QPair<QString, QLineEdit *>> amountFields = {{QStringLiteral("单据金额"), m_noteAmount},
                                                             {QStringLiteral("优惠金额"), m_discount},
                                                             {QStringLiteral("本单应收"), m_receivable},
                                                             {QStringLiteral("本单已收"), m_received}};
    for (const auto &[caption, edit] : amountFields) {
        edit->setText(QStringLiteral("0"));
        sums->addWidget(new QLabel(caption, amounts));
        sums->addWidget(edit, 1);
    }
    return amounts;
}

// The price rule, in the bottom bar beside the commands.
void DeliveryNoteEntry::addPriceRule() {
    m_priceRule = new QComboBox(this);
    m_priceRule->setObjectName(QStringLiteral("CbbZiDonDanJia"));
    m_priceRule->addItems({QStringLiteral("单价为0"), QStringLiteral("预设单价"),
                           QStringLiteral("最后销售价"), QStringLiteral("当前单位最后销售价")});
    bottomBar()->addWidget(new QLabel(QStringLiteral("自动填入单价"), this));
    bottomBar()->addWidget(m_priceRule);
}

// Header, customer, logistics, notes, grid, amounts, then the commands.
void DeliveryNoteEntry::setTabChain() {
    // The chain runs top to bottom and left to right; fields of hidden blocks stay in it, and Qt
    // passes over disabled widgets.
    const QList<QWidget *> chain = {
        m_number,     m_date,           m_handler,  m_customer,       m_orderNumber,  m_address,
        m_consignee,  m_consigneePhone, m_carrier,  m_carrierContact, m_carrierPhone, m_waybill,
        m_freight,    m_invoice,        m_remarks,  m_grid,           m_noteAmount,   m_discount,
        m_receivable, m_received,       m_priceRule};
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The commands of the bottom bar follow the price rule, closing the chain.
    chainCommandsAfter(m_priceRule);
}

void DeliveryNoteEntry::connectFields() {
    connect(m_handlerButton, &QToolButton::clicked, this, &DeliveryNoteEntry::chooseHandler);
    connect(m_customerButton, &QToolButton::clicked, this, [this] { choosePartner(false); });
    connect(m_carrierButton, &QToolButton::clicked, this, [this] { choosePartner(true); });
    connect(m_moreInfo, &QCheckBox::toggled, this, &DeliveryNoteEntry::applyBlocks);
    connect(m_logistics, &QCheckBox::toggled, this, &DeliveryNoteEntry::applyBlocks);
    // Only typing asks for a hint: textEdited does not fire for text set in code, such as by
    // takePartner.
    for (QLineEdit *edit : {m_customer, m_carrier})
        connect(edit, &QLineEdit::textEdited, this,
                [this, edit](const QString &text) { requestHint(partnerHint(), edit, text); });
    // Typed amounts: the receivable follows the discount as it is typed; on leaving, each shows
    // the number it stands for, or keeps a text that is no number, marked and refused. Entering
    // one selects it, so typing replaces the 0.
    connect(m_discount, &QLineEdit::textEdited, this, &DeliveryNoteEntry::showTotals);
    // The decimals are read from the system settings each time the function is called, not once
    // here.
    const auto amountDecimals = [] { return systemSettings().amountDecimals; };
    for (QLineEdit *edit : {m_freight, m_discount, m_received})
        edit->setProperty("selectAllOnFocus", true);
    m_freightField = new NumberField(m_freight, amountDecimals);
    m_discountField = new NumberField(m_discount, amountDecimals);
    m_receivedField = new NumberField(m_received, amountDecimals);
}

void DeliveryNoteEntry::connectGrid() {
    // Only product-name and model cells ask for a product hint; typing in other columns is ignored
    // here.
    connect(m_grid, &LineItemGrid::cellTextEdited, this, [this](int, int column, const QString &text) {
        if (isProductColumn(column))
            requestHint(productHint(), m_grid, text);
    });
    connect(m_grid, &LineItemGrid::editButtonClicked, this, [this](int row, int) { chooseProduct(row); });
    connect(m_grid, &LineItemGrid::enterPressed, this, &DeliveryNoteEntry::gridEnterPressed);
    // Moving to another cell closes any open product hint, so a hint never belongs to a cell that
    // is not current.
    connect(m_grid, &LineItemGrid::currentCellChanged, this, [this] { productHint()->dismiss(); });
    // Every change of a line, typed, pasted or taken from a chooser, recalculates it and the
    // totals; a number that does not read is refused where it was typed.
    connect(m_lines, &NoteLineModel::totalChanged, this, &DeliveryNoteEntry::showTotals);
    // An amount too large to hold is reported as soon as the model finds it.
    connect(m_lines, &NoteLineModel::amountOverflowed, this, [] { showInfo(amountOverflowMessage()); });
    connect(m_lines, &NoteLineModel::numberRefused, this, &DeliveryNoteEntry::announceRefusedCell);
}

void DeliveryNoteEntry::initialize() {
    EntryFormBase::initialize();
    // m_settingsName is set after the base initialization; setUpControls and saveSettings read it.
    m_settingsName = SettingsName;
}

QString DeliveryNoteEntry::numberView() const {
    return NoteStatements::HeaderView;
}

void DeliveryNoteEntry::setUpControls() {
    const IniFile ini(m_iniFile);
    defaultNoteLineColumns(m_lineColumns);
    m_lineColumns.loadLayout(m_layoutFolder + m_settingsName + QStringLiteral("db2.db"));
    setUpGrid();
    // The stored row count counts the title row.
    int rows = ini.readInteger(m_settingsName, RowCountKey, 8);
    // For example, a stored 8 gives 7 line rows; anything below 2 falls back to 8, so at least one
    // line row remains.
    if (rows < 2)
        rows = 8;
    m_lines->setRowCount(rows - 1);
    // An index outside the combo box's four rules falls back to the preset price.
    int rule = ini.readInteger(m_settingsName, PriceRuleKey, int(PriceRule::Preset));
    if (rule < 0 || rule >= m_priceRule->count())
        rule = int(PriceRule::Preset);
    m_priceRule->setCurrentIndex(rule);
    m_moreInfo->setChecked(ini.readBool(m_settingsName, MoreInfoKey, false));
    m_logistics->setChecked(ini.readBool(m_settingsName, LogisticsKey, false));
    // Called here because setChecked fires toggled only on a change; a stored false on an
    // unchecked box would leave the blocks unapplied.
    applyBlocks();
    m_date->setDate(Clock::today());
    // A new note starts with today's date on the program's clock and the current operator as
    // handler.
    m_handler->setText(currentOperator().name);
    m_customer->setFocus();
    // Column 0 carries no field, so line typing starts in column 1.
    m_grid->goToCell(0, 1);
}

void DeliveryNoteEntry::setUpGrid() {
    m_grid->setColumns(m_lineColumns);
    // From column 1 on, each column takes the maximum length of its field, and product-name and
    // model cells get the … button that opens the product list.
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        m_grid->setMaxLength(c, NoteFieldLengths::lineField(m_lines->field(c)));
        if (isProductColumn(c))
            m_grid->setEditStyle(c, LineItemGrid::EditStyle::Ellipsis);
    }
}

int DeliveryNoteEntry::column(const QString &field) const {
    // Negative when the current column set lacks the field, for example when the price column has
    // been taken out.
    return m_lines->columnOf(field);
}

bool DeliveryNoteEntry::isProductColumn(int column) const {
    const QString field = m_lines->field(column);
    return field == ProductField || field == ModelField;
}

void DeliveryNoteEntry::applyBlocks() {
    // 更多信息: the delivery details; 使用物流信息: the carrier block. A block out of use is hidden,
    // cannot be reached and is not stored.
    const bool details = m_moreInfo->isChecked();
    for (QWidget *w : m_detailsRow) {
        w->setVisible(details);
        w->setEnabled(details);
    }
    const bool logistics = m_logistics->isChecked();
    m_logisticsGroup->setVisible(logistics);
    m_logisticsGroup->setEnabled(logistics);
}

// Returns false after telling the operator when the total or the receivable overflows;
// saveDocument then stops. A total of 100.00 and a discount of 5 give a receivable of 95.00 at two
// decimals.
bool DeliveryNoteEntry::showTotals() {
    const int decimals = systemSettings().amountDecimals;
    try {
        const std::optional<Money> total = m_lines->total();
        // A missing total is handled like an overflow of the subtraction below, with the same
        // message.
        if (!total)
            throw MoneyOverflow();
        m_noteAmount->setText(total->toString(decimals));
        // No receivable while the discount is no number.
        const std::optional<Money> discount = m_discountField->value();
        m_receivable->setText(discount ? (*total - *discount).toString(decimals) : QString());
        return true;
    } catch (const MoneyOverflow &) {
        showInfo(amountOverflowMessage());
        return false;
    }
}

// The note as the fields hold it, texts trimmed; the number is taken as it stands, since
// saveDocument has already removed its spaces.
std::optional<DeliveryNote> DeliveryNoteEntry::note() const {
    const std::optional<Money> freight = m_freightField->value(), discount = m_discountField->value(),
                               received = m_receivedField->value();
    const std::optional<Money> total = m_lines->total();
    std::optional<QList<NoteLine>> lines = m_lines->lines();
    // Any typed number that does not read, or lines that cannot be read, give no note at all.
    if (!freight || !discount || !received || !total || !lines)
        return std::nullopt;
    DeliveryNote note;
    NoteHeader &h = note.header;
    h.number = m_number->text();
    h.businessDate = m_date->date();
    h.handler = m_handler->text().trimmed();
    h.customer = m_customer->text().trimmed();
    h.orderNumber = m_orderNumber->text().trimmed();
    h.partnerDetails = m_moreInfo->isChecked();
    h.deliveryAddress = m_address->text().trimmed();
    h.consignee = m_consignee->text().trimmed();
    h.consigneePhone = m_consigneePhone->text().trimmed();
    h.logistics = m_logistics->isChecked();
    h.carrier = m_carrier->text().trimmed();
    h.carrierContact = m_carrierContact->text().trimmed();
    h.carrierPhone = m_carrierPhone->text().trimmed();
    h.waybill = m_waybill->text().trimmed();
    h.freight = *freight;
    h.invoiceNumber = m_invoice->text().trimmed();
    h.remarks = m_remarks->text().trimmed();
    h.noteAmount = *total;
    h.discount = *discount;
    h.received = *received;
    // The received amount counts as changed for a new note, or when it differs from the loaded
    // value, which was rounded to the amount decimals so that an untouched stored value does not
    // count as a change.
    h.receivedChanged = isAdding() || *received != m_loadedReceived;
    note.lineFields = m_lines->fields();
    note.lines = std::move(*lines);
    return note;
}

bool DeliveryNoteEntry::loadDocument() {
    DataModule *dm = DataModule::instance();
    // Without a data module, or when the key loads nothing, the fields stay as they were and the
    // load reports failure.
    const std::optional<NoteStore::StoredNote> stored =
        dm ? NoteStore(*dm).load(recordKey(), m_lineColumns) : std::nullopt;
    if (!stored)
        return false;
    const NoteHeader &h = stored->note.header;
    // The block switches are set and applied before the texts, and applyBlocks is called again
    // since toggled does not fire when a box keeps its state.
    m_moreInfo->setChecked(h.partnerDetails);
    m_logistics->setChecked(h.logistics);
    applyBlocks();
    m_number->setText(h.number);
    m_date->setDate(h.businessDate);
    m_handler->setText(h.handler);
    m_customer->setText(h.customer);
    m_orderNumber->setText(h.orderNumber);
    m_invoice->setText(h.invoiceNumber);
    m_remarks->setText(h.remarks);
    m_address->setText(h.deliveryAddress);
    m_consignee->setText(h.consignee);
    m_consigneePhone->setText(h.consigneePhone);
    m_carrier->setText(h.carrier);
    m_carrierContact->setText(h.carrierContact);
    m_carrierPhone->setText(h.carrierPhone);
    m_waybill->setText(h.waybill);
    // The lines and the amounts as stored: nothing is recalculated before the operator changes a
    // line.
    m_lines->setLines(stored->note.lines);
    const int decimals = systemSettings().amountDecimals;
    m_freightField->setValue(h.freight);
    m_noteAmount->setText(h.noteAmount.toString(decimals));
    m_discountField->setValue(h.discount);
    m_receivable->setText(stored->receivable.toString(decimals));
    m_receivedField->setValue(h.received);
    // Kept rounded so that note() compares like with like: a stored 12.345 at two decimals is kept
    // as 12.35.
    m_loadedReceived = h.received.roundedHalfAwayFromZero(decimals);
    // The loaded version goes to NoteStore::save when editing; a new note passes AnyVersion
    // instead.
    m_loadedVersion = stored->version;
    return true;
}

bool DeliveryNoteEntry::saveDocument() {
    // The order matters: the open cell is written back, hints are closed, texts trimmed and the
    // number's spaces removed, then lines and totals are recalculated and every number checked,
    // each step able to stop the save.
    m_grid->commitEdit();
    partnerHint()->dismiss();
    productHint()->dismiss();
    trimAllTexts(clientArea());
    // Every space goes, not only those at the ends: "SH 001" becomes "SH001".
    m_number->setText(QString(m_number->text()).remove(u' '));
    m_lines->trimTexts();
    if (!m_lines->recalculateAll() || !showTotals() || !numbersRead())
        return false;
    DataModule *dm = DataModule::instance();
    const std::optional<DeliveryNote> typed = note();
    if (!dm || !typed)
        return false;
    // Empty for a new note; the key that save leaves in it becomes the window's record key, so the
    // next save edits that note.
    QString key = isAdding() ? QString() : recordKey();
    // Questions the store raises during the save are put to the operator as yes/no.
    if (!NoteStore(*dm).save(*typed, key, senderHandle(),
                             isAdding() ? DataModule::AnyVersion : m_loadedVersion,
                             [](const QString &question) { return askYesNo(question); }))
        return false;
    setRecordKey(key);
    // The saved amount becomes the reference for the next save's receivedChanged.
    m_loadedReceived = typed->header.received;
    return true;
}

bool DeliveryNoteEntry::auditDocument(QString &error) {
    DataModule *dm = DataModule::instance();
    // False without a data module; otherwise the store's result, with its message in error.
    return dm && NoteStore(*dm).audit(recordKey(), senderHandle(), error);
}

bool DeliveryNoteEntry::printDocument() {
    // The one way to paper: the template chooser, then the print window or the printer.
    DataModule *dm = DataModule::instance();
    if (!dm)
        return false;
    DocumentPrintRequest request;
    request.serialKey = recordKey();
    return ::printDocument(*dm, request, this);
}

void DeliveryNoteEntry::clearForNextDocument() {
    // The date and the two blocks stay as they are for the next note.
    const QDate date = m_date->date();
    clearAllTexts(clientArea());
    m_date->setDate(date);
    m_lines->clearCells();
    // The amount fields go back to 0, as a new window shows them, and lose any refused mark.
    for (QLineEdit *e : {m_freight, m_noteAmount, m_discount, m_receivable, m_received}) {
        e->setText(QStringLiteral("0"));
        setRefusedMark(e, false);
    }
    m_handler->setText(currentOperator().name);
    m_loadedReceived = Money();
    m_grid->goToCell(0, 1);
    m_customer->setFocus();
}

void DeliveryNoteEntry::makeReadOnly() {
    setAllReadOnly(clientArea());
    m_grid->setEditingEnabled(false);
    // Without its actions, the grid's action-based context menu is empty.
    for (QAction *a : m_gridActions)
        m_grid->removeAction(a);
    // Enter and the chooser methods also check isViewing themselves.
    for (QToolButton *b : {m_handlerButton, m_customerButton, m_carrierButton})
        b->setEnabled(false);
    for (QToolButton *b : m_gridButtons)
        b->setEnabled(false);
}

// The height fits the hint's rows; the partner hint sits below its field, the product hint below
// the current row.
QRect DeliveryNoteEntry::hintGeometry(LookupHint *hint) const {
    const int height = hint->heightFor(hint->rowCount());
    if (hint == partnerHint()) {
        QWidget *owner = hint->owner();
        if (!owner)
            return {};
        const QPoint below = owner->mapTo(this, QPoint(0, owner->height()));
        // Twice as wide as the customer field, as far as the window reaches.
        QRect r(below.x(), below.y(), std::min(2 * m_customer->width(), width() - 8), height);
        // For example, in a window 1000 wide the right edge stops at 996 and the hint shifts left.
        if (r.right() > width() - 4)
            r.moveRight(width() - 4);
        // A hint that would run below the window opens above its field instead, its bottom on the
        // field's top edge.
        if (r.bottom() > this->height())
            r.moveBottom(owner->mapTo(this, QPoint(0, 0)).y());
        return r;
    }
    // The product hint spans the grid from after column 0 to its right edge, just below the
    // current row, measured at column 1.
    const int row = m_grid->currentRow();
    if (row < 0)
        return {};
    const int left = m_grid->columnWidth(0);
    const QRect cellRect = m_grid->visualRect(m_grid->model()->index(row, 1));
    const QPoint below = m_grid->viewport()->mapTo(this, QPoint(left, cellRect.bottom() + 1));
    QRect r(m_grid->mapTo(this, QPoint(left, 0)).x(), below.y(), m_grid->width() - left, height);
    // Below the window's bottom it goes above the row.
    if (r.bottom() > this->height())
        r.moveBottom(m_grid->viewport()->mapTo(this, QPoint(0, cellRect.top())).y());
    return r;
}

bool DeliveryNoteEntry::enterPressed(QWidget *focus, bool withControl) {
    if (isViewing())
        return false;
    // Enter in an empty handler field, or Ctrl+Enter at any time, opens the employee list; true
    // tells the caller that Enter was handled.
    if (focus == m_handler && (withControl || m_handler->text().trimmed().isEmpty())) {
        chooseHandler();
        return true;
    }
    for (QLineEdit *edit : {m_customer, m_carrier})
        if (focus == edit && (withControl || edit->text().trimmed().isEmpty())) {
            choosePartner(edit == m_carrier);
            return true;
        }
    // Any other field gives false, leaving Enter to the caller.
    return false;
}

void DeliveryNoteEntry::takeHint(LookupHint *hint) {
    const QVariantMap record = hint->currentRecord();
    QWidget *owner = hint->owner();
    hint->dismiss();
    // An empty record takes nothing, but the hint is closed all the same.
    if (record.isEmpty())
        return;
    if (hint == productHint()) {
        takeProduct(m_grid->currentRow(), record);
        // After a product, typing goes on at the quantity.
        m_grid->goToCell(m_grid->currentRow(), column(QuantityField));
        m_grid->setFocus();
        return;
    }
    // The partner goes into the block of the field that owned the hint; the focus then moves from
    // that field to the next in the chain.
    takePartner(record, owner == m_carrier);
    if (owner)
        owner->setFocus();
    focusNextChild();
}

void DeliveryNoteEntry::takePartner(const QVariantMap &record, bool carrier) {
    const auto value = [&record](const char *field) { return record.value(QLatin1String(field)).toString(); };
    // A carrier fills name, phone and contact; a customer fills name, address, phone and
    // consignee, overwriting what was typed there.
    if (carrier) {
        m_carrier->setText(value("dwmc"));
        m_carrierPhone->setText(value("lxdh"));
        m_carrierContact->setText(value("lxr"));
        return;
    }
    m_customer->setText(value("dwmc"));
    m_address->setText(value("lxdz"));
    m_consigneePhone->setText(value("lxdh"));
    m_consignee->setText(value("lxr"));
}

void DeliveryNoteEntry::takeProduct(int row, const QVariantMap &record) {
    if (row < 0)
        return;
    m_grid->commitEdit();
    ColumnSet products;
    defaultProductColumns(products);
    QList<std::pair<QString, QVariant>> values;
    // The product list's default columns decide what is copied, by lower-cased field name: decimal
    // columns become Money, an absent decimal an empty value, everything else text.
    for (const ColumnInfo &info : std::as_const(products.columns)) {
        const QString field = info.fieldName.toLower();
        const QVariant v = record.value(field);
        if (info.type != ColumnType::Decimal)
            values.push_back({field, v.toString()});
        else if (v.isValid())
            values.push_back({field, QVariant::fromValue(moneyOf(v))});
        else
            values.push_back({field, QVariant()});
    }
    m_lines->setLineValues(row, values);
    // The price is filled last, since the rule reads the product name and model just set.
    fillPrice(row);
}

// The rule's result is written to the line's price, whatever the line held before.
void DeliveryNoteEntry::fillPrice(int row) {
    DataModule *dm = DataModule::instance();
    if (!dm)
        return;
    const int index = m_priceRule->currentIndex();
    // No selection counts as the preset price.
    const PriceRule rule = index < 0 ? PriceRule::Preset : PriceRule(index);
    const NoteLine line = m_lines->line(row);
    // The trimmed customer name goes along for the rule that looks at the current customer.
    const Money price =
        priceByRule(*dm, rule, line.productName, line.model, m_customer->text().trimmed(), line.price);
    m_lines->setLineValues(row, {{PriceField, QVariant::fromValue(price)}});
}

void DeliveryNoteEntry::chooseHandler() {
    if (isViewing())
        return;
    if (const auto record = chooseRecord(QStringLiteral("EmployeeList"), this)) {
        m_handler->setText(record->value(QStringLiteral("ygxm")).toString());
        m_customer->setFocus();
    }
}

void DeliveryNoteEntry::choosePartner(bool carrier) {
    // Viewing a note opens no chooser, whether by button or by Enter.
    if (isViewing())
        return;
    partnerHint()->dismiss();
    if (const auto record = chooseRecord(QStringLiteral("PartnerList"), this)) {
        takePartner(*record, carrier);
        (carrier ? m_waybill : m_orderNumber)->setFocus();
    }
}

void DeliveryNoteEntry::chooseProduct(int row) {
    if (isViewing() || row < 0)
        return;
    productHint()->dismiss();
    const auto record = chooseRecord(QStringLiteral("ProductList"), this);
    if (!record)
        return;
    takeProduct(row, *record);
    // On to the price or the quantity, whichever comes first.
    const int price = column(PriceField), quantity = column(QuantityField);
    // For example, price in column 4 and quantity in column 3 give 3; a missing column (negative)
    // gives the other.
    m_grid->goToCell(row, price < 0 ? quantity : quantity < 0 ? price : std::min(price, quantity));
    m_grid->setFocus();
}

void DeliveryNoteEntry::gridEnterPressed() {
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    if (row < 0)
        return;
    // Enter in an empty product-name or model cell opens the product list instead of moving.
    if (!isViewing() && isProductColumn(column) && m_grid->cellText(row, column).trimmed().isEmpty()) {
        chooseProduct(row);
        return;
    }
    QPoint next = m_grid->neighbourCell(row, column, true);
    // Past the end of the last line: a new row, so typing flows on.
    if (!isViewing() && next.y() < row && row == m_grid->rowCount() - 1 && m_lines->line(row).isLine()) {
        appendRow();
        next = m_grid->neighbourCell(row + 1, 0, true);
    }
    m_grid->goToCell(next.y(), next.x());
}

void DeliveryNoteEntry::appendRow() {
    if (isViewing())
        return;
    m_lines->insertRows(m_lines->rowCount(), 1);
}

void DeliveryNoteEntry::removeLastRow() {
    // At least two lines stay (three rows with the title row).
    if (!isViewing() && m_lines->rowCount() > 2)
        m_lines->removeRows(m_lines->rowCount() - 1, 1);
}

void DeliveryNoteEntry::deleteCurrentRow() {
    const int row = m_grid->currentRow();
    if (isViewing() || row < 0)
        return;
    m_grid->commitEdit();
    // The grid keeps one row, so that it can still be typed in.
    if (m_lines->rowCount() > 1)
        m_lines->removeRows(row, 1);
    else
        m_lines->clearCells();
}

void DeliveryNoteEntry::configureColumns() {
    // The question comes before anything changes; a no leaves the grid and the columns as they
    // were.
    if (isViewing() || !askYesNo(QStringLiteral("注意，执行此操作，将会清空表格内的数据！！！")))
        return;
    m_grid->commitEdit();
    // The grid's current order and widths are taken first, so the dialog starts from what the
    // operator sees.
    m_lineColumns.takeOrderAndWidthsFromEntryGrid(entryGridColumnStates(m_grid));
    ColumnSettingsDialog dialog(m_lineColumns, ColumnSettingsDialog::Mode::Entry, this);
    // A cancelled dialog keeps the grid, though the column set already holds the grid's order and
    // widths.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The lines go with the old columns; the grid starts again with the new ones.
    setUpGrid();
    // The totals are shown again for the lines as the model now holds them.
    showTotals();
    m_grid->goToCell(0, 1);
}

// Every typed number reads, in Tab order: the freight, the lines, the discount, the received
// amount. Otherwise the operator hears why and lands on the first that does not.
bool DeliveryNoteEntry::numbersRead() {
    if (!m_freightField->check())
        return false;
    // The first refused cell gets the same message and the focus, as when it was typed.
    if (const QModelIndex refused = m_lines->firstRefused(); refused.isValid()) {
        showInfo(numberRefusalMessage());
        m_grid->setFocus();
        m_grid->goToCell(refused.row(), refused.column());
        return false;
    }
    return m_discountField->check() && m_receivedField->check();
}

void DeliveryNoteEntry::announceRefusedCell(const QModelIndex &index) {
    // After the key that wrote the cell back is done with (Enter, Tab move on).
    QTimer::singleShot(0, this, [this, cell = QPersistentModelIndex(index)] {
        if (!cell.isValid() || !isVisible() || !cell.data(NoteLineModel::RefusedRole).toBool())
            return;
        showInfo(numberRefusalMessage());
        m_grid->setFocus();
        m_grid->goToCell(cell.row(), cell.column());
    });
}

QString DeliveryNoteEntry::hintText(LookupHint *hint) const {
    if (hint == partnerHint()) {
        // The owner is the field being typed in, customer or carrier.
        const auto *edit = qobject_cast<const QLineEdit *>(hint->owner());
        return edit ? edit->text() : QString();
    }
    // The product cell being typed: its editor holds the text until it is written back.
    if (const QLineEdit *editor = m_grid->activeEditor())
        return editor->text();
    // With no editor open, the current cell's stored text.
    return m_grid->cellText(m_grid->currentRow(), m_grid->currentColumn());
}

QString DeliveryNoteEntry::typedContents() const {
    QStringList parts;
    // Editable line edits outside the grid count by name and text, so read-only amounts and the
    // cell editors on the grid's viewport are left out.
    for (const QLineEdit *edit : findChildren<QLineEdit *>())
        if (!edit->isReadOnly() && edit->parent() != m_grid->viewport())
            parts << edit->objectName() + u'=' + edit->text();
    // The date and the two switches, which are not line edits, are added as text.
    parts << m_date->date().toString(Qt::ISODate) << QString::number(m_moreInfo->isChecked())
          << QString::number(m_logistics->isChecked());
    // Every cell from column 1 on counts, empty ones included, so the row count is part of the
    // contents.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 1; c < m_grid->columnCount(); ++c)
            parts << m_grid->cellText(r, c);
    // A cell being typed counts before it is written back.
    if (const QLineEdit *editor = m_grid->activeEditor())
        parts << QStringLiteral("editor=") + editor->text();
    // A character hardly ever typed joins the parts, so two different contents do not run together
    // into the same string.
    return parts.join(u'\x1f');
}

void DeliveryNoteEntry::saveSettings() {
    m_grid->commitEdit();
    // The order and widths are taken from the grid before the layout is written, so the layout
    // file matches the screen.
    m_lineColumns.takeOrderAndWidthsFromEntryGrid(entryGridColumnStates(m_grid));
    const QString layout = m_layoutFolder + m_settingsName + QStringLiteral("db2.db");
    // A layout that cannot be written is logged, and the other settings are still written.
    logIfUnsaved(m_lineColumns.saveLayout(layout), layout);
    IniFile ini(m_iniFile);
    ini.writeBool(m_settingsName, MoreInfoKey, m_moreInfo->isChecked());
    ini.writeBool(m_settingsName, LogisticsKey, m_logistics->isChecked());
    // The title row is counted, as setUpControls expects: 7 line rows are stored as 8.
    ini.writeInteger(m_settingsName, RowCountKey, m_grid->rowCount() + 1);
    ini.writeInteger(m_settingsName, PriceRuleKey, m_priceRule->currentIndex());
    logIfUnsaved(ini.save(), m_iniFile);
}
