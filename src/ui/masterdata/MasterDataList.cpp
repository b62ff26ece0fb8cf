/*
 * Implements the master-data list window on top of PagedListWindow, driven entirely by one
 * MasterDataKind. The constructor builds the toolbar, the category tree panel, the grid and two
 * context menus; initialize picks the settings section by mode before the base initialize runs,
 * and the first load fills the tree from a single category query. Selecting a tree item or
 * toggling the subcategory box reloads page 1 with a condition built from the tree, while a search
 * swaps in a special tree item instead. Record and category commands check rows and permissions,
 * then either open the registered record form modally or call MasterDataStore directly and show
 * its message. Changes come back through executeCommand, which merges category messages into the
 * tree and passes the rest to the base class.
 */
#include "MasterDataList.h"

#include "CategoryTreeWidget.h"
#include "ColumnLayout.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ListGrid.h"
#include "MasterDataStore.h"
#include "Operator.h"
#include "Permissions.h"
#include "SearchCondition.h"
#include "SearchPanel.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// INI key under the current settings section that remembers the subcategory check box; it matches
// that box's objectName.
const QString SubcategoriesKey = QStringLiteral("ChkZiFenLei");
// Width bounds for the left panel, so the category tree can neither collapse nor crowd out the
// grid.
constexpr int MinLeftWidth = 180;
constexpr int MaxLeftWidth = 500;

// The first row of a command's first packet; false when there is none (a follow-up query that
// found nothing, or a packet that does not load).
bool firstPacketRow(const Command &command, DataTable &table) {
    return DataPacket::load(command.packets.value(command.packets.lowBound()), table) && table.rowCount() > 0;
}

} // namespace

// The base gets the kind's record table, "id" as key column and the kind's columns; m_kind is kept
// as a reference, so the kind must outlive the window, as the three static kinds do.
MasterDataList::MasterDataList(const MasterDataKind &kind, QWidget *parent)
    : PagedListWindow(kind.tables.recordTable, QStringLiteral("id"), kind.tables.columns, Counting::WithPage,
                      parent),
      m_kind(kind) {
    pagedList().setIndexedTextSorts(kind.indexedTextSorts);
    setObjectName(kind.listObjectName);
    setWindowTitle(kind.listCaption);
    // buildWindow uses the base's grid, toolbar end and search panel, which exist because the
    // PagedListWindow constructor has already run.
    buildWindow();
}

MasterDataList::~MasterDataList() = default;

// The window -----------------------------------------------------------------------------------

void MasterDataList::buildWindow() {
    // Toolbar: category and record commands, the search box, and "选择" for choosers.
    auto *categoryButton = addCommand("btnCategory", QStringLiteral("分类操作"));
    auto *viewButton = addCommand("btnView", QStringLiteral("查看"));
    auto *addButton = addCommand("btnAdd", QStringLiteral("添加"));
    auto *refreshButton = addCommand("btnRefresh", QStringLiteral("刷新"));
    auto *editButton = addCommand("btnEdit", QStringLiteral("修改"));
    auto *deleteButton = addCommand("btnDelete", QStringLiteral("删除"));
    auto *settingsButton = addCommand("btnSettings", QStringLiteral("设置"));
    auto *excelButton = addCommand("btnExcel", QStringLiteral("保存Excel"));
    // The select button is a plain push button at the toolbar's end, hidden until initialize finds
    // the window opened as a chooser; autoDefault is off so gaining focus does not make it the
    // dialog's Enter target.
    m_selectButton = new QPushButton(QStringLiteral("选择"), this);
    m_selectButton->setObjectName(QStringLiteral("btnSelect"));
    m_selectButton->setAutoDefault(false);
    m_selectButton->hide();
    toolbarEnd()->addWidget(m_selectButton);

    // Left: the category tree.
    auto *leftPanel = new QWidget(this);
    leftPanel->setObjectName(QStringLiteral("pnlLeft"));
    leftPanel->setMinimumWidth(MinLeftWidth);
    leftPanel->setMaximumWidth(MaxLeftWidth);
    // Checked by default; initialize then replaces this with the saved value, falling back to
    // true.
    m_subcategoriesCheck = new QCheckBox(QStringLiteral("包含子分类"), leftPanel);
    m_subcategoriesCheck->setObjectName(QStringLiteral("ChkZiFenLei"));
    m_subcategoriesCheck->setChecked(true);
    m_tree = new CategoryTreeWidget(leftPanel);
    m_tree->setObjectName(QStringLiteral("tvCategory"));
    // Both the tree and the grid use custom context menus, shown at the click point by the lambdas
    // below.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *leftLayout = new QVBoxLayout(leftPanel);
    leftLayout->setContentsMargins(4, 0, 0, 4);
    leftLayout->addWidget(m_subcategoriesCheck);
    leftLayout->addWidget(m_tree, 1);

    grid()->setObjectName(QStringLiteral("DbGrd1"));
    buildFrame(leftPanel);
    setMinimumSize(980, 550);
    resize(980, 550);

    // Kept in m_categoryMenu because both the toolbar button and the tree's right-click show it;
    // the grid menu is only captured by its lambda.
    m_categoryMenu = makeCategoryMenu();
    QMenu *gridMenu = makeGridMenu();
    connect(categoryButton, &QToolButton::clicked, this, [this, categoryButton] {
        // Opens the menu just below the button by mapping the button's bottom-left corner to
        // screen coordinates.
        m_categoryMenu->exec(categoryButton->mapToGlobal(QPoint(0, categoryButton->height())));
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_categoryMenu->exec(m_tree->viewport()->mapToGlobal(at)); });
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this, gridMenu](const QPoint &at) { gridMenu->exec(grid()->viewport()->mapToGlobal(at)); });
    connect(viewButton, &QToolButton::clicked, this, &MasterDataList::viewRecord);
    connect(addButton, &QToolButton::clicked, this, &MasterDataList::addRecord);
    connect(refreshButton, &QToolButton::clicked, this, [this] { reload(true); });
    connect(editButton, &QToolButton::clicked, this, &MasterDataList::editRecord);
    connect(deleteButton, &QToolButton::clicked, this, &MasterDataList::deleteRecord);
    connect(settingsButton, &QToolButton::clicked, this, &MasterDataList::editColumns);
    connect(excelButton, &QToolButton::clicked, this, &MasterDataList::exportRecords);
    connect(m_selectButton, &QPushButton::clicked, this, &MasterDataList::choose);
    connect(searchPanel(), &SearchPanel::closeRequested, this, &MasterDataList::closeSearch);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &MasterDataList::treeSelectionChanged);
    connect(m_subcategoriesCheck, &QCheckBox::toggled, this, &MasterDataList::subcategoriesToggled);
    // Activating a row chooses it when the window is a chooser and opens it read-only otherwise.
    connect(grid(), &ListGrid::rowActivated, this, [this] { isSelectionMode() ? choose() : viewRecord(); });

    // Tab runs search panel, tree, grid.
    setTabOrder(searchPanel(), m_tree);
    setTabOrder(m_tree, grid());
}

QMenu *MasterDataList::makeCategoryMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmCategory"));
    QAction *addSibling = addMenuAction(menu, "actAddSibling", QStringLiteral("新建同级分类"));
    QAction *addChild = addMenuAction(menu, "actAddChild", QStringLiteral("新建下级分类"));
    menu->addSeparator();
    QAction *rename = addMenuAction(menu, "actRenameCategory", QStringLiteral("修改分类名称"));
    QAction *remove = addMenuAction(menu, "actDeleteCategory", QStringLiteral("删除选中分类"));
    // Permissions are checked each time the menu opens, so a change of rights shows without
    // rebuilding it; both add actions share the category add permission, and deleting a category
    // uses the kind's record delete permission.
    connect(menu, &QMenu::aboutToShow, this, [this, addSibling, addChild, rename, remove] {
        const Operator &user = currentOperator();
        addSibling->setEnabled(user.hasPermission(m_kind.categoryAddPermission));
        addChild->setEnabled(user.hasPermission(m_kind.categoryAddPermission));
        rename->setEnabled(user.hasPermission(m_kind.categoryChangePermission));
        remove->setEnabled(user.hasPermission(m_kind.deletePermission));
    });
    // Both add actions go through addCategory, which refuses a sibling of the root or the search
    // item and a child of the search item.
    connect(addSibling, &QAction::triggered, this, [this] { addCategory(false); });
    connect(addChild, &QAction::triggered, this, [this] { addCategory(true); });
    connect(rename, &QAction::triggered, this, &MasterDataList::renameCategory);
    connect(remove, &QAction::triggered, this, &MasterDataList::deleteCategory);
    return menu;
}

QMenu *MasterDataList::makeGridMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmGrid"));
    // Blank add and copy add both need the add permission; copyRecord also needs a current row.
    connect(addMenuAction(menu, "actAdd", QStringLiteral("空白添加")), &QAction::triggered, this,
            &MasterDataList::addRecord);
    connect(addMenuAction(menu, "actCopyAdd", QStringLiteral("复制添加")), &QAction::triggered, this,
            &MasterDataList::copyRecord);
    menu->addSeparator();
    connect(addMenuAction(menu, "actView", QStringLiteral("查看记录")), &QAction::triggered, this,
            &MasterDataList::viewRecord);
    connect(addMenuAction(menu, "actEdit", QStringLiteral("修改记录")), &QAction::triggered, this,
            &MasterDataList::editRecord);
    menu->addSeparator();
    connect(addMenuAction(menu, "actDelete", QStringLiteral("删除记录")), &QAction::triggered, this,
            &MasterDataList::deleteRecord);
    return menu;
}

void MasterDataList::initialize() {
    // Chooser and tab keep separate settings sections, so m_settingsName is set before the base
    // initialize runs and reads them.
    m_settingsName = isSelectionMode() ? m_kind.selectionSettingsName : m_kind.managementSettingsName;
    m_selectButton->setVisible(isSelectionMode());
    PagedListWindow::initialize();
    // The blocker keeps toggled from reaching subcategoriesToggled, so restoring the saved state
    // does not start a load of its own.
    const QSignalBlocker blocker(m_subcategoriesCheck);
    m_subcategoriesCheck->setChecked(IniFile(m_iniFile).readBool(m_settingsName, SubcategoriesKey, true));
}

bool MasterDataList::saveSettings(IniFile &ini) {
    // Only the subcategory flag is written here, and success is always reported.
    ini.writeBool(m_settingsName, SubcategoriesKey, m_subcategoriesCheck->isChecked());
    return true;
}

void MasterDataList::keyPressEvent(QKeyEvent *event) {
    // A chooser's grid without rows lets Enter through: it still answers the operator.
    if (isSelectionMode() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() == grid()) {
        // choose shows its own message when there is no row, so the key is consumed here instead
        // of reaching the grid.
        choose();
        return;
    }
    PagedListWindow::keyPressEvent(event);
}

// Loading ----------------------------------------------------------------------------------------

QStringList MasterDataList::firstLoadQueries() const {
    // A single query for the kind's category table; firstLoaded receives its result at index 0.
    return {MasterDataStore::categoryTreeQuery(m_kind.tables.categoryTable)};
}

void MasterDataList::firstLoaded(const QList<DataTable> &results) {
    CategoryTree tree;
    // results.value(0) yields an empty table when no result came back, giving an empty tree rather
    // than an out-of-range access.
    tree.build(results.value(0));
    m_tree->setTree(tree);
}

void MasterDataList::pageLoaded() {
    // Focus moves to the grid only when there are rows and the window is shown, so an empty list
    // leaves focus where it was.
    if (list().page().rowCount() > 0 && isVisible())
        grid()->setFocus();
}

QString MasterDataList::treeCondition() const {
    const QTreeWidgetItem *item = m_tree->currentItem();
    // No filter for no selection, the root, the search item or a hidden tree, so the page shows
    // every record; otherwise the tree builds the condition for the item's code, taking in
    // descendant categories when the box is checked.
    if (!item || m_tree->isRoot(item) || m_tree->isSearchItem(item) || leftPanel()->isHidden())
        return {};
    return m_tree->tree().recordCondition(m_tree->codeOf(item), m_subcategoriesCheck->isChecked());
}

void MasterDataList::treeSelectionChanged(QTreeWidgetItem *current) {
    // Changes before the first load and a null current item are ignored.
    if (!isLoaded() || !current)
        return;
    // Returning to the search item reruns the search through reload rather than applying a tree
    // filter.
    if (m_tree->isSearchItem(current)) {
        reload(true);
        return;
    }
    // Picking a real category ends any search: the search item and the panel's close button go
    // away before page 1 of that category loads.
    m_tree->removeSearchItem();
    searchPanel()->setCloseButtonVisible(false);
    load(treeCondition(), 1, true);
}

void MasterDataList::subcategoriesToggled() {
    // While a search is shown the tree filter is not in force, so toggling the box changes nothing
    // until the search is closed.
    if (isLoaded() && !isSearchShown())
        load(treeCondition(), 1, true);
}

bool MasterDataList::isSearchShown() const {
    return m_tree->isSearchItem(m_tree->currentItem());
}

void MasterDataList::searchShown() {
    // A search covers every category.
    m_tree->showSearchItem();
    searchPanel()->setCloseButtonVisible(true);
}

void MasterDataList::closeSearch() {
    searchPanel()->setCloseButtonVisible(false);
    // Selecting the root fires currentItemChanged, and treeSelectionChanged then removes the
    // search item and loads all records.
    m_tree->setCurrentItem(m_tree->rootItem());
}

// Record commands ----------------------------------------------------------------------------------

bool MasterDataList::hasRows(const QString &message) {
    // A row counts only after the first load, on a non-empty page, with a grid row current;
    // otherwise the given message is shown and false returned.
    if (isLoaded() && list().page().rowCount() > 0 && grid()->currentRow() >= 0)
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

void MasterDataList::openForm(DisplayMode mode, const QString &word) {
    // The unique_ptr deletes the form once showModalForm returns; a null form means the kind's
    // form class was not registered, which showNotBuilt reports.
    std::unique_ptr<FormBase> form(FormRegistry::create(m_kind.formClass, this));
    if (!form) {
        showNotBuilt(word);
        return;
    }
    const bool adding = mode == DisplayMode::Add || mode == DisplayMode::CopyAdd;
    form->setDisplayMode(mode);
    // A plain add opens without a key; copy add, view and edit all open on the current row's key.
    form->setRecordKey(mode == DisplayMode::Add ? QString() : currentKey());
    // The form builds its store with this handle, so its saves reach other windows as sent by this
    // list.
    form->setOpenerHandle(handle());
    if (adding) {
        // A new record starts in the selected category only while the tree is shown; with it
        // hidden the form gets an empty code and the no-category path.
        const bool treeShown = !leftPanel()->isHidden();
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
    // Here permission is checked before rows, while edit and delete check rows first, which
    // decides which message the operator sees when both fail.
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
    // Only a yes goes on; the row leaves the page through the published change reaching
    // executeCommand, not here.
    if (!askYesNo(QStringLiteral("此操作将彻底删除本记录！")))
        return;
    MasterDataStore store(*DataModule::instance(), handle());
    showInfo(store.deleteRecord(m_kind.tables, currentKey(), m_kind.deletePermission).message);
}

void MasterDataList::exportRecords() {
    // Unlike allowed(), the message names the permission through Permissions::name instead of
    // prefix and word.
    if (!currentOperator().hasPermission(m_kind.exportPermission)) {
        showInfo(QStringLiteral("当前用户没有“") + Permissions::name(m_kind.exportPermission) +
                 QStringLiteral("”权限！"));
        return;
    }
    // The file goes to the home folder under the window title, e.g. the product list writes
    // 商品资料管理.xlsx there.
    grid()->saveAsExcel(QDir::homePath() + u'/' + windowTitle() + QStringLiteral(".xlsx"));
}

void MasterDataList::choose() {
    const int row = grid()->currentRow();
    // The row must lie inside the loaded page; otherwise nothing is chosen and the chooser stays
    // open.
    if (!isLoaded() || row < 0 || row >= list().page().rowCount()) {
        showInfo(QStringLiteral("没有可供选择的记录！"));
        return;
    }
    QVariantMap record;
    const DataTable &page = list().page();
    for (int c = 0; c < page.fieldCount(); ++c)
        record.insert(page.fields()[c].name.toLower(), page.value(row, c));
    setSelectedRecord(record);
    // The selected record is set before accept, so it is in place when the modal chooser returns
    // to its opener.
    accept();
}

// Category commands ---------------------------------------------------------------------------------

void MasterDataList::addCategory(bool child) {
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    // The root and the search item have no parent category to share, so siblings are refused for
    // them; a child of the root is allowed.
    if (!child && (m_tree->isRoot(item) || m_tree->isSearchItem(item))) {
        showInfo(QStringLiteral("此为系统分类，不可添加同级分类！"));
        return;
    }
    if (child && m_tree->isSearchItem(item)) {
        showInfo(QStringLiteral("此为查找结果，不可添加下级分类！"));
        return;
    }
    QString name;
    // A cancelled box or a name that trims to empty stops here without calling the store.
    if (!inputBox(QStringLiteral("请输入分类名："), name, QChar(), 10))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    // Example: with the selected category at level 2, a sibling goes under its parent at level 2
    // and a child goes under it at level 3.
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
    // The box starts with the current name; a blank or unchanged answer makes no store call.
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
    // The tree and page do not change here; they follow when the CategoryDeleted command comes
    // back through executeCommand.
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
    if (!isLoaded())
        return;
    // Category messages carry the table name in param2, compared case-insensitively, so a list
    // reacts only to changes in its own category table.
    switch (command->messageId) {
    case MessageIds::CategoryAdded:
    case MessageIds::CategoryRenamed:
    case MessageIds::CategoryDeleted:
        if (command->param2.toString().compare(m_kind.tables.categoryTable, Qt::CaseInsensitive) == 0)
            categoryCommand(*command);
        return;
    default:
        // Records of this kind, new decimal places.
        PagedListWindow::executeCommand(command);
    }
}

void MasterDataList::categoryCommand(const Command &command) {
    // param1 holds a category code; for an addition the new category's own code and name come from
    // the packet's lbbh and lbmc columns.
    const QString code = command.param1.toString();
    DataTable row;
    switch (command.messageId) {
    case MessageIds::CategoryAdded: {
        // A missing or empty packet is logged as a receiver failure and the tree is left as it
        // was.
        if (!firstPacketRow(command, row)) {
            writeErrorLog(QStringLiteral("有新分类加入，但在更新分类树时出错！"), appPaths().logFile,
                          ErrorNumbers::ReceiverFailed);
            return;
        }
        QTreeWidgetItem *added = m_tree->addCategory(row.value(0, QStringLiteral("lbbh")).toString(),
                                                     row.value(0, QStringLiteral("lbmc")).toString(), code);
        // Only the window that asked for the category expands its parent, so other open lists keep
        // their tree folding as it was.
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
        // A code this tree does not hold, or an empty one, needs no work.
        if (!m_tree->tree().contains(code) || code.isEmpty())
            return;
        // The records of the deleted categories are gone too: read again whenever the rows shown
        // may hold some of them (all rows, a search, the deleted branch or a category above it).
        const QString selected = m_tree->currentCode();
        const QStringList gone = m_tree->tree().subtree(code);
        const bool selectedGone = gone.contains(selected);
        // Example: deleting B under A while A is selected with subcategories on reloads, since A's
        // subtree holds B; with the box off, A's own rows stay and no reload happens.
        const bool showsBranch =
            selected.isEmpty() || isSearchShown() || selectedGone ||
            (m_subcategoriesCheck->isChecked() && m_tree->tree().subtree(selected).contains(code));
        const QString parent = m_tree->tree().parent(code);
        {
            // Signals are blocked so that removing the items and reselecting the parent does not
            // trigger treeSelectionChanged's load; the single load below replaces it.
            const QSignalBlocker blocker(m_tree);
            m_tree->removeCategory(code);
            if (selectedGone)
                m_tree->setCurrentItem(m_tree->itemOf(parent));
        }
        // A search keeps its condition, otherwise the condition is rebuilt from the new current
        // item; the page resets to 1 only when the selected category was removed.
        if (showsBranch)
            load(isSearchShown() ? list().condition() : treeCondition(),
                 selectedGone ? 1 : list().paging().currentPage(), true);
        return;
    }
    default:
        return;
    }
}
