/*
 * Edits one numbering rule for document numbers: a prefix, the widths of the year, month, day and
 * running number, and a live sample. initialize reads the rule key and the heading from the
 * dynamic properties RuleKey and HeadingText, so these must be set before it runs. formShown then
 * loads the stored rule through NumberingRuleStore and shows it. Every edit rebuilds the rule from
 * the widgets with rule() and formats a sample for today with running number 1. save writes that
 * same rule() and keeps the dialog open on failure, with a message of its own when the prefix is
 * taken.
 */
#include "NumberingRuleDialog.h"

#include "Clock.h"
#include "DataModule.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "NumberingRuleStore.h"
#include "SettingsParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Longest prefix the prefix box accepts.
constexpr int PrefixLength = 6; // bhgz.qz

// A non-editable list of allowed widths; its entries are digit strings, which widthOf reads back.
QComboBox *makeWidthBox(QWidget *parent, const char *name, const QStringList &widths) {
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(widths);
    return box;
}

// Selects the entry of `width`. A width the list does not offer (a running number of 0 digits,
// which numbering allows) is added to it, so that saving keeps the rule as it was.
void selectWidth(QComboBox *box, int width) {
    const QString text = QString::number(width);
    int index = box->findText(text);
    if (index < 0) {
        // Example: a stored running width of 0 adds "0" before "1" to "6" and selects it, so
        // rule() reads back 0.
        box->insertItem(0, text);
        index = 0;
    }
    box->setCurrentIndex(index);
}

int widthOf(const QComboBox *box) {
    // The boxes hold only digit strings, so toInt gives the width shown.
    return box->currentText().toInt();
}

} // namespace

NumberingRuleDialog::NumberingRuleDialog(DataModule &dm, QWidget *parent) : FormBase(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmBianHaoBuiZe"));
    setWindowTitle(QStringLiteral("编号规则设置"));

    QWidget *banner = makeCaptionBanner(this, "pnl1", "lbl1", QString(), 20);
    // The heading label is found by the object name given to makeCaptionBanner.
    m_heading = banner->findChild<QLabel *>(QStringLiteral("lbl1"));

    m_prefixEdit = new QLineEdit(this);
    m_prefixEdit->setObjectName(QStringLiteral("edtPrefix"));
    m_prefixEdit->setMaxLength(PrefixLength);
    m_yearBox = makeWidthBox(this, "cbbYear", {QStringLiteral("2"), QStringLiteral("4")});
    m_monthBox = makeWidthBox(this, "cbbMonth", {QStringLiteral("0"), QStringLiteral("2")});
    m_dayBox = makeWidthBox(this, "cbbDay", {QStringLiteral("0"), QStringLiteral("2")});
    m_runningBox = makeWidthBox(this, "cbbRunning",
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    m_sampleEdit = new QLineEdit(this);
    m_sampleEdit->setObjectName(QStringLiteral("edtSample"));
    m_sampleEdit->setReadOnly(true);
    // The sample is read-only and takes focus only by click, so Tab passes it by; the tab order
    // set below ends at save and then cancel.
    m_sampleEdit->setFocusPolicy(Qt::ClickFocus);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grp1"));
    auto *fields = new QGridLayout(group);
    fields->addWidget(makeFieldLabel(group, "lblPrefix", QStringLiteral("编号前缀")), 0, 0);
    fields->addWidget(m_prefixEdit, 0, 1, 1, 3);
    fields->addWidget(makeFieldLabel(group, "lblYear", QStringLiteral("年位数")), 1, 0);
    fields->addWidget(m_yearBox, 1, 1);
    fields->addWidget(makeFieldLabel(group, "lblMonth", QStringLiteral("月位数")), 1, 2);
    fields->addWidget(m_monthBox, 1, 3);
    fields->addWidget(makeFieldLabel(group, "lblDay", QStringLiteral("日位数")), 2, 0);
    fields->addWidget(m_dayBox, 2, 1);
    fields->addWidget(makeFieldLabel(group, "lblRunning", QStringLiteral("顺序号位数")), 2, 2);
    fields->addWidget(m_runningBox, 2, 3);
    fields->addWidget(makeFieldLabel(group, "lblSample", QStringLiteral("示例")), 3, 0);
    fields->addWidget(m_sampleEdit, 3, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    const SaveCancelButtons buttons = makeSaveCancelButtons(this, this);
    auto *buttonRow = new QHBoxLayout;
    addAtRightEnd(buttonRow, buttons);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    body->addWidget(group);
    body->addLayout(buttonRow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(banner);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_prefixEdit, m_yearBox);
    setTabOrder(m_yearBox, m_monthBox);
    setTabOrder(m_monthBox, m_dayBox);
    setTabOrder(m_dayBox, m_runningBox);
    setTabOrder(m_runningBox, buttons.save);
    setTabOrder(buttons.save, buttons.cancel);

    // Any change to the prefix or a width rebuilds the sample.
    connect(m_prefixEdit, &QLineEdit::textChanged, this, &NumberingRuleDialog::showSample);
    for (QComboBox *box : {m_yearBox, m_monthBox, m_dayBox, m_runningBox})
        connect(box, &QComboBox::currentIndexChanged, this, &NumberingRuleDialog::showSample);
    connect(buttons.save, &QPushButton::clicked, this, &NumberingRuleDialog::save);
}

void NumberingRuleDialog::initialize() {
    FormBase::initialize();
    m_settingsName = QStringLiteral("BhgzSname");
    m_ruleKey = property("RuleKey").toString();
    m_heading->setText(property("HeadingText").toString());
    // An empty HeadingText hides the heading.
    m_heading->setVisible(!m_heading->text().isEmpty());
}

void NumberingRuleDialog::formShown() {
    FormBase::formShown();
    // A rule that cannot be loaded closes the dialog; the reject is queued so it runs from the
    // event loop after showing has finished, not in the middle of it.
    if (!load())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    m_prefixEdit->setFocus();
}

bool NumberingRuleDialog::load() {
    NumberingRule stored;
    if (!NumberingRuleStore(m_dm, handle()).load(m_ruleKey, stored))
        return false;
    showRule(stored);
    return true;
}

void NumberingRuleDialog::showRule(const NumberingRule &rule) {
    m_prefixEdit->setText(rule.prefix);
    selectWidth(m_yearBox, rule.yearDigits);
    selectWidth(m_monthBox, rule.monthDigits);
    selectWidth(m_dayBox, rule.dayDigits);
    selectWidth(m_runningBox, rule.runningDigits);
    // Called here because setText and selectWidth emit their change signals only when a value
    // actually differs.
    showSample();
}

NumberingRule NumberingRuleDialog::rule() const {
    NumberingRule rule;
    rule.key = m_ruleKey;
    rule.prefix = m_prefixEdit->text();
    rule.yearDigits = widthOf(m_yearBox);
    rule.monthDigits = widthOf(m_monthBox);
    rule.dayDigits = widthOf(m_dayBox);
    rule.runningDigits = widthOf(m_runningBox);
    return rule;
}

void NumberingRuleDialog::showSample() {
    // Uses today's date from Clock and running number 1, with the rule exactly as it is currently
    // typed.
    m_sampleEdit->setText(formatDocumentNumber(rule(), Clock::today(), 1));
}

void NumberingRuleDialog::save() {
    QString error;
    if (NumberingRuleStore(m_dm, handle()).save(rule(), error)) {
        showInfo(QStringLiteral("单据编号规则修改成功！"));
        accept();
        return;
    }
    // A prefix used by another document gets its own message without a log entry; every other
    // error is logged with its error number, and the dialog stays open in both cases.
    if (NumberingRuleStore::isPrefixTaken(error))
        showInfo(QStringLiteral("已经有其他单据使用了该前缀！单据前缀不可相同！"));
    else
        showError(QStringLiteral("修改单据编号规则失败！") + error, error, appPaths().logFile,
                  ErrorNumbers::NumberingRuleSaveFailed);
}
