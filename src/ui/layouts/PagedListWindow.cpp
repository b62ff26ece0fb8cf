/*
 * A list window that reads its source one page at a time into a PagedList, which holds the
 * condition, the paging state and the page table shown by a ListGrid through a ColumnLayout.
 * buildFrame must run before initialize, because initialize reads the left panel that buildFrame
 * stores. formShown then schedules the first load. After that, load serves page changes, searches
 * and page-size changes. The total row count comes either with the page or from a BackgroundCount
 * on another connection, whose results arrive in countArrived or countFailed. Changes made
 * elsewhere are merged into the shown page step by step through PageMerge plans, and formClosing
 * writes the settings back.
 */
#include "PagedListWindow.h"

#include "ColumnLayout.h"
#include "DataModule.h"
#include "DataTableModel.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ListGrid.h"
#include "PageMerge.h"
#include "PagingBar.h"
#include "SearchPanel.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ini keys in the window's settings section: page size, left panel width and chosen search column.
const QString PageSizeKey = QStringLiteral("fRecordInAPage");
const QString LeftWidthKey = QStringLiteral("PnlLeftWidth");
const QString SearchColumnKey = QStringLiteral("Cbb1Text");

} // namespace

PagedListWindow::PagedListWindow(const QString &source, const QString &keyField,
                                 DefaultColumns defaultColumns, Counting counting, QWidget *parent)
    : FormBase(parent), m_list(source, keyField), m_counting(counting), m_commandBar(new QHBoxLayout),
      m_toolbarEnd(new QHBoxLayout), m_searchPanel(new SearchPanel(this)), m_pagingBar(new PagingBar(this)),
      m_grid(new ListGrid(this)) {
    setSizeGripEnabled(true);
    m_commandBar->setSpacing(2);
    m_toolbarEnd->setSpacing(2);
    // The grid shows the list's page table from the start; each load detaches it while reading and
    // attaches it again afterwards.
    m_grid->setTable(&m_list.page());
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_layout = new ColumnLayout(m_grid, m_list.columns(), defaultColumns, this);
    m_layout->setSortButton(m_pagingBar->sortButton());
    // Changing the sort through the layout reloads the list.
    connect(m_layout, &ColumnLayout::sortChanged, this, [this] { reload(false); });
    connect(&m_count, &BackgroundCount::counted, this, &PagedListWindow::countArrived);
    connect(&m_count, &BackgroundCount::failed, this, &PagedListWindow::countFailed);
}

PagedListWindow::~PagedListWindow() = default;

// The window ---------------------------------------------------------------------------------------

void PagedListWindow::buildFrame(QWidget *leftPanel, QWidget *gridArea) {
    // Commands on the left, then the search panel, a stretch, and the m_toolbarEnd buttons pushed
    // to the right.
    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(6, 4, 6, 4);
    toolbar->setSpacing(2);
    toolbar->addLayout(m_commandBar);
    toolbar->addSpacing(16);
    toolbar->addWidget(m_searchPanel);
    toolbar->addStretch(1);
    toolbar->addLayout(m_toolbarEnd);

    m_leftPanel = leftPanel;
    auto *rightPanel = new QWidget(this);
    rightPanel->setObjectName(QStringLiteral("pnlRight"));
    m_leftToggle = new QToolButton(rightPanel);
    m_leftToggle->setObjectName(QStringLiteral("btnToggleLeft"));
    m_leftToggle->setText(QStringLiteral("<"));
    m_leftToggle->setFixedWidth(14);
    m_leftToggle->setFocusPolicy(Qt::NoFocus);
    m_pagingBar->setParent(rightPanel);
    auto *gridLayout = new QVBoxLayout;
    gridLayout->setSpacing(2);
    gridLayout->addWidget(m_pagingBar);
    // Without a gridArea, the grid itself fills the space under the paging bar.
    gridLayout->addWidget(gridArea ? gridArea : m_grid, 1);
    auto *rightLayout = new QHBoxLayout(rightPanel);
    rightLayout->setContentsMargins(0, 0, 4, 4);
    rightLayout->setSpacing(2);
    rightLayout->addWidget(m_leftToggle, 0, Qt::AlignVCenter);
    rightLayout->addLayout(gridLayout, 1);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    // Neither side can be dragged shut; the left panel is hidden only through the toggle button.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(leftPanel);
    m_splitter->addWidget(rightPanel);
    // Extra width on resizing goes to the grid side.
    m_splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(toolbar);
    layout->addWidget(m_splitter, 1);

    connect(m_pagingBar, &PagingBar::pageRequested, this,
            [this](qint64 page) { load(m_list.condition(), page, false); });
    connect(m_pagingBar, &PagingBar::pageSizeRequested, this, &PagedListWindow::changePageSize);
    connect(m_searchPanel, &SearchPanel::searchRequested, this, &PagedListWindow::search);
    connect(m_leftToggle, &QToolButton::clicked, this, &PagedListWindow::toggleLeftPanel);
}

QToolButton *PagedListWindow::addCommand(const char *name, const QString &text) {
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    m_commandBar->addWidget(b);
    return b;
}

QAction *PagedListWindow::addMenuAction(QMenu *menu, const char *name, const QString &text) {
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

QString PagedListWindow::layoutFile() const {
    // The folder and name are joined without a separator added.
    return m_layoutFolder + m_settingsName + QStringLiteral("_db1.db");
}

void PagedListWindow::initialize() {
    m_iniFile = currentAccountSet().iniFile;
    m_layoutFolder = currentAccountSet().path;
    m_layout->load(layoutFile());
    const IniFile ini(m_iniFile);
    m_list.paging().setPageSize(ini.readInteger(m_settingsName, PageSizeKey, Paging::DefaultPageSize));
    // The left panel's minimum width is the default when no width is stored.
    m_leftWidth = ini.readInteger(m_settingsName, LeftWidthKey, m_leftPanel->minimumWidth());
    m_searchPanel->setColumns(m_list.columns());
    m_searchPanel->selectCaption(ini.readString(m_settingsName, SearchColumnKey));
    // The paging bar shows zero rows until the first load.
    m_pagingBar->showPaging(m_list.paging(), 0);
}

void PagedListWindow::formShown() {
    FormBase::formShown();
    m_searchPanel->valueEditor()->setFocus();
    // Shown first, read right after: the window is on the screen while its rows come.
    QTimer::singleShot(0, this, [this] {
        arrangePanels();
        firstLoad();
    });
}

void PagedListWindow::arrangePanels() {
    // Once the window has its size: the stored width within the panel's minimum and maximum,
    // and the least width when it would leave the grid less than 100.
    const int total = m_splitter->width();
    const int least = m_leftPanel->minimumWidth();
    m_leftWidth = qMin(m_leftWidth, m_leftPanel->maximumWidth());
    // Example: splitter 800 wide, minimum 150. A stored 700 stays and leaves the grid 100, while a
    // stored 750 exceeds 700 and falls back to 150, leaving the grid 650.
    if (m_leftWidth < least || m_leftWidth > total - 100)
        m_leftWidth = least;
    m_splitter->setSizes({m_leftWidth, total - m_leftWidth});
}

void PagedListWindow::formClosing() {
    FormBase::formClosing();
    m_count.cancel();
    IniFile ini(m_iniFile);
    // Every part is written even when an earlier one fails; any failure leads to one
    // settingsNotSaved call.
    bool saved = saveSettings(ini);
    // A hidden panel's width is not written, so the stored one stays.
    if (!m_leftPanel->isHidden())
        ini.writeInteger(m_settingsName, LeftWidthKey, m_leftPanel->width());
    ini.writeInteger(m_settingsName, PageSizeKey, m_list.paging().pageSize());
    ini.writeString(m_settingsName, SearchColumnKey, m_searchPanel->currentCaption());
    // save is called first so that it runs even when saved is already false.
    saved = m_layout->save(layoutFile()) && saved;
    if (!ini.save() || !saved)
        settingsNotSaved();
}

void PagedListWindow::toggleLeftPanel() {
    const bool show = m_leftPanel->isHidden();
    m_leftPanel->setVisible(show);
    // The arrow points the way the panel would move: "<" while shown, ">" while hidden.
    m_leftToggle->setText(show ? QStringLiteral("<") : QStringLiteral(">"));
}

void PagedListWindow::editColumns() {
    m_layout->editColumns();
}

// Reading ----------------------------------------------------------------------------------------

void PagedListWindow::firstLoad() {
    DataModule *dm = DataModule::instance();
    // Without a DataModule nothing loads and m_loaded stays false, so load, search and merges do
    // nothing afterwards.
    if (!dm)
        return;
    m_list.setCondition(initialCondition());
    // Counted on another connection while the page and the first queries are read.
    if (m_counting == Counting::Background)
        startCount();
    QList<DataTable> results;
    // The grid is detached while the page table is refilled and attached again whether or not the
    // read succeeded.
    m_grid->setTable(nullptr);
    const bool ok =
        m_list.load(*dm, m_list.pagingAt(1),
                    m_counting == Counting::WithPage ? PagedList::Count::Recount : PagedList::Count::Keep,
                    firstLoadQueries(), &results);
    m_grid->setTable(&m_list.page());
    if (!ok) {
        m_count.cancel();
        // A list that cannot read its data closes at once.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    firstLoaded(results);
    m_loaded = true;
    // Title clicks are taken only once a first page is in.
    m_layout->setTitleClicksAccepted(true);
    pageShown();
}

bool PagedListWindow::load(const QString &condition, qint64 page, bool recount) {
    DataModule *dm = DataModule::instance();
    if (!dm || !m_loaded)
        return false;
    const QString previous = m_list.condition();
    // The count runs in the background only when a recount is asked and the window counts that
    // way; otherwise the recount comes with the page.
    const bool background = recount && m_counting == Counting::Background;
    const bool wasCounting = isCounting();
    m_list.setCondition(condition);
    if (background)
        startCount();
    m_grid->setTable(nullptr);
    const bool ok = m_list.load(*dm, m_list.pagingAt(page),
                                recount && !background ? PagedList::Count::Recount : PagedList::Count::Keep);
    m_grid->setTable(&m_list.page());
    if (!ok) {
        // On failure the previous condition comes back, so later page requests and counts use it.
        m_list.setCondition(previous);
        if (background) {
            // Nothing changed: the count of the rows shown goes on, if it was still going.
            m_count.cancel();
            // startCount reads countSql after the condition is restored, so it counts the restored
            // condition again.
            if (wasCounting)
                startCount();
        }
        return false;
    }
    pageShown();
    return true;
}

void PagedListWindow::startCount() {
    m_count.start(DataModule::instance()->readPool(), m_list.countSql());
}

void PagedListWindow::pageShown() {
    Paging &paging = m_list.paging();
    const int rows = m_list.page().rowCount();
    // Example: page size 50, page 1 returns 37 rows, so the count is 37 without waiting. With
    // exactly 50 rows the count keeps running, since more rows may follow.
    if (m_counting == Counting::Background && paging.currentPage() == 1 && rows < paging.pageSize()) {
        // The first page holds every row: the count is known.
        m_count.cancel();
        paging.setRecordCount(rows);
    }
    m_layout->showSortArrows();
    showStatus();
    if (rows > 0)
        m_grid->setCurrentRow(0);
    pageLoaded();
}

void PagedListWindow::countArrived(qint64 count) {
    Paging &paging = m_list.paging();
    paging.setRecordCount(count);
    // Rows went away since the page was chosen: show the last page there is.
    if (paging.currentPage() > paging.lastPage() && load(m_list.condition(), paging.lastPage(), false))
        return;
    showStatus();
}

void PagedListWindow::countFailed() {
    // The operator has been told; the rows up to this page are there at least.
    Paging &paging = m_list.paging();
    // Example: page 3 of size 50 holding 20 rows gives 2 * 50 + 20 = 120.
    paging.setRecordCount((paging.currentPage() - 1) * paging.pageSize() + m_list.page().rowCount());
    showStatus();
}

void PagedListWindow::showStatus() {
    const int rows = m_list.page().rowCount();
    if (isCounting())
        m_pagingBar->showCounting(m_list.paging(), rows);
    else
        m_pagingBar->showPaging(m_list.paging(), rows);
}

QString PagedListWindow::currentKey() const {
    const int row = m_grid->currentRow();
    // Empty when nothing is loaded or no row is current.
    if (!m_loaded || row < 0 || row >= m_list.page().rowCount())
        return {};
    return m_list.page().value(row, m_list.keyField()).toString();
}

void PagedListWindow::search() {
    if (!m_loaded)
        return;
    const SearchCondition condition = m_searchPanel->condition();
    // An invalid condition shows its refusal text and loads nothing.
    if (!condition.isValid()) {
        showInfo(condition.refusal());
        return;
    }
    // A search looks at every row, whatever the left panel shows.
    if (load(condition.sql(), 1, true))
        searchShown();
}

void PagedListWindow::changePageSize(int size) {
    m_list.paging().setPageSize(size);
    // A new page size starts again at page 1 with a fresh count.
    load(m_list.condition(), 1, true);
}

// Merging ------------------------------------------------------------------------------------------

void PagedListWindow::executeCommand(Command *command) {
    // Before the first load there is nothing to merge into: that load reads the change.
    if (!m_loaded)
        return;
    // The plan is applied step by step in its order.
    for (const PageMerge &step :
         PageMerge::plan(*command, m_list, m_list.source(), handle(), isSearchShown()))
        merge(step);
}

void PagedListWindow::merge(const PageMerge &step) {
    DataTableModel *model = m_grid->tableModel();
    // Taken before the change, so the operator's position can be kept or moved past the changed
    // row.
    const int before = m_grid->currentRow();
    switch (step.action) {
    case PageMerge::Action::Ignore:
        return;
    case PageMerge::Action::Append:
        model->appendRow(step.values);
        m_list.adjustRecordCount(1);
        // A row saved for this list becomes its current row; another window's stays aside.
        m_grid->setCurrentRow(step.own ? m_list.page().rowCount() - 1 : before);
        break;
    case PageMerge::Action::Update:
        model->setRowValues(step.row, step.values);
        m_grid->setCurrentRow(step.own ? step.row : before);
        break;
    case PageMerge::Action::Remove: {
        model->removeRow(step.row);
        m_list.adjustRecordCount(-1);
        const int last = m_list.page().rowCount() - 1;
        const int current =
            step.own || before == step.row ? qMin(step.row, last) : (before > step.row ? before - 1 : before);
        m_grid->setCurrentRow(current);
        break;
    }
    case PageMerge::Action::Reload: {
        // The key is taken before reloading so that the same record becomes current again if it is
        // still on the page.
        const QString key = currentKey();
        if (reload(true) && !key.isEmpty())
            if (const int row = m_list.rowOfKey(key); row >= 0)
                m_grid->setCurrentRow(row);
        return;
    }
    case PageMerge::Action::RefreshFormats:
        // Reload, RefreshFormats and Ignore return early, so only appends, updates and removals
        // reach rowMerged and the status refresh.
        refreshDecimals();
        return;
    }
    rowMerged(step);
    showStatus();
}

void PagedListWindow::refreshDecimals() {
    // Only the decimal places come from the new settings; the operator's layout stays.
    m_layout->refreshDecimals();
}
