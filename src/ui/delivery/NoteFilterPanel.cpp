/*
 * Builds the left filter panel of the delivery-note list and turns each use of its controls into a
 * requested NoteListFilter. m_shown holds the filter in force; every handler copies it through
 * requestBase, changes what its control stands for and emits filterRequested, and only showFilter
 * changes m_shown and puts the controls back in step with it. Signal blockers around showFilter,
 * fillTree and selectDateNode keep these updates from raising further requests. The date tree
 * keeps a year and a month on each node: the root carries 0/0, a year y/0, a month y/m and the
 * search node SearchYear/0, which is how selection and requests find their node.
 */
#include "NoteFilterPanel.h"

#include "ViewByChooser.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Roles on column 0 of each date node; 0 means no year or no month, so the root stands for all
// dates.
constexpr int YearRole = Qt::UserRole;
constexpr int MonthRole = Qt::UserRole + 1;
// No real year is negative, so this value alone marks the search node.
constexpr int SearchYear = -1; // the year the search node carries

const QString RootCaption = QStringLiteral("(所有日期)");
const QString SearchCaption = QStringLiteral("(查找结果)");

QRadioButton *radio(QWidget *parent, const QString &name, const QString &text) {
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(name);
    return r;
}

QTreeWidgetItem *dateItem(const QString &caption, int year, int month) {
    auto *item = new QTreeWidgetItem(QStringList{caption});
    item->setData(0, YearRole, year);
    item->setData(0, MonthRole, month);
    return item;
}

// For example ("chk", "Customer", "Sub") gives "chkCustomerSub".
QString controlName(const char *kind, const char *prefix, const char *suffix = "") {
    return QLatin1String(kind) + QLatin1String(prefix) + QLatin1String(suffix);
}

} // namespace

NoteFilterPanel::NoteFilterPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlLeft"));
    // The second radio is handed back through the out-parameter so the filter can read and set it;
    // the first is reached only as a child of the box.
    m_auditBox =
        makeStatusBox("chkAudit", QStringLiteral("审核状态"), "rbUnaudited", QStringLiteral("未审核"),
                      "rbAudited", QStringLiteral("已审核"), &m_auditedRadio);
    m_validityBox =
        makeStatusBox("chkValidity", QStringLiteral("单据状态"), "rbValid", QStringLiteral("未作废"),
                      "rbVoided", QStringLiteral("已作废"), &m_voidedRadio);
    m_settlementBox =
        makeStatusBox("chkSettlement", QStringLiteral("账款状态"), "rbUnsettled", QStringLiteral("未结清"),
                      "rbSettled", QStringLiteral("已结清"), &m_settledRadio);
    QGroupBox *customerBox =
        makeViewByBox("Customer", QStringLiteral("按客户查看"), QStringLiteral("名称"), m_customer);
    QGroupBox *handlerBox =
        makeViewByBox("Handler", QStringLiteral("按经手人查看"), QStringLiteral("姓名"), m_handler);

    auto *treeLabel = new QLabel(QStringLiteral("按业务日期查看"), this);
    treeLabel->setObjectName(QStringLiteral("lblDateTree"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvYeWuRiQi"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 0, 4);
    layout->setSpacing(4);
    for (QWidget *w : {static_cast<QWidget *>(m_auditBox), static_cast<QWidget *>(m_validityBox),
                       static_cast<QWidget *>(m_settlementBox), static_cast<QWidget *>(customerBox),
                       static_cast<QWidget *>(handlerBox), static_cast<QWidget *>(treeLabel)})
        layout->addWidget(w);
    layout->addWidget(m_tree, 1);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &NoteFilterPanel::treeNodeChosen);
    fillTree();
    // Puts the controls and the tree node in step with the default filter, without emitting
    // anything.
    showFilter(m_shown);
}

QGroupBox *NoteFilterPanel::makeStatusBox(const char *name, const QString &title, const char *firstName,
                                          const QString &first, const char *secondName, const QString &second,
                                          QRadioButton **secondRadio) {
    auto *box = new QGroupBox(title, this);
    box->setObjectName(QLatin1String(name));
    // A checkable group box disables its children while unticked, so the radios of an unused
    // status cannot be clicked.
    box->setCheckable(true);
    QRadioButton *firstRadio = radio(box, QLatin1String(firstName), first);
    *secondRadio = radio(box, QLatin1String(secondName), second);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->addWidget(firstRadio);
    layout->addWidget(*secondRadio);
    layout->addStretch(1);
    // The box and both radios all go to statusClicked, which rereads all three boxes, so one
    // handler serves every status control.
    connect(box, &QGroupBox::clicked, this, &NoteFilterPanel::statusClicked);
    connect(firstRadio, &QRadioButton::clicked, this, &NoteFilterPanel::statusClicked);
    connect(*secondRadio, &QRadioButton::clicked, this, &NoteFilterPanel::statusClicked);
    return box;
}

QGroupBox *NoteFilterPanel::makeViewByBox(const char *prefix, const QString &title,
                                          const QString &nameCaption, ViewByControls &c) {
    // Which set of controls this is decides customer or handler; the lambdas capture that bool
    // rather than the struct.
    const bool handler = &c == &m_handler;
    c.box = new QGroupBox(title, this);
    c.box->setObjectName(controlName("chk", prefix));
    c.box->setCheckable(true);
    c.changeButton = new QPushButton(QStringLiteral("更改"), c.box);
    c.changeButton->setObjectName(controlName("btn", prefix));
    c.changeButton->setAutoDefault(false);
    c.nameRadio = radio(c.box, controlName("rb", prefix, "Name"), nameCaption);
    c.categoryRadio = radio(c.box, controlName("rb", prefix, "Category"), QStringLiteral("分类"));
    c.subcategoriesCheck = new QCheckBox(QStringLiteral("含子分类"), c.box);
    c.subcategoriesCheck->setObjectName(controlName("chk", prefix, "Sub"));
    c.valueLabel = new QLabel(c.box);
    c.valueLabel->setObjectName(controlName("lbl", prefix));
    c.valueLabel->setTextFormat(Qt::PlainText);
    // The chosen name or category path; long paths are cut at the panel's edge, the tooltip
    // has them whole.
    c.valueLabel->setMinimumWidth(1);
    c.valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *layout = new QGridLayout(c.box);
    layout->setContentsMargins(8, 2, 4, 2);
    layout->setVerticalSpacing(2);
    layout->addWidget(c.nameRadio, 0, 0);
    layout->addWidget(c.categoryRadio, 0, 1);
    layout->addWidget(c.changeButton, 0, 2, Qt::AlignRight);
    layout->addWidget(c.subcategoriesCheck, 1, 0, 1, 3);
    layout->addWidget(c.valueLabel, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);

    connect(c.box, &QGroupBox::clicked, this, [this, handler](bool on) { viewByTicked(handler, on); });
    connect(c.changeButton, &QPushButton::clicked, this, [this, handler] { viewByChange(handler); });
    connect(c.nameRadio, &QRadioButton::clicked, this, [this, handler] { viewByWay(handler, false); });
    connect(c.categoryRadio, &QRadioButton::clicked, this, [this, handler] { viewByWay(handler, true); });
    connect(c.subcategoriesCheck, &QCheckBox::clicked, this,
            [this, handler](bool on) { viewBySubcategories(handler, on); });
    return c.box;
}

// Showing ------------------------------------------------------------------------------------------

void NoteFilterPanel::showFilter(const NoteListFilter &filter) {
    m_shown = filter;
    // Radios emit clicked only on a user click, not on setChecked, so only the box needs blocking;
    // with secondChosen false the first radio is checked, with true the second.
    const auto showStatus = [](QGroupBox *box, bool on, QRadioButton *second, bool secondChosen) {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
        for (QRadioButton *r : box->findChildren<QRadioButton *>())
            if ((r == second) == secondChosen)
                r->setChecked(true);
    };
    showStatus(m_auditBox, filter.auditFilter, m_auditedRadio, filter.showAudited);
    showStatus(m_validityBox, filter.validityFilter, m_voidedRadio, filter.showVoided);
    showStatus(m_settlementBox, filter.settlementFilter, m_settledRadio, filter.showSettled);
    for (const bool handler : {false, true}) {
        ViewByControls &c = controls(handler);
        const ViewBy &v = handler ? filter.handler : filter.customer;
        const QSignalBlocker blocker(c.box);
        c.box->setChecked(v.enabled);
        (v.byCategory ? c.categoryRadio : c.nameRadio)->setChecked(true);
        c.subcategoriesCheck->setChecked(v.includeSubcategories);
        // The label shows the category path in the category way and the name otherwise.
        const QString value = v.byCategory ? v.categoryPath : v.name;
        c.valueLabel->setText(value);
        c.valueLabel->setToolTip(value);
    }
    // While a search result is shown its node stays the chosen one.
    if (isSearchShown())
        selectDateNode(SearchYear, 0);
    else
        selectDateNode(filter.year, filter.month);
}

void NoteFilterPanel::setYears(const NoteYears &years) {
    m_years = years;
    fillTree();
}

bool NoteFilterPanel::includeDate(const QDate &date) {
    // include returning false means the date was already covered, and the tree is not rebuilt.
    if (!m_years.include(date))
        return false;
    fillTree();
    return true;
}

void NoteFilterPanel::fillTree() {
    const QSignalBlocker blocker(m_tree);
    QTreeWidgetItem *current = m_tree->currentItem();
    // The current node's year and month are remembered so the same node is chosen after the
    // rebuild; with no current node the filter shown decides.
    const int year = current ? current->data(0, YearRole).toInt() : m_shown.year;
    const int month = current ? current->data(0, MonthRole).toInt() : m_shown.month;
    QTreeWidgetItem *root = m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0) : nullptr;
    // The root is made once; later calls only replace its children, so a search node, a separate
    // top-level item, survives a rebuild.
    if (!root) {
        root = dateItem(RootCaption, 0, 0);
        m_tree->addTopLevelItem(root);
    }
    qDeleteAll(root->takeChildren());
    // Newest year first: first 2021, last 2023 gives 2023, 2022, 2021, each with months 1 to 12;
    // the y > 0 guard leaves no years when last is 0.
    for (int y = m_years.last(); y >= m_years.first() && y > 0; --y) {
        QTreeWidgetItem *yearItem = dateItem(QString::number(y) + QStringLiteral("年"), y, 0);
        for (int m = 1; m <= 12; ++m)
            yearItem->addChild(dateItem(QString::number(m) + QStringLiteral("月"), y, m));
        root->addChild(yearItem);
    }
    root->setExpanded(true);
    selectDateNode(year, month);
}

void NoteFilterPanel::selectDateNode(int year, int month) {
    const QSignalBlocker blocker(m_tree);
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    if (year == SearchYear) {
        // The search node is always added last at the top level.
        m_tree->setCurrentItem(m_tree->topLevelItem(m_tree->topLevelItemCount() - 1));
        return;
    }
    QTreeWidgetItem *found = root;
    // Year 0, or a year not in the tree, leaves the root chosen; month m is child m - 1 because
    // months are added 1 to 12 in order.
    for (int i = 0; year > 0 && i < root->childCount(); ++i) {
        QTreeWidgetItem *yearItem = root->child(i);
        if (yearItem->data(0, YearRole).toInt() != year)
            continue;
        found = month > 0 ? yearItem->child(month - 1) : yearItem;
        if (month > 0)
            yearItem->setExpanded(true);
        break;
    }
    m_tree->setCurrentItem(found);
}

void NoteFilterPanel::showSearchNode() {
    // A second call adds no second node and only selects the existing one.
    if (!isSearchShown())
        m_tree->addTopLevelItem(dateItem(SearchCaption, SearchYear, 0));
    selectDateNode(SearchYear, 0);
}

void NoteFilterPanel::removeSearchNode() {
    if (!isSearchShown())
        return;
    {
        // Blocked so that deleting the current node does not request whatever node becomes
        // current; the shown filter's node is then chosen instead.
        const QSignalBlocker blocker(m_tree);
        delete m_tree->takeTopLevelItem(m_tree->topLevelItemCount() - 1);
    }
    selectDateNode(m_shown.year, m_shown.month);
}

bool NoteFilterPanel::isSearchShown() const {
    // With an empty tree the index is -1 and topLevelItem returns null, hence the null check.
    const QTreeWidgetItem *last = m_tree->topLevelItem(m_tree->topLevelItemCount() - 1);
    return last && last->data(0, YearRole).toInt() == SearchYear;
}

// Requests -----------------------------------------------------------------------------------------

NoteListFilter NoteFilterPanel::requestBase() const {
    NoteListFilter next = m_shown;
    // Year and month 0 is "(所有日期)", so any request made while a search result is shown leaves the
    // search.
    if (isSearchShown())
        next.year = next.month = 0;
    return next;
}

void NoteFilterPanel::statusClicked() {
    // All six states are read from the controls, not just the clicked one.
    NoteListFilter next = requestBase();
    next.auditFilter = m_auditBox->isChecked();
    next.showAudited = m_auditedRadio->isChecked();
    next.validityFilter = m_validityBox->isChecked();
    next.showVoided = m_voidedRadio->isChecked();
    next.settlementFilter = m_settlementBox->isChecked();
    next.showSettled = m_settledRadio->isChecked();
    emit filterRequested(next);
}

bool NoteFilterPanel::choose(bool handler, ViewBy &choice) {
    // The chooser opens on the choice already in the request; on acceptance the whole ViewBy is
    // replaced by what it returns.
    ViewByChooser chooser(handler ? ViewByChooser::handlers() : ViewByChooser::customers(), this);
    chooser.setChoice(choice);
    if (chooser.showModalForm() != QDialog::Accepted)
        return false;
    choice = chooser.choice();
    return true;
}

void NoteFilterPanel::viewByTicked(bool handler, bool on) {
    NoteListFilter next = requestBase();
    ViewBy &v = viewBy(next, handler);
    // Ticking asks what to view by first; a cancelled chooser leaves the box unticked.
    if (on && !choose(handler, v)) {
        // The box already shows the operator's tick, so the filter in force is shown again to take
        // it back.
        showFilter(m_shown);
        return;
    }
    // Unticking needs no chooser: the earlier choice stays in the filter, only disabled.
    v.enabled = on;
    emit filterRequested(next);
}

void NoteFilterPanel::viewByChange(bool handler) {
    NoteListFilter next = requestBase();
    // "更改" always asks; a cancel requests nothing, and the button holds no state to put back.
    if (choose(handler, viewBy(next, handler)))
        emit filterRequested(next);
}

void NoteFilterPanel::viewByWay(bool handler, bool byCategory) {
    NoteListFilter next = requestBase();
    ViewBy &v = viewBy(next, handler);
    // When the way already has its choice the request goes out at once with only the way switched.
    v.byCategory = byCategory;
    // A way with nothing chosen for it yet asks first; cancelling puts the radio back.
    if (!v.isComplete() && !choose(handler, v)) {
        showFilter(m_shown);
        return;
    }
    emit filterRequested(next);
}

void NoteFilterPanel::viewBySubcategories(bool handler, bool on) {
    NoteListFilter next = requestBase();
    // Ticking subcategories never asks the chooser.
    viewBy(next, handler).includeSubcategories = on;
    emit filterRequested(next);
}

void NoteFilterPanel::treeNodeChosen(QTreeWidgetItem *item) {
    // A null item comes when the tree loses its current node.
    if (!item)
        return;
    const int year = item->data(0, YearRole).toInt();
    // Choosing the search node requests nothing; it only marks that a search result is shown.
    if (year == SearchYear)
        return;
    // Starts from m_shown and not requestBase: the node chosen supplies year and month itself.
    NoteListFilter next = m_shown;
    next.year = year;
    next.month = item->data(0, MonthRole).toInt();
    emit filterRequested(next);
}
