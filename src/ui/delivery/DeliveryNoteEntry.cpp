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

// Grid titles the window works with (captions of the line columns).
const QString ProductTitle = QStringLiteral("商品名称");
const QString ModelTitle = QStringLiteral("型号规格");
const QString PriceTitle = QStringLiteral("单价");
const QString QuantityTitle = QStringLiteral("数量");
const QString AmountTitle = QStringLiteral("金额");

// Where a grid cell keeps the refused text the operator was told about.
constexpr int AnnouncedRole = Qt::UserRole + 1;

// Stored settings of the window (section "ShdXxSname").
const QString RowCountKey = QStringLiteral("StrGrd1RowCount");
const QString PriceRuleKey = QStringLiteral("CbbZiDonDanJia");
const QString MoreInfoKey = QStringLiteral("ChkWldwChecked");
const QString LogisticsKey = QStringLiteral("ChkWuLiuXinxiChecked");

// A number as a record or a packet holds it: the money type, or its text.
Money moneyOf(const QVariant &value) {
    return value.userType() == qMetaTypeId<Money>() ? value.value<Money>()
                                                    : Money::fromString(value.toString());
}

QString formatted(const QVariant &value, int decimals) {
    return moneyOf(value).toString(decimals);
}

QToolButton *chooserButton(QWidget *parent, const char *name) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral(">>"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A field with its chooser button beside it, as one cell of a layout.
QWidget *withButton(QWidget *parent, QLineEdit *edit, QToolButton *button) {
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return box;
}

} // namespace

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
    namespace L = NoteFieldLengths;
    QWidget *client = clientArea();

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

    m_grid = new LineItemGrid(client);
    m_grid->setObjectName(QStringLiteral("StrGrd1"));
    m_grid->setProperty("handlesEnter", true);
    m_noteAmount = addEdit("EdtDanJuJinE", L::Number18);
    m_discount = addEdit("EdtYouHuiJinE", L::Number18);
    m_receivable = addEdit("EdtYinSouJinE", L::Number18);
    m_received = addEdit("EdtYiSouJinE", L::Number18);
    m_noteAmount->setReadOnly(true);
    m_receivable->setReadOnly(true);
    for (QCheckBox *box : {m_logistics, m_moreInfo})
        box->setFocusPolicy(Qt::ClickFocus);

    // Row 1: number, date, handler, the logistics switch.
    auto *first = new QGridLayout;
    first->addWidget(makeFieldLabel(client, "lblDjbh", QStringLiteral("单据编号")), 0, 0);
    first->addWidget(m_number, 0, 1);
    first->addWidget(makeFieldLabel(client, "lblYeWuRiQi", QStringLiteral("业务日期")), 0, 2);
    first->addWidget(m_date, 0, 3);
    first->addWidget(makeFieldLabel(client, "lblJinSouRen", QStringLiteral("经手人")), 0, 4);
    first->addWidget(withButton(client, m_handler, m_handlerButton), 0, 5);
    first->addWidget(m_logistics, 0, 6);
    for (int c : {1, 3, 5})
        first->setColumnStretch(c, 1);

    // The customer and its delivery details.
    m_customerGroup = new QGroupBox(client);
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
    m_detailsRow = {addressLabel, m_address, consigneeLabel, m_consignee, phoneLabel, m_consigneePhone};

    // The carrier.
    m_logisticsGroup = new QGroupBox(client);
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
    m_freight->setText(QStringLiteral("0"));

    // Invoice number and remarks.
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

    // The grid's own small commands, above its row numbers.
    auto *gridTools = new QHBoxLayout;
    gridTools->setSpacing(1);
    const QList<QPair<const char *, QString>> tools = {{"btnLieSheZhi", QStringLiteral(">")},
                                                       {"btnZengJia", QStringLiteral("+")},
                                                       {"btnShanChu", QStringLiteral("-")}};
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
    auto *deleteRow = new QAction(QStringLiteral("删除当前行"), m_grid);
    auto *addRow = new QAction(QStringLiteral("追加一行"), m_grid);
    connect(deleteRow, &QAction::triggered, this, &DeliveryNoteEntry::deleteCurrentRow);
    connect(addRow, &QAction::triggered, this, &DeliveryNoteEntry::appendRow);
    m_gridActions = {deleteRow, addRow};
    m_grid->addActions(m_gridActions);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The amounts.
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

    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addLayout(first);
    layout->addWidget(m_customerGroup);
    layout->addWidget(m_logisticsGroup);
    layout->addWidget(notes);
    layout->addLayout(gridTools);
    layout->addWidget(m_grid, 1);
    layout->addWidget(amounts);

    // The price rule, in the bottom bar beside the commands.
    m_priceRule = new QComboBox(this);
    m_priceRule->setObjectName(QStringLiteral("CbbZiDonDanJia"));
    m_priceRule->addItems({QStringLiteral("单价为0"), QStringLiteral("预设单价"),
                           QStringLiteral("最后销售价"), QStringLiteral("当前单位最后销售价")});
    bottomBar()->addWidget(new QLabel(QStringLiteral("自动填入单价"), this));
    bottomBar()->addWidget(m_priceRule);

    // Tab order: header, customer, logistics, notes, grid, amounts, then the commands.
    const QList<QWidget *> chain = {
        m_number,     m_date,           m_handler,  m_customer,       m_orderNumber,  m_address,
        m_consignee,  m_consigneePhone, m_carrier,  m_carrierContact, m_carrierPhone, m_waybill,
        m_freight,    m_invoice,        m_remarks,  m_grid,           m_noteAmount,   m_discount,
        m_receivable, m_received,       m_priceRule};
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    chainCommandsAfter(m_priceRule);

    connect(m_handlerButton, &QToolButton::clicked, this, &DeliveryNoteEntry::chooseHandler);
    connect(m_customerButton, &QToolButton::clicked, this, [this] { choosePartner(false); });
    connect(m_carrierButton, &QToolButton::clicked, this, [this] { choosePartner(true); });
    connect(m_moreInfo, &QCheckBox::toggled, this, &DeliveryNoteEntry::applyBlocks);
    connect(m_logistics, &QCheckBox::toggled, this, &DeliveryNoteEntry::applyBlocks);
    for (QLineEdit *edit : {m_customer, m_carrier})
        connect(edit, &QLineEdit::textEdited, this,
                [this, edit](const QString &text) { requestHint(partnerHint(), edit, text); });
    // Typed amounts: the receivable follows the discount as it is typed; on leaving, each shows
    // the number it stands for, or keeps a text that is no number, marked and refused. Entering
    // one selects it, so typing replaces the 0.
    connect(m_discount, &QLineEdit::textEdited, this, &DeliveryNoteEntry::recalculateTotals);
    const auto amountDecimals = [] { return systemSettings().amountDecimals; };
    for (QLineEdit *edit : {m_freight, m_discount, m_received}) {
        edit->setProperty("selectAllOnFocus", true);
        m_numberFields << new NumberField(edit, amountDecimals);
    }
    connect(m_grid, &LineItemGrid::cellTextEdited, this, [this](int, int column, const QString &text) {
        if (isProductColumn(column))
            requestHint(productHint(), m_grid, text);
    });
    connect(m_grid, &LineItemGrid::editButtonClicked, this, [this](int row, int) { chooseProduct(row); });
    connect(m_grid, &LineItemGrid::enterPressed, this, &DeliveryNoteEntry::gridEnterPressed);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { productHint()->dismiss(); });
    // Every change of a cell, typed, pasted or taken from a chooser, recalculates its line; a
    // number that does not read is refused where it was typed.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_writingCells && item->column() > 0) {
            recalculateRow(item->row());
            recalculateTotals();
            if (m_grid->isCellRefused(item->row(), item->column()))
                announceRefusedCell(item->row(), item->column());
        }
    });
}

void DeliveryNoteEntry::initialize() {
    EntryFormBase::initialize();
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
    if (rows < 2)
        rows = 8;
    m_grid->setDataRowCount(rows - 1);
    int rule = ini.readInteger(m_settingsName, PriceRuleKey, int(PriceRule::Preset));
    if (rule < 0 || rule >= m_priceRule->count())
        rule = int(PriceRule::Preset);
    m_priceRule->setCurrentIndex(rule);
    m_moreInfo->setChecked(ini.readBool(m_settingsName, MoreInfoKey, false));
    m_logistics->setChecked(ini.readBool(m_settingsName, LogisticsKey, false));
    applyBlocks();
    m_date->setDate(Clock::today());
    m_handler->setText(currentOperator().name);
    m_customer->setFocus();
    m_grid->goToCell(0, 1);
}

void DeliveryNoteEntry::setUpGrid() {
    m_grid->setColumns(m_lineColumns);
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        const int i = m_lineColumns.indexOfCaption(m_grid->horizontalHeaderItem(c)->text());
        if (i >= 0)
            m_grid->setMaxLength(c,
                                 NoteFieldLengths::lineField(m_lineColumns.columns[i].fieldName.toLower()));
        if (isProductColumn(c))
            m_grid->setEditStyle(c, LineItemGrid::EditStyle::Ellipsis);
    }
}

bool DeliveryNoteEntry::isProductColumn(int column) const {
    return column > 0 && (column == m_grid->columnOf(ProductTitle) || column == m_grid->columnOf(ModelTitle));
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

QString DeliveryNoteEntry::cell(int row, const QString &title) const {
    const int c = m_grid->columnOf(title);
    return c < 0 ? QString() : m_grid->cellText(row, c).trimmed();
}

void DeliveryNoteEntry::writeCell(int row, const QString &title, const QString &text) {
    const int c = m_grid->columnOf(title);
    if (c < 0)
        return;
    const bool writing = m_writingCells;
    m_writingCells = true;
    m_grid->setCellText(row, c, text);
    m_writingCells = writing;
}

bool DeliveryNoteEntry::recalculateRow(int row) {
    try {
        const LineAmounts a = calculateLine(cell(row, ProductTitle), cell(row, PriceTitle),
                                            cell(row, QuantityTitle), AmountDecimals::fromSettings());
        writeCell(row, PriceTitle, a.price);
        writeCell(row, QuantityTitle, a.quantity);
        writeCell(row, AmountTitle, a.amount);
        const bool writing = m_writingCells;
        m_writingCells = true;
        for (const auto &[title, refused] :
             {std::pair{PriceTitle, a.priceRefused}, std::pair{QuantityTitle, a.quantityRefused}})
            if (const int c = m_grid->columnOf(title); c >= 0)
                m_grid->setCellRefused(row, c, refused);
        m_writingCells = writing;
        return true;
    } catch (const MoneyOverflow &) {
        writeCell(row, AmountTitle, QString());
        showInfo(amountOverflowMessage());
        return false;
    }
}

bool DeliveryNoteEntry::recalculateTotals() {
    const int decimals = systemSettings().amountDecimals;
    QStringList amounts;
    const int c = m_grid->columnOf(AmountTitle);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        amounts << m_grid->cellText(r, c);
    try {
        const Money total = sumAmounts(amounts).roundedHalfAwayFromZero(decimals);
        m_noteAmount->setText(total.toString(decimals));
        // No receivable while the discount is no number.
        const std::optional<Money> discount = readTypedNumber(m_discount->text(), decimals);
        m_receivable->setText(discount ? (total - *discount).toString(decimals) : QString());
        return true;
    } catch (const MoneyOverflow &) {
        showInfo(amountOverflowMessage());
        return false;
    }
}

bool DeliveryNoteEntry::recalculateAll() {
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (!recalculateRow(r))
            return false;
    return recalculateTotals();
}

NoteHeader DeliveryNoteEntry::header() const {
    NoteHeader h;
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
    h.freight = m_freight->text();
    h.invoiceNumber = m_invoice->text().trimmed();
    h.remarks = m_remarks->text().trimmed();
    h.noteAmount = m_noteAmount->text();
    h.discount = m_discount->text();
    h.received = m_received->text();
    const int decimals = systemSettings().amountDecimals;
    h.receivedChanged = isAdding() || readTypedNumber(m_received->text(), decimals) !=
                                          readTypedNumber(m_loadedReceived, decimals);
    return h;
}

NoteLines DeliveryNoteEntry::lines() const {
    QList<int> columns;
    NoteLines grid = NoteLines::fromGridTitles(m_grid->titles(), m_lineColumns, &columns);
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << m_grid->cellText(r, c).trimmed();
        grid.appendRow(cells);
    }
    return grid;
}

bool DeliveryNoteEntry::loadDocument() {
    DataModule *dm = DataModule::instance();
    DataTable head, rows;
    if (!dm || !NoteStore(*dm).load(recordKey(), m_lineColumns, head, rows))
        return false;
    const auto text = [&head](const char *field) { return head.value(0, QLatin1String(field)).toString(); };
    const int decimals = systemSettings().amountDecimals;
    m_moreInfo->setChecked(head.value(0, QStringLiteral("wldwxx")).toInt() == 1);
    m_logistics->setChecked(head.value(0, QStringLiteral("wlxx")).toInt() == 1);
    applyBlocks();
    m_number->setText(text("djbh"));
    m_date->setDate(head.value(0, QStringLiteral("ywrq")).toDate());
    m_handler->setText(text("jsr"));
    m_customer->setText(text("wldw"));
    m_orderNumber->setText(text("ddh"));
    m_invoice->setText(text("fphm"));
    m_remarks->setText(text("bz"));
    const bool details = m_moreInfo->isChecked(), logistics = m_logistics->isChecked();
    m_address->setText(details ? text("dfdz") : QString());
    m_consignee->setText(details ? text("dflxr") : QString());
    m_consigneePhone->setText(details ? text("dfdh") : QString());
    m_carrier->setText(logistics ? text("cydw") : QString());
    m_carrierContact->setText(logistics ? text("cyr") : QString());
    m_carrierPhone->setText(logistics ? text("cydh") : QString());
    m_waybill->setText(logistics ? text("ydhm") : QString());
    m_freight->setText(formatted(head.value(0, QStringLiteral("yf")), decimals));
    m_noteAmount->setText(formatted(head.value(0, QStringLiteral("djje")), decimals));
    m_discount->setText(formatted(head.value(0, QStringLiteral("yhje")), decimals));
    m_receivable->setText(formatted(head.value(0, QStringLiteral("bdys")), decimals));
    m_received->setText(formatted(head.value(0, QStringLiteral("yjje")), decimals));
    m_loadedReceived = m_received->text();
    m_loadedVersion = head.value(0, QStringLiteral("xgcs")).toLongLong();

    if (rows.rowCount() > m_grid->rowCount())
        m_grid->setDataRowCount(rows.rowCount());
    const bool writing = m_writingCells;
    m_writingCells = true;
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        const int i = m_lineColumns.indexOfCaption(m_grid->horizontalHeaderItem(c)->text());
        const int field = i < 0 ? -1 : rows.indexOf(m_lineColumns.columns[i].fieldName);
        if (field < 0)
            continue;
        const ColumnInfo &info = m_lineColumns.columns[i];
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant v = rows.value(r, field);
            m_grid->setCellText(r, c,
                                info.type == ColumnType::Decimal && v.isValid()
                                    ? moneyOf(v).toString(std::max(0, info.decimals))
                                    : v.toString());
        }
    }
    m_writingCells = writing;
    return true;
}

bool DeliveryNoteEntry::saveDocument() {
    m_grid->commitEdit();
    partnerHint()->dismiss();
    productHint()->dismiss();
    trimAllTexts(clientArea());
    m_number->setText(QString(m_number->text()).remove(u' '));
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 1; c < m_grid->columnCount(); ++c)
            if (const QString t = m_grid->cellText(r, c); t != t.trimmed())
                writeCell(r, m_grid->horizontalHeaderItem(c)->text(), t.trimmed());
    if (!recalculateAll() || !numbersRead())
        return false;
    DataModule *dm = DataModule::instance();
    if (!dm)
        return false;
    QString key = isAdding() ? QString() : recordKey();
    if (!NoteStore(*dm).save(header(), lines(), key, senderHandle(),
                             isAdding() ? DataModule::AnyVersion : m_loadedVersion))
        return false;
    setRecordKey(key);
    m_loadedReceived = m_received->text();
    return true;
}

bool DeliveryNoteEntry::auditDocument(QString &error) {
    DataModule *dm = DataModule::instance();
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
    const bool writing = m_writingCells;
    m_writingCells = true;
    m_grid->clearCells();
    m_writingCells = writing;
    for (QLineEdit *e : {m_freight, m_noteAmount, m_discount, m_receivable, m_received}) {
        e->setText(QStringLiteral("0"));
        setRefusedMark(e, false);
    }
    m_handler->setText(currentOperator().name);
    m_loadedReceived.clear();
    m_grid->goToCell(0, 1);
    m_customer->setFocus();
}

void DeliveryNoteEntry::makeReadOnly() {
    setAllReadOnly(clientArea());
    m_grid->setEditingEnabled(false);
    for (QAction *a : m_gridActions)
        m_grid->removeAction(a);
    for (QToolButton *b : {m_handlerButton, m_customerButton, m_carrierButton})
        b->setEnabled(false);
    for (QToolButton *b : m_gridButtons)
        b->setEnabled(false);
}

QRect DeliveryNoteEntry::hintGeometry(LookupHint *hint) const {
    const int height = hint->heightFor(hint->rowCount());
    if (hint == partnerHint()) {
        QWidget *owner = hint->owner();
        if (!owner)
            return {};
        const QPoint below = owner->mapTo(this, QPoint(0, owner->height()));
        // Twice as wide as the customer field, as far as the window reaches.
        QRect r(below.x(), below.y(), std::min(2 * m_customer->width(), width() - 8), height);
        if (r.right() > width() - 4)
            r.moveRight(width() - 4);
        if (r.bottom() > this->height())
            r.moveBottom(owner->mapTo(this, QPoint(0, 0)).y());
        return r;
    }
    const int row = m_grid->currentRow();
    if (row < 0)
        return {};
    const int left = m_grid->columnWidth(0);
    const QRect cellRect = m_grid->visualRect(m_grid->model()->index(row, 1));
    const QPoint below = m_grid->viewport()->mapTo(this, QPoint(left, cellRect.bottom() + 1));
    QRect r(m_grid->mapTo(this, QPoint(left, 0)).x(), below.y(), m_grid->width() - left, height);
    if (r.bottom() > this->height())
        r.moveBottom(m_grid->viewport()->mapTo(this, QPoint(0, cellRect.top())).y());
    return r;
}

bool DeliveryNoteEntry::enterPressed(QWidget *focus, bool withControl) {
    if (isViewing())
        return false;
    if (focus == m_handler && (withControl || m_handler->text().trimmed().isEmpty())) {
        chooseHandler();
        return true;
    }
    for (QLineEdit *edit : {m_customer, m_carrier})
        if (focus == edit && (withControl || edit->text().trimmed().isEmpty())) {
            choosePartner(edit == m_carrier);
            return true;
        }
    return false;
}

void DeliveryNoteEntry::takeHint(LookupHint *hint) {
    const QVariantMap record = hint->currentRecord();
    QWidget *owner = hint->owner();
    hint->dismiss();
    if (record.isEmpty())
        return;
    if (hint == productHint()) {
        takeProduct(m_grid->currentRow(), record);
        m_grid->goToCell(m_grid->currentRow(), m_grid->columnOf(QuantityTitle));
        m_grid->setFocus();
        return;
    }
    takePartner(record, owner == m_carrier);
    if (owner)
        owner->setFocus();
    focusNextChild();
}

void DeliveryNoteEntry::takePartner(const QVariantMap &record, bool carrier) {
    const auto value = [&record](const char *field) { return record.value(QLatin1String(field)).toString(); };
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
    const bool writing = m_writingCells;
    m_writingCells = true;
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        const int i = products.indexOfCaption(m_grid->horizontalHeaderItem(c)->text());
        if (i < 0)
            continue;
        const ColumnInfo &info = products.columns[i];
        const QVariant v = record.value(info.fieldName.toLower());
        m_grid->setCellText(row, c,
                            info.type == ColumnType::Decimal
                                ? (v.isValid() ? moneyOf(v).toString(std::max(0, info.decimals)) : QString())
                                : v.toString());
    }
    m_writingCells = writing;
    fillPrice(row);
    recalculateRow(row);
    recalculateTotals();
}

void DeliveryNoteEntry::fillPrice(int row) {
    DataModule *dm = DataModule::instance();
    if (!dm)
        return;
    const int index = m_priceRule->currentIndex();
    const PriceRule rule = index < 0 ? PriceRule::Preset : PriceRule(index);
    const Money price = priceByRule(*dm, rule, cell(row, ProductTitle), cell(row, ModelTitle),
                                    m_customer->text().trimmed(), Money::fromString(cell(row, PriceTitle)));
    writeCell(row, PriceTitle, price.toString(systemSettings().priceDecimals));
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
    const int price = m_grid->columnOf(PriceTitle), quantity = m_grid->columnOf(QuantityTitle);
    m_grid->goToCell(row, price < 0 ? quantity : quantity < 0 ? price : std::min(price, quantity));
    m_grid->setFocus();
}

void DeliveryNoteEntry::gridEnterPressed() {
    const int row = m_grid->currentRow(), column = m_grid->currentColumn();
    if (row < 0)
        return;
    if (!isViewing() && isProductColumn(column) && m_grid->cellText(row, column).trimmed().isEmpty()) {
        chooseProduct(row);
        return;
    }
    QPoint next = m_grid->neighbourCell(row, column, true);
    // Past the end of the last line: a new row, so typing flows on.
    if (!isViewing() && next.y() < row && row == m_grid->rowCount() - 1 &&
        !cell(row, ProductTitle).isEmpty()) {
        appendRow();
        next = m_grid->neighbourCell(row + 1, 0, true);
    }
    m_grid->goToCell(next.y(), next.x());
}

void DeliveryNoteEntry::appendRow() {
    if (isViewing())
        return;
    m_grid->insertRow(m_grid->rowCount());
}

void DeliveryNoteEntry::removeLastRow() {
    // At least two lines stay (three rows with the title row).
    if (!isViewing() && m_grid->rowCount() > 2) {
        m_grid->removeRow(m_grid->rowCount() - 1);
        recalculateTotals();
    }
}

void DeliveryNoteEntry::deleteCurrentRow() {
    const int row = m_grid->currentRow();
    if (isViewing() || row < 0)
        return;
    m_grid->commitEdit();
    // The grid keeps one row, so that it can still be typed in.
    if (m_grid->rowCount() > 1) {
        m_grid->removeRow(row);
    } else {
        const bool writing = m_writingCells;
        m_writingCells = true;
        m_grid->clearCells();
        m_writingCells = writing;
    }
    recalculateTotals();
}

void DeliveryNoteEntry::configureColumns() {
    if (isViewing() || !askYesNo(QStringLiteral("注意，执行此操作，将会清空表格内的数据！！！")))
        return;
    m_grid->commitEdit();
    m_lineColumns.takeOrderAndWidthsFromEntryGrid(entryGridColumnStates(m_grid));
    ColumnSettingsDialog dialog(m_lineColumns, ColumnSettingsDialog::Mode::Entry, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The lines go with the old columns; the grid starts again with the new ones.
    const bool writing = m_writingCells;
    m_writingCells = true;
    m_grid->clearCells();
    setUpGrid();
    m_writingCells = writing;
    recalculateTotals();
    m_grid->goToCell(0, 1);
}

// Every typed number reads, in Tab order: the freight, the lines, the discount, the received
// amount. Otherwise the operator hears why and lands on the first that does not.
bool DeliveryNoteEntry::numbersRead() {
    if (!m_numberFields[0]->check())
        return false;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 1; c < m_grid->columnCount(); ++c)
            if (m_grid->isCellRefused(r, c)) {
                showInfo(numberRefusalMessage());
                m_grid->setFocus();
                m_grid->goToCell(r, c);
                return false;
            }
    return m_numberFields[1]->check() && m_numberFields[2]->check();
}

void DeliveryNoteEntry::announceRefusedCell(int row, int column) {
    // After the key that wrote the cell back is done with (Enter, Tab move on), and once per text.
    QTimer::singleShot(0, this, [this, row, column] {
        QTableWidgetItem *item = m_grid->item(row, column);
        if (!item || !isVisible() || !m_grid->isCellRefused(row, column) ||
            item->data(AnnouncedRole).toString() == item->text())
            return;
        const bool writing = m_writingCells;
        m_writingCells = true;
        item->setData(AnnouncedRole, item->text());
        m_writingCells = writing;
        showInfo(numberRefusalMessage());
        m_grid->setFocus();
        m_grid->goToCell(row, column);
    });
}

QString DeliveryNoteEntry::hintText(LookupHint *hint) const {
    if (hint == partnerHint()) {
        const auto *edit = qobject_cast<const QLineEdit *>(hint->owner());
        return edit ? edit->text() : QString();
    }
    // The product cell being typed: its editor holds the text until it is written back.
    if (const QLineEdit *editor = m_grid->activeEditor())
        return editor->text();
    return m_grid->cellText(m_grid->currentRow(), m_grid->currentColumn());
}

QString DeliveryNoteEntry::typedContents() const {
    QStringList parts;
    for (const QLineEdit *edit : findChildren<QLineEdit *>())
        if (!edit->isReadOnly() && edit->parent() != m_grid->viewport())
            parts << edit->objectName() + u'=' + edit->text();
    parts << m_date->date().toString(Qt::ISODate) << QString::number(m_moreInfo->isChecked())
          << QString::number(m_logistics->isChecked());
    for (int r = 0; r < m_grid->rowCount(); ++r)
        for (int c = 1; c < m_grid->columnCount(); ++c)
            parts << m_grid->cellText(r, c);
    // A cell being typed counts before it is written back.
    if (const QLineEdit *editor = m_grid->activeEditor())
        parts << QStringLiteral("editor=") + editor->text();
    return parts.join(u'\x1f');
}

void DeliveryNoteEntry::saveSettings() {
    m_grid->commitEdit();
    m_lineColumns.takeOrderAndWidthsFromEntryGrid(entryGridColumnStates(m_grid));
    const QString layout = m_layoutFolder + m_settingsName + QStringLiteral("db2.db");
    logIfUnsaved(m_lineColumns.saveLayout(layout), layout);
    IniFile ini(m_iniFile);
    ini.writeBool(m_settingsName, MoreInfoKey, m_moreInfo->isChecked());
    ini.writeBool(m_settingsName, LogisticsKey, m_logistics->isChecked());
    ini.writeInteger(m_settingsName, RowCountKey, m_grid->rowCount() + 1);
    ini.writeInteger(m_settingsName, PriceRuleKey, m_priceRule->currentIndex());
    logIfUnsaved(ini.save(), m_iniFile);
}
