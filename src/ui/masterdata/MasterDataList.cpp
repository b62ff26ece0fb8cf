#include "MasterDataList.h"

#include "CategoryTreeWidget.h"
#include "ColumnSettingsDialog.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "DataTableModel.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ListGrid.h"
#include "MasterDataStore.h"
#include "Operator.h"
#include "PagingBar.h"
#include "Permissions.h"
#include "SearchCondition.h"
#include "SearchPanel.h"
#include "SortSettingsDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString PageSizeKey = QStringLiteral("fRecordInAPage");
const QString LeftWidthKey = QStringLiteral("PnlLeftWidth");
const QString SubcategoriesKey = QStringLiteral("ChkZiFenLei");
const QString SearchColumnKey = QStringLiteral("Cbb1Text");
constexpr int MinLeftWidth = 180;
constexpr int MaxLeftWidth = 500;

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QAction *menuAction(QMenu *menu, const char *name, const QString &text) {
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

bool sameName(const QVariant &a, const QString &b) {
    return a.toString().compare(b, Qt::CaseInsensitive) == 0;
}

// The first row of a command's first packet; false when there is none (a follow-up query that
// found nothing, or a packet that does not load).
bool firstPacketRow(const Command &command, DataTable &table) {
    return DataPacket::load(command.packets.value(command.packets.lowBound()), table) && table.rowCount() > 0;
}

} // namespace

MasterDataList::MasterDataList(const MasterDataKind &kind, QWidget *parent)
    : FormBase(parent), m_kind(kind), m_list(kind.tables.recordTable, QStringLiteral("id")) {
    m_list.setIndexedTextSorts(kind.indexedTextSorts);
    setObjectName(kind.listObjectName);
    setWindowTitle(kind.listCaption);
    setSizeGripEnabled(true);
    buildWindow();
}

MasterDataList::~MasterDataList() = default;

// The window -----------------------------------------------------------------------------------

void MasterDataList::buildWindow() {
    // Toolbar: category and record commands, the search box, and "选择" for choosers.
    auto *categoryButton = toolButton(this, "btnCategory", QStringLiteral("分类操作"));
    auto *viewButton = toolButton(this, "btnView", QStringLiteral("查看"));
    auto *addButton = toolButton(this, "btnAdd", QStringLiteral("添加"));
    auto *refreshButton = toolButton(this, "btnRefresh", QStringLiteral("刷新"));
    auto *editButton = toolButton(this, "btnEdit", QStringLiteral("修改"));
    auto *deleteButton = toolButton(this, "btnDelete", QStringLiteral("删除"));
    auto *settingsButton = toolButton(this, "btnSettings", QStringLiteral("设置"));
    auto *excelButton = toolButton(this, "btnExcel", QStringLiteral("保存Excel"));
    m_searchPanel = new SearchPanel(this);
    m_selectButton = new QPushButton(QStringLiteral("选择"), this);
    m_selectButton->setObjectName(QStringLiteral("btnSelect"));
    m_selectButton->setAutoDefault(false);
    m_selectButton->hide();

    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(6, 4, 6, 4);
    toolbar->setSpacing(2);
    for (QToolButton *b : {categoryButton, viewButton, addButton, refreshButton, editButton, deleteButton,
                           settingsButton, excelButton})
        toolbar->addWidget(b);
    toolbar->addSpacing(16);
    toolbar->addWidget(m_searchPanel);
    toolbar->addStretch(1);
    toolbar->addWidget(m_selectButton);

    // Left: the category tree.
    m_leftPanel = new QWidget(this);
    m_leftPanel->setObjectName(QStringLiteral("pnlLeft"));
    m_leftPanel->setMinimumWidth(MinLeftWidth);
    m_leftPanel->setMaximumWidth(MaxLeftWidth);
    m_subcategoriesCheck = new QCheckBox(QStringLiteral("包含子分类"), m_leftPanel);
    m_subcategoriesCheck->setObjectName(QStringLiteral("ChkZiFenLei"));
    m_subcategoriesCheck->setChecked(true);
    m_tree = new CategoryTreeWidget(m_leftPanel);
    m_tree->setObjectName(QStringLiteral("tvCategory"));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *leftLayout = new QVBoxLayout(m_leftPanel);
    leftLayout->setContentsMargins(4, 0, 0, 4);
    leftLayout->addWidget(m_subcategoriesCheck);
    leftLayout->addWidget(m_tree, 1);

    // Right: the toggle strip, the paging bar and the grid.
    auto *rightPanel = new QWidget(this);
    rightPanel->setObjectName(QStringLiteral("pnlRight"));
    m_toggleButton = new QToolButton(rightPanel);
    m_toggleButton->setObjectName(QStringLiteral("btnToggleLeft"));
    m_toggleButton->setText(QStringLiteral("<"));
    m_toggleButton->setFixedWidth(14);
    m_toggleButton->setFocusPolicy(Qt::NoFocus);
    m_pagingBar = new PagingBar(rightPanel);
    m_grid = new ListGrid(rightPanel);
    m_grid->setObjectName(QStringLiteral("DbGrd1"));
    m_grid->setTable(&m_list.page());
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *gridLayout = new QVBoxLayout;
    gridLayout->setSpacing(2);
    gridLayout->addWidget(m_pagingBar);
    gridLayout->addWidget(m_grid, 1);
    auto *rightLayout = new QHBoxLayout(rightPanel);
    rightLayout->setContentsMargins(0, 0, 4, 4);
    rightLayout->setSpacing(2);
    rightLayout->addWidget(m_toggleButton, 0, Qt::AlignVCenter);
    rightLayout->addLayout(gridLayout, 1);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_leftPanel);
    m_splitter->addWidget(rightPanel);
    m_splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(toolbar);
    layout->addWidget(m_splitter, 1);
    setMinimumSize(980, 550);
    resize(980, 550);

    m_categoryMenu = makeCategoryMenu();
    QMenu *gridMenu = makeGridMenu();
    connect(categoryButton, &QToolButton::clicked, this, [this, categoryButton] {
        m_categoryMenu->exec(categoryButton->mapToGlobal(QPoint(0, categoryButton->height())));
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_categoryMenu->exec(m_tree->viewport()->mapToGlobal(at)); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, gridMenu](const QPoint &at) { gridMenu->exec(m_grid->viewport()->mapToGlobal(at)); });
    connect(viewButton, &QToolButton::clicked, this, &MasterDataList::viewRecord);
    connect(addButton, &QToolButton::clicked, this, &MasterDataList::addRecord);
    connect(refreshButton, &QToolButton::clicked, this, [this] { reload(PagedList::Count::Recount); });
    connect(editButton, &QToolButton::clicked, this, &MasterDataList::editRecord);
    connect(deleteButton, &QToolButton::clicked, this, &MasterDataList::deleteRecord);
    connect(settingsButton, &QToolButton::clicked, this, &MasterDataList::columnSettings);
    connect(excelButton, &QToolButton::clicked, this, &MasterDataList::exportRecords);
    connect(m_selectButton, &QPushButton::clicked, this, &MasterDataList::choose);
    connect(m_searchPanel, &SearchPanel::searchRequested, this, &MasterDataList::search);
    connect(m_searchPanel, &SearchPanel::closeRequested, this, &MasterDataList::closeSearch);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &MasterDataList::treeSelectionChanged);
    connect(m_subcategoriesCheck, &QCheckBox::toggled, this, &MasterDataList::subcategoriesToggled);
    connect(m_toggleButton, &QToolButton::clicked, this, &MasterDataList::toggleTreePanel);
    connect(m_pagingBar, &PagingBar::pageRequested, this,
            [this](qint64 page) { load(m_list.condition(), page, PagedList::Count::Keep); });
    connect(m_pagingBar, &PagingBar::pageSizeRequested, this, &MasterDataList::changePageSize);
    connect(m_pagingBar, &PagingBar::sortSettingsRequested, this, &MasterDataList::sortSettings);
    connect(m_grid, &ListGrid::titleClicked, this, &MasterDataList::titleClicked);
    connect(m_grid, &ListGrid::rowActivated, this, [this] { isSelectionMode() ? choose() : viewRecord(); });

    setTabOrder(m_searchPanel, m_tree);
    setTabOrder(m_tree, m_grid);
}

QMenu *MasterDataList::makeCategoryMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmCategory"));
    QAction *addSibling = menuAction(menu, "actAddSibling", QStringLiteral("新建同级分类"));
    QAction *addChild = menuAction(menu, "actAddChild", QStringLiteral("新建下级分类"));
    menu->addSeparator();
    QAction *rename = menuAction(menu, "actRenameCategory", QStringLiteral("修改分类名称"));
    QAction *remove = menuAction(menu, "actDeleteCategory", QStringLiteral("删除选中分类"));
    connect(menu, &QMenu::aboutToShow, this, [this, addSibling, addChild, rename, remove] {
        const Operator &user = currentOperator();
        addSibling->setEnabled(user.hasPermission(m_kind.categoryAddPermission));
        addChild->setEnabled(user.hasPermission(m_kind.categoryAddPermission));
        rename->setEnabled(user.hasPermission(m_kind.categoryChangePermission));
        remove->setEnabled(user.hasPermission(m_kind.deletePermission));
    });
    connect(addSibling, &QAction::triggered, this, [this] { addCategory(false); });
    connect(addChild, &QAction::triggered, this, [this] { addCategory(true); });
    connect(rename, &QAction::triggered, this, &MasterDataList::renameCategory);
    connect(remove, &QAction::triggered, this, &MasterDataList::deleteCategory);
    return menu;
}

QMenu *MasterDataList::makeGridMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmGrid"));
    connect(menuAction(menu, "actAdd", QStringLiteral("空白添加")), &QAction::triggered, this,
            &MasterDataList::addRecord);
    connect(menuAction(menu, "actCopyAdd", QStringLiteral("复制添加")), &QAction::triggered, this,
            &MasterDataList::copyRecord);
    menu->addSeparator();
    connect(menuAction(menu, "actView", QStringLiteral("查看记录")), &QAction::triggered, this,
            &MasterDataList::viewRecord);
    connect(menuAction(menu, "actEdit", QStringLiteral("修改记录")), &QAction::triggered, this,
            &MasterDataList::editRecord);
    menu->addSeparator();
    connect(menuAction(menu, "actDelete", QStringLiteral("删除记录")), &QAction::triggered, this,
            &MasterDataList::deleteRecord);
    return menu;
}

QString MasterDataList::layoutFile() const {
    return m_layoutFolder + m_settingsName + QStringLiteral("_db1.db");
}

void MasterDataList::initialize() {
    m_settingsName = isSelectionMode() ? m_kind.selectionSettingsName : m_kind.managementSettingsName;
    m_iniFile = currentAccountSet().iniFile;
    m_layoutFolder = currentAccountSet().path;
    m_selectButton->setVisible(isSelectionMode());

    ColumnSet &cols = m_list.columns();
    m_kind.tables.columns(cols);
    cols.loadLayout(layoutFile());
    m_grid->setColumnSet(cols);
    m_grid->showSortArrows(cols);
    m_pagingBar->setSortCaption(cols.sortButtonCaption());

    const IniFile ini(m_iniFile);
    m_list.paging().setPageSize(ini.readInteger(m_settingsName, PageSizeKey, Paging::DefaultPageSize));
    const int leftWidth = ini.readInteger(m_settingsName, LeftWidthKey, MinLeftWidth);
    m_splitter->setSizes({qBound(MinLeftWidth, leftWidth, MaxLeftWidth), width()});
    {
        const QSignalBlocker blocker(m_subcategoriesCheck);
        m_subcategoriesCheck->setChecked(ini.readBool(m_settingsName, SubcategoriesKey, true));
    }
    m_searchPanel->setColumns(cols);
    m_searchPanel->selectCaption(ini.readString(m_settingsName, SearchColumnKey));
    m_pagingBar->showPaging(m_list.paging(), 0);
}

void MasterDataList::formShown() {
    FormBase::formShown();
    m_searchPanel->valueEditor()->setFocus();
    // Shown first, read right after: the window is on the screen while its rows come.
    QTimer::singleShot(0, this, &MasterDataList::firstLoad);
}

void MasterDataList::formClosing() {
    FormBase::formClosing();
    ColumnSet &cols = m_list.columns();
    cols.takeOrderAndWidthsFromDataGrid(m_grid->columnStates());
    cols.saveLayout(layoutFile());
    IniFile ini(m_iniFile);
    if (m_leftPanel->isVisible())
        ini.writeInteger(m_settingsName, LeftWidthKey, m_leftPanel->width());
    ini.writeBool(m_settingsName, SubcategoriesKey, m_subcategoriesCheck->isChecked());
    ini.writeInteger(m_settingsName, PageSizeKey, m_list.paging().pageSize());
    ini.writeString(m_settingsName, SearchColumnKey, m_searchPanel->currentCaption());
    ini.save();
}

void MasterDataList::keyPressEvent(QKeyEvent *event) {
    // A chooser's grid without rows lets Enter through: it still answers the operator.
    if (isSelectionMode() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() == m_grid) {
        choose();
        return;
    }
    FormBase::keyPressEvent(event);
}

// Loading ----------------------------------------------------------------------------------------

void MasterDataList::firstLoad() {
    DataModule *dm = DataModule::instance();
    QList<DataTable> extras;
    m_grid->setTable(nullptr);
    const bool ok =
        dm && m_list.load(*dm, m_list.pagingAt(1), PagedList::Count::Recount,
                          {MasterDataStore::categoryTreeQuery(m_kind.tables.categoryTable)}, &extras);
    m_grid->setTable(&m_list.page());
    if (!ok) {
        // A list that cannot read its data closes at once.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    CategoryTree tree;
    tree.build(extras.value(0));
    m_tree->setTree(tree);
    m_loaded = true;
    showLoaded();
}

QString MasterDataList::treeCondition() const {
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || m_tree->isRoot(item) || m_tree->isSearchItem(item) || m_leftPanel->isHidden())
        return {};
    return m_tree->tree().recordCondition(m_tree->codeOf(item), m_subcategoriesCheck->isChecked());
}

bool MasterDataList::load(const QString &condition, qint64 page, PagedList::Count count) {
    DataModule *dm = DataModule::instance();
    if (!dm)
        return false;
    const QString previous = m_list.condition();
    m_list.setCondition(condition);
    m_grid->setTable(nullptr);
    const bool ok = m_list.load(*dm, m_list.pagingAt(page), count);
    m_grid->setTable(&m_list.page());
    if (!ok) {
        m_list.setCondition(previous);
        return false;
    }
    showLoaded();
    return true;
}

void MasterDataList::showLoaded() {
    m_grid->showSortArrows(m_list.columns());
    showStatus();
    if (m_list.page().rowCount() > 0) {
        m_grid->setCurrentRow(0);
        if (isVisible())
            m_grid->setFocus();
    }
}

void MasterDataList::showStatus() {
    m_pagingBar->showPaging(m_list.paging(), m_list.page().rowCount());
}

void MasterDataList::treeSelectionChanged(QTreeWidgetItem *current) {
    if (!m_loaded || !current)
        return;
    if (m_tree->isSearchItem(current)) {
        reload(PagedList::Count::Recount);
        return;
    }
    m_tree->removeSearchItem();
    m_searchPanel->setCloseButtonVisible(false);
    load(treeCondition(), 1, PagedList::Count::Recount);
}

void MasterDataList::subcategoriesToggled() {
    if (m_loaded && !isSearchShown())
        load(treeCondition(), 1, PagedList::Count::Recount);
}

bool MasterDataList::isSearchShown() const {
    return m_tree->isSearchItem(m_tree->currentItem());
}

void MasterDataList::search() {
    if (!m_loaded)
        return;
    const SearchCondition condition = m_searchPanel->condition();
    if (!condition.isValid()) {
        showInfo(condition.refusal());
        return;
    }
    // A search covers every category.
    if (!load(condition.sql(), 1, PagedList::Count::Recount))
        return;
    m_tree->showSearchItem();
    m_searchPanel->setCloseButtonVisible(true);
}

void MasterDataList::closeSearch() {
    m_searchPanel->setCloseButtonVisible(false);
    m_tree->setCurrentItem(m_tree->rootItem());
}

void MasterDataList::titleClicked(const QString &fieldName) {
    if (m_list.columns().titleClick(fieldName))
        reload(PagedList::Count::Keep);
}

void MasterDataList::columnSettings() {
    ColumnSet &cols = m_list.columns();
    cols.takeOrderAndWidthsFromDataGrid(m_grid->columnStates());
    ColumnSettingsDialog dialog(cols, ColumnSettingsDialog::Mode::Display, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_grid->setColumnSet(cols);
    m_grid->showSortArrows(cols);
}

void MasterDataList::sortSettings() {
    ColumnSet &cols = m_list.columns();
    SortSettingsDialog dialog(cols, this);
    if (dialog.exec() == QDialog::Accepted)
        reload(PagedList::Count::Keep);
    m_pagingBar->setSortCaption(cols.sortButtonCaption());
}

void MasterDataList::changePageSize(int size) {
    m_list.paging().setPageSize(size);
    load(m_list.condition(), 1, PagedList::Count::Recount);
}

void MasterDataList::toggleTreePanel() {
    const bool show = m_leftPanel->isHidden();
    m_leftPanel->setVisible(show);
    m_toggleButton->setText(show ? QStringLiteral("<") : QStringLiteral(">"));
}

// Record commands ----------------------------------------------------------------------------------

bool MasterDataList::hasRows(const QString &message) {
    if (m_loaded && m_list.page().rowCount() > 0 && m_grid->currentRow() >= 0)
        return true;
    showInfo(message);
    return false;
}

bool MasterDataList::allowed(quint8 permission, const QString &word) const {
    if (currentOperator().hasPermission(permission))
        return true;
    showInfo(QStringLiteral("当前用户没有“") + m_kind.permissionPrefix + word + QStringLiteral("”权限！"));
    return false;
}

QString MasterDataList::currentKey() const {
    return m_list.page().value(m_grid->currentRow(), QStringLiteral("ID")).toString();
}

void MasterDataList::openForm(DisplayMode mode, const QString &word) {
    std::unique_ptr<FormBase> form(FormRegistry::create(m_kind.formClass, this));
    if (!form) {
        showNotBuilt(word);
        return;
    }
    const bool adding = mode == DisplayMode::Add || mode == DisplayMode::CopyAdd;
    form->setDisplayMode(mode);
    form->setRecordKey(mode == DisplayMode::Add ? QString() : currentKey());
    form->setOpenerHandle(handle());
    if (adding) {
        const bool treeShown = !m_leftPanel->isHidden();
        form->setProperty("CategoryCode", treeShown ? m_tree->currentCode() : QString());
        form->setProperty("CategoryPath",
                          treeShown ? m_tree->pathOf(m_tree->currentItem()) : CategoryTree::noCategoryPath());
    }
    form->showModalForm();
}

void MasterDataList::viewRecord() {
    if (hasRows(QStringLiteral("当前没有记录供操作！")))
        openForm(DisplayMode::View, QStringLiteral("查看"));
}

void MasterDataList::addRecord() {
    if (allowed(m_kind.addPermission, QStringLiteral("添加")))
        openForm(DisplayMode::Add, QStringLiteral("添加"));
}

void MasterDataList::copyRecord() {
    if (allowed(m_kind.addPermission, QStringLiteral("添加")) &&
        hasRows(QStringLiteral("当前没有记录供复制！")))
        openForm(DisplayMode::CopyAdd, QStringLiteral("复制添加"));
}

void MasterDataList::editRecord() {
    if (hasRows(QStringLiteral("当前没有记录供操作！")) &&
        allowed(m_kind.changePermission, QStringLiteral("修改")))
        openForm(DisplayMode::Edit, QStringLiteral("修改"));
}

void MasterDataList::deleteRecord() {
    if (!hasRows(QStringLiteral("当前没有记录供操作！")) ||
        !allowed(m_kind.deletePermission, QStringLiteral("删除")))
        return;
    if (!askYesNo(QStringLiteral("此操作将彻底删除本记录！")))
        return;
    MasterDataStore store(*DataModule::instance(), handle());
    showInfo(store.deleteRecord(m_kind.tables, currentKey(), m_kind.deletePermission).message);
}

void MasterDataList::exportRecords() {
    if (!currentOperator().hasPermission(m_kind.exportPermission)) {
        showInfo(QStringLiteral("当前用户没有“") + Permissions::name(m_kind.exportPermission) +
                 QStringLiteral("”权限！"));
        return;
    }
    m_grid->saveAsExcel(QDir::homePath() + u'/' + windowTitle() + QStringLiteral(".xlsx"));
}

void MasterDataList::choose() {
    const int row = m_grid->currentRow();
    if (!m_loaded || row < 0 || row >= m_list.page().rowCount()) {
        showInfo(QStringLiteral("没有可供选择的记录！"));
        return;
    }
    QVariantMap record;
    const DataTable &page = m_list.page();
    for (int c = 0; c < page.fieldCount(); ++c)
        record.insert(page.fields()[c].name.toLower(), page.value(row, c));
    setSelectedRecord(record);
    accept();
}

// Category commands ---------------------------------------------------------------------------------

void MasterDataList::addCategory(bool child) {
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    if (!child && (m_tree->isRoot(item) || m_tree->isSearchItem(item))) {
        showInfo(QStringLiteral("此为系统分类，不可添加同级分类！"));
        return;
    }
    if (child && m_tree->isSearchItem(item)) {
        showInfo(QStringLiteral("此为查找结果，不可添加下级分类！"));
        return;
    }
    QString name;
    if (!inputBox(QStringLiteral("请输入分类名："), name, QChar(), 10))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    const QString selected = m_tree->codeOf(item);
    const CategoryTree &tree = m_tree->tree();
    MasterDataStore store(*DataModule::instance(), handle());
    // The tree takes the new category from the command that follows.
    showInfo(store
                 .addCategory(m_kind.tables.categoryTable, name, child ? selected : tree.parent(selected),
                              tree.level(selected) + (child ? 1 : 0),
                              child ? MasterDataStore::Placement::Child : MasterDataStore::Placement::Sibling,
                              m_kind.categoryAddPermission)
                 .message);
}

void MasterDataList::renameCategory() {
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || m_tree->isRoot(item) || m_tree->isSearchItem(item)) {
        showInfo(QStringLiteral("此为系统分类，不可修改！"));
        return;
    }
    const QString code = m_tree->codeOf(item);
    QString name = m_tree->tree().name(code);
    if (!inputBox(QStringLiteral("请输入新分类名："), name, QChar(), 10))
        return;
    name = name.trimmed();
    if (name.isEmpty() || name == m_tree->tree().name(code))
        return;
    MasterDataStore store(*DataModule::instance(), handle());
    showInfo(store.renameCategory(m_kind.tables.categoryTable, code, name, m_kind.categoryChangePermission)
                 .message);
}

void MasterDataList::deleteCategory() {
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || m_tree->isRoot(item) || m_tree->isSearchItem(item)) {
        showInfo(QStringLiteral("此为系统分类，不可删除！"));
        return;
    }
    if (!askYesNo(
            QStringLiteral("执行此操作将删除所选中的分类、其子分类及对应分类下的所有资料，请谨慎操作！！！")))
        return;
    MasterDataStore store(*DataModule::instance(), handle());
    showInfo(store.deleteCategory(m_kind.tables.categoryTable, m_tree->codeOf(item), m_kind.deletePermission)
                 .message);
}

// Merging -----------------------------------------------------------------------------------------

void MasterDataList::executeCommand(Command *command) {
    // Before the first load there is nothing to merge into: that load reads the change.
    if (!m_loaded)
        return;
    switch (command->messageId) {
    case MessageIds::CategoryAdded:
    case MessageIds::CategoryRenamed:
    case MessageIds::CategoryDeleted:
        if (sameName(command->param2, m_kind.tables.categoryTable))
            categoryCommand(*command);
        break;
    case MessageIds::RecordAdded:
    case MessageIds::RecordChanged:
    case MessageIds::RecordDeleted:
        if (sameName(command->param1, m_kind.tables.recordTable))
            recordCommand(*command);
        break;
    case MessageIds::SettingsSaved:
        refreshDecimals();
        break;
    default:
        break;
    }
}

void MasterDataList::categoryCommand(const Command &command) {
    const QString code = command.param1.toString();
    DataTable row;
    switch (command.messageId) {
    case MessageIds::CategoryAdded: {
        if (!firstPacketRow(command, row)) {
            writeErrorLog(QStringLiteral("有新分类加入，但在更新分类树时出错！"), appPaths().logFile,
                          ErrorNumbers::ReceiverFailed);
            return;
        }
        QTreeWidgetItem *added = m_tree->addCategory(row.value(0, QStringLiteral("lbbh")).toString(),
                                                     row.value(0, QStringLiteral("lbmc")).toString(), code);
        if (added && added->parent() && command.senderHandle == handle())
            added->parent()->setExpanded(true);
        return;
    }
    case MessageIds::CategoryRenamed:
        if (!firstPacketRow(command, row)) {
            writeErrorLog(QStringLiteral("有分类被修改，但在更新分类树时出错！"), appPaths().logFile,
                          ErrorNumbers::ReceiverFailed);
            return;
        }
        m_tree->renameCategory(code, row.value(0, QStringLiteral("lbmc")).toString());
        return;
    case MessageIds::CategoryDeleted: {
        if (!m_tree->tree().contains(code) || code.isEmpty())
            return;
        // The records of the deleted categories are gone too: read again whenever the rows shown
        // may hold some of them (all rows, a search, the deleted branch or a category above it).
        const QString selected = m_tree->currentCode();
        const QStringList gone = m_tree->tree().subtree(code);
        const bool selectedGone = gone.contains(selected);
        const bool showsBranch =
            selected.isEmpty() || isSearchShown() || selectedGone ||
            (m_subcategoriesCheck->isChecked() && m_tree->tree().subtree(selected).contains(code));
        const QString parent = m_tree->tree().parent(code);
        {
            const QSignalBlocker blocker(m_tree);
            m_tree->removeCategory(code);
            if (selectedGone)
                m_tree->setCurrentItem(m_tree->itemOf(parent));
        }
        if (showsBranch)
            load(isSearchShown() ? m_list.condition() : treeCondition(),
                 selectedGone ? 1 : m_list.paging().currentPage(), PagedList::Count::Recount);
        return;
    }
    default:
        return;
    }
}

void MasterDataList::recordCommand(const Command &command) {
    const bool own = command.senderHandle == handle();
    const int before = m_grid->currentRow();
    DataTableModel *model = m_grid->tableModel();
    if (command.messageId == MessageIds::RecordDeleted) {
        const int removed = m_list.rowOfKey(command.param2.toString());
        if (removed < 0)
            return;
        model->removeRow(removed);
        m_list.adjustRecordCount(-1);
        if (!own && before >= 0)
            m_grid->setCurrentRow(before > removed ? before - 1 : qMin(before, m_list.page().rowCount() - 1));
        showStatus();
        return;
    }
    // Added or changed: every row the command carries (a document saved with several new
    // products brings them all). Empty packets carry nothing.
    const bool adding = command.messageId == MessageIds::RecordAdded;
    if (adding && isSearchShown())
        return;
    int last = -1;
    const VariantArray &packets = command.packets;
    for (int p = packets.lowBound(); packets.isArray() && p <= packets.highBound(); ++p) {
        DataTable rows;
        if (!DataPacket::load(packets.value(p), rows))
            continue;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariantList values = m_list.rowFrom(rows, r);
            const int existing = m_list.rowOfKey(rows.value(r, QStringLiteral("ID")).toString());
            if (existing >= 0) {
                // A change, or a record read already by a load between its save and this command.
                model->setRowValues(existing, values);
                last = existing;
            } else if (adding) {
                model->appendRow(values);
                m_list.adjustRecordCount(1);
                last = m_list.page().rowCount() - 1;
            }
        }
    }
    if (last < 0)
        return;
    m_grid->setCurrentRow(own ? last : before);
    showStatus();
}

void MasterDataList::refreshDecimals() {
    // Only the decimal places come from the new settings; the operator's layout stays.
    ColumnSet defaults;
    m_kind.tables.columns(defaults);
    ColumnSet &cols = m_list.columns();
    for (ColumnInfo &col : cols.columns)
        if (const int d = defaults.indexOfField(col.fieldName); d >= 0)
            col.decimals = defaults.columns[d].decimals;
    const int current = m_grid->currentRow();
    m_list.applyDisplayFormats();
    m_grid->tableModel()->refresh();
    m_grid->setCurrentRow(current);
}
