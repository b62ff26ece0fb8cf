/*
 * Builds the batch-settlement dialog, keeps its fields in step with the operator's choices and
 * checks them before accepting. The constructor creates and lays out the controls and wires their
 * signals. initialize sets the period to 上月 without the period signal and then applies it once,
 * and formShown puts the focus on the field of the chosen mode. confirm trims every text, checks
 * the chosen mode's fields and asks for a final yes before it accepts; settlement() then reads the
 * widgets as they stand into a BatchSettlement for the caller to run.
 */
#include "BatchSettlementDialog.h"

#include "Clock.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "FormOpening.h"
#include "FormTexts.h"
#include "QuickPeriod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A date field that opens a calendar and shows dates as, for example, 2011-03-01.
QDateEdit *dateEdit(QWidget *parent, const char *name) {
    auto *e = new QDateEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return e;
}

} // namespace

BatchSettlementDialog::BatchSettlementDialog(QWidget *parent) : FormBase(parent) {
    setObjectName(QStringLiteral("frmPiLiangJieZang"));
    setWindowTitle(QStringLiteral("批量结账"));

    // Both radio buttons have the dialog as parent, so Qt's auto-exclusivity makes them one group;
    // the conditions mode starts chosen.
    m_numbersRadio = new QRadioButton(
        QStringLiteral("按单据编号结账（输入要结账的单据编号，多个编号请以单个空格分隔）"), this);
    m_numbersRadio->setObjectName(QStringLiteral("rb1"));
    m_numbersEdit = new QLineEdit(this);
    m_numbersEdit->setObjectName(QStringLiteral("EdtDanJuBianHao"));
    m_conditionsRadio = new QRadioButton(QStringLiteral("按客户名和时间段结账"), this);
    m_conditionsRadio->setObjectName(QStringLiteral("rb2"));
    m_conditionsRadio->setChecked(true);
    // Both name filters start ticked, so their fields and pick buttons start enabled.
    m_customerCheck = new QCheckBox(QStringLiteral("客户名称"), this);
    m_customerCheck->setObjectName(QStringLiteral("chkKeHu"));
    m_customerCheck->setChecked(true);
    m_customerEdit = new QLineEdit(this);
    m_customerEdit->setObjectName(QStringLiteral("EdtKeHuMin"));
    m_customerButton = makePickButton(this, "btnKeHu");
    m_handlerCheck = new QCheckBox(QStringLiteral("经手人"), this);
    m_handlerCheck->setObjectName(QStringLiteral("chkJinSouRen"));
    m_handlerCheck->setChecked(true);
    m_handlerEdit = new QLineEdit(this);
    m_handlerEdit->setObjectName(QStringLiteral("EdtJinSouRen"));
    m_handlerButton = makePickButton(this, "btnJinSouRen");
    m_periodBox = new QComboBox(this);
    m_periodBox->setObjectName(QStringLiteral("cbbRq"));
    // The combo box lists QuickPeriod's names; applyPeriod maps the current one to dates.
    m_periodBox->addItems(QuickPeriod::names());
    m_fromEdit = dateEdit(this, "dtpQ");
    m_toEdit = dateEdit(this, "dtpZ");
    auto *note = new QLabel(QStringLiteral("批量结账将会使所有符合条件的单据的已收金额和应收金额相等。\n"
                                           "此操作仅对未作废的记录有效。"),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    auto *okButton = new QPushButton(QStringLiteral("按条件结账"), this);
    okButton->setObjectName(QStringLiteral("btnOk"));
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    cancelButton->setAutoDefault(false);

    // Column 0 of each grid stays empty at 20 pixels, indenting the fields under their radio
    // button.
    auto *numbers = new QGridLayout;
    numbers->setContentsMargins(16, 12, 16, 4);
    numbers->setColumnMinimumWidth(0, 20);
    numbers->addWidget(m_numbersRadio, 0, 0, 1, 2);
    numbers->addWidget(m_numbersEdit, 1, 1);

    auto *dates = new QHBoxLayout;
    dates->addWidget(m_fromEdit, 1);
    dates->addSpacing(8);
    dates->addWidget(makeFieldLabel(this, "lblTo", QStringLiteral("止日")));
    dates->addWidget(m_toEdit, 1);
    auto *conditions = new QGridLayout;
    conditions->setContentsMargins(16, 8, 16, 4);
    conditions->setColumnMinimumWidth(0, 20);
    conditions->addWidget(m_conditionsRadio, 0, 0, 1, 4);
    conditions->addWidget(m_customerCheck, 1, 1);
    conditions->addWidget(m_customerEdit, 1, 2);
    conditions->addWidget(m_customerButton, 1, 3);
    conditions->addWidget(m_handlerCheck, 2, 1);
    conditions->addWidget(m_handlerEdit, 2, 2);
    conditions->addWidget(m_handlerButton, 2, 3);
    conditions->addWidget(makeFieldLabel(this, "lblPeriod", QStringLiteral("业务日期范围")), 3, 1);
    conditions->addWidget(m_periodBox, 3, 2);
    conditions->addWidget(makeFieldLabel(this, "lblFrom", QStringLiteral("起日")), 4, 1);
    conditions->addLayout(dates, 4, 2);
    conditions->setColumnStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 12);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeCaptionBanner(this, "pnlTitle", "lblTitle", QStringLiteral("单据批量结账"), 16));
    layout->addLayout(numbers);
    layout->addLayout(conditions);
    auto *noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(16, 8, 16, 0);
    noteRow->addWidget(note);
    layout->addLayout(noteRow);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The chain runs through the controls in the order they are laid out, top to bottom.
    setTabOrder(m_numbersRadio, m_numbersEdit);
    setTabOrder(m_numbersEdit, m_conditionsRadio);
    setTabOrder(m_conditionsRadio, m_customerCheck);
    setTabOrder(m_customerCheck, m_customerEdit);
    setTabOrder(m_customerEdit, m_customerButton);
    setTabOrder(m_customerButton, m_handlerCheck);
    setTabOrder(m_handlerCheck, m_handlerEdit);
    setTabOrder(m_handlerEdit, m_handlerButton);
    setTabOrder(m_handlerButton, m_periodBox);
    setTabOrder(m_periodBox, m_fromEdit);
    setTabOrder(m_fromEdit, m_toEdit);
    setTabOrder(m_toEdit, okButton);
    setTabOrder(okButton, cancelButton);

    // clicked, not toggled: only the operator's click moves the focus or clears a field, not a
    // state set in code.
    connect(m_numbersRadio, &QRadioButton::clicked, this, &BatchSettlementDialog::modeChosen);
    connect(m_conditionsRadio, &QRadioButton::clicked, this, &BatchSettlementDialog::modeChosen);
    connect(m_customerCheck, &QCheckBox::clicked, this,
            [this] { nameTicked(m_customerCheck, m_customerEdit, m_customerButton); });
    connect(m_handlerCheck, &QCheckBox::clicked, this,
            [this] { nameTicked(m_handlerCheck, m_handlerEdit, m_handlerButton); });
    // Each pick button opens its list window and copies one field of the chosen record: dwmc of a
    // partner, ygxm of an employee.
    connect(m_customerButton, &QPushButton::clicked, this,
            [this] { pick(QStringLiteral("PartnerList"), QStringLiteral("dwmc"), m_customerEdit); });
    connect(m_handlerButton, &QPushButton::clicked, this,
            [this] { pick(QStringLiteral("EmployeeList"), QStringLiteral("ygxm"), m_handlerEdit); });
    // Every change of the period's index recomputes both dates; they stay editable afterwards.
    connect(m_periodBox, &QComboBox::currentIndexChanged, this, &BatchSettlementDialog::applyPeriod);
    connect(okButton, &QPushButton::clicked, this, &BatchSettlementDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void BatchSettlementDialog::initialize() {
    // The blocker keeps setCurrentText from reaching applyPeriod through the signal; the explicit
    // call below then applies the period exactly once, also when 上月 was already current and no
    // signal would have come.
    const QSignalBlocker blocker(m_periodBox);
    m_periodBox->setCurrentText(QStringLiteral("上月"));
    applyPeriod();
}

void BatchSettlementDialog::formShown() {
    FormBase::formShown();
    // The focus is set only after the base class has handled the showing.
    modeChosen();
}

// Only the first field of each mode gets the focus: the numbers, or the customer name.
void BatchSettlementDialog::modeChosen() {
    (m_numbersRadio->isChecked() ? m_numbersEdit : m_customerEdit)->setFocus();
}

void BatchSettlementDialog::applyPeriod() {
    // A name QuickPeriod does not know gives no range, and the dates keep their values.
    if (const auto period = QuickPeriod::range(m_periodBox->currentText(), Clock::today())) {
        m_fromEdit->setDate(period->first);
        m_toEdit->setDate(period->last);
    }
}

void BatchSettlementDialog::nameTicked(QCheckBox *check, QLineEdit *edit, QPushButton *button) {
    // Unticking empties the field and disables it together with its pick button; ticking again
    // enables both and trims the text.
    const bool on = check->isChecked();
    edit->setEnabled(on);
    button->setEnabled(on);
    edit->setText(on ? edit->text().trimmed() : QString());
}

void BatchSettlementDialog::pick(const QString &listClass, const QString &field, QLineEdit *edit) {
    // Cancelling the list leaves the field as it is; a choice replaces its text and puts the focus
    // there.
    if (const std::optional<QVariantMap> record = chooseRecord(listClass, this)) {
        edit->setText(record->value(field).toString());
        edit->setFocus();
    }
}

BatchSettlement BatchSettlementDialog::settlement() const {
    // All fields are read whatever the mode; the mode field tells which of them apply.
    BatchSettlement s;
    s.mode =
        m_numbersRadio->isChecked() ? BatchSettlement::Mode::ByNumbers : BatchSettlement::Mode::ByConditions;
    s.numbers = m_numbersEdit->text();
    s.byCustomer = m_customerCheck->isChecked();
    s.customer = m_customerEdit->text();
    s.byHandler = m_handlerCheck->isChecked();
    s.handler = m_handlerEdit->text();
    s.from = m_fromEdit->date();
    s.to = m_toEdit->date();
    return s;
}

void BatchSettlementDialog::confirm() {
    // Trimming first makes a name of only spaces count as empty and splits the numbers without
    // edge spaces.
    trimAllTexts(this);
    if (m_numbersRadio->isChecked()) {
        // An empty field, or one that splits into no number, is refused.
        if (BatchSettlement::splitNumbers(m_numbersEdit->text()).isEmpty()) {
            showInfo(QStringLiteral("单据编号不能为空！"));
            m_numbersEdit->setFocus();
            return;
        }
    } else if (m_conditionsRadio->isChecked()) {
        // A ticked name must not be empty; an unticked one is not looked at.
        if (m_customerCheck->isChecked() && m_customerEdit->text().isEmpty()) {
            showInfo(QStringLiteral("选择了客户，则客户名称不能为空！"));
            m_customerEdit->setFocus();
            return;
        }
        if (m_handlerCheck->isChecked() && m_handlerEdit->text().isEmpty()) {
            showInfo(QStringLiteral("选择了经手人，则经手人不能为空！"));
            m_handlerEdit->setFocus();
            return;
        }
        // Equal dates pass.
        if (m_fromEdit->date() > m_toEdit->date()) {
            showInfo(QStringLiteral("止日应该大于等于起日！"));
            m_toEdit->setFocus();
            return;
        }
    } else {
        // With neither mode chosen nothing is settled.
        showInfo(QStringLiteral("请选择一个批量结账方式！"));
        return;
    }
    // The last chance to stop: a no leaves the dialog open with its input, and only a yes accepts
    // it.
    if (!askYesNo(QStringLiteral(
            "执行此操作后，所有符合条件的单据，已收金额将会被修改为应收金额同等大小，单据状态改为已结"
            "清，此操作不可撤消！！")))
        return;
    accept();
}
