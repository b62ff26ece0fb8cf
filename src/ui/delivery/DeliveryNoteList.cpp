#include "DeliveryNoteList.h"

#include "BatchSettlementDialog.h"
#include "Clock.h"
#include "ColumnSettingsDialog.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "DataTableModel.h"
#include "DefaultColumnSets.h"
#include "DialogService.h"
#include "DocumentPrint.h"
#include "FormOpening.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ListGrid.h"
#include "NoteFilterPanel.h"
#include "NoteListCommands.h"
#include "NoteListQuery.h"
#include "NoteYears.h"
#include "Operator.h"
#include "PageMerge.h"
#include "PagingBar.h"
#include "Permissions.h"
#include "SalesSummaries.h"
#include "SearchPanel.h"
#include "SortSettingsDialog.h"
#include "StringUtils.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString SettingsName = QStringLiteral("lumnoteSname");
const QString PageSizeKey = QStringLiteral("fRecordInAPage");
const QString LeftWidthKey = QStringLiteral("PnlLeftWidth");
const QString SearchColumnKey = QStringLiteral("Cbb1Text");
const QString LinesVisibleKey = QStringLiteral("DbGrdCbVisible");
const QString LinesHeightKey = QStringLiteral("DbGrdCbHeight");
constexpr int MinLeftWidth = 186;
constexpr int DefaultLinesHeight = 400;
constexpr qint64 CloseSaveFailed = 201010140742;

// The entry form and the form settings it keeps its way of opening under.
const QString EntryClass = QStringLiteral("DeliveryNoteEntry");
const QString EntrySettings = QStringLiteral("ShdXxSname");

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

} // namespace

DeliveryNoteList::DeliveryNoteList(QWidget *parent)
    : FormBase(parent), m_list(NoteListQuery::View, NoteListQuery::Key) {
    // The account set has indexes for these (schema/account.sql).
    m_list.setIndexedTextSorts({QStringLiteral("DFDZ"), QStringLiteral("BZ")});
    setObjectName(QStringLiteral("FrmDeliveryNoteList"));
    setWindowTitle(QStringLiteral("送货单据管理"));
    setSizeGripEnabled(true);
    m_linesTimer.setSingleShot(true);
    buildWindow();
    connect(&m_linesTimer, &QTimer::timeout, this, &DeliveryNoteList::loadLines);
    connect(&m_count, &BackgroundCount::counted, this, &DeliveryNoteList::countArrived);
    connect(&m_count, &BackgroundCount::failed, this, &DeliveryNoteList::countFailed);
}

DeliveryNoteList::~DeliveryNoteList() = default;

// The window ---------------------------------------------------------------------------------------

void DeliveryNoteList::buildWindow() {
    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(6, 4, 6, 4);
    toolbar->setSpacing(2);
    buildToolbar(toolbar);

    m_filterPanel = new NoteFilterPanel(this);
    m_filterPanel->setMinimumWidth(MinLeftWidth);

    auto *rightPanel = new QWidget(this);
    rightPanel->setObjectName(QStringLiteral("pnlRight"));
    m_filterToggle = new QToolButton(rightPanel);
    m_filterToggle->setObjectName(QStringLiteral("btnToggleLeft"));
    m_filterToggle->setText(QStringLiteral("<"));
    m_filterToggle->setFixedWidth(14);
    m_filterToggle->setFocusPolicy(Qt::NoFocus);
    m_pagingBar = new PagingBar(rightPanel);
    m_headerGrid = new ListGrid(rightPanel);
    m_headerGrid->setObjectName(QStringLiteral("DbGrdEhZb"));
    m_headerGrid->setTable(&m_list.page());
    m_headerGrid->setContextMenuPolicy(Qt::CustomContextMenu);

    // The lines under the headers, with the button that hides them on their top edge.
    auto *linesPanel = new QWidget(rightPanel);
    linesPanel->setObjectName(QStringLiteral("pnlLines"));
    m_linesToggle = new QToolButton(linesPanel);
    m_linesToggle->setObjectName(QStringLiteral("btnToggleLines"));
    m_linesToggle->setText(QStringLiteral("∨"));
    m_linesToggle->setFixedHeight(14);
    m_linesToggle->setMinimumWidth(40);
    m_linesToggle->setFocusPolicy(Qt::NoFocus);
    m_lineGrid = new ListGrid(linesPanel);
    m_lineGrid->setObjectName(QStringLiteral("DbGrdEhCb"));
    m_lineGrid->setTable(&m_lines);
    m_lineGrid->setMinimumHeight(49);
    auto *linesLayout = new QVBoxLayout(linesPanel);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->setSpacing(1);
    linesLayout->addWidget(m_linesToggle, 0, Qt::AlignHCenter);
    linesLayout->addWidget(m_lineGrid, 1);

    m_gridSplitter = new QSplitter(Qt::Vertical, rightPanel);
    m_gridSplitter->setObjectName(QStringLiteral("splitterLines"));
    m_gridSplitter->setChildrenCollapsible(false);
    m_gridSplitter->addWidget(m_headerGrid);
    m_gridSplitter->addWidget(linesPanel);
    m_gridSplitter->setStretchFactor(0, 1);

    auto *gridLayout = new QVBoxLayout;
    gridLayout->setSpacing(2);
    gridLayout->addWidget(m_pagingBar);
    gridLayout->addWidget(m_gridSplitter, 1);
    auto *rightLayout = new QHBoxLayout(rightPanel);
    rightLayout->setContentsMargins(0, 0, 4, 4);
    rightLayout->setSpacing(2);
    rightLayout->addWidget(m_filterToggle, 0, Qt::AlignVCenter);
    rightLayout->addLayout(gridLayout, 1);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_filterPanel);
    m_splitter->addWidget(rightPanel);
    m_splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(toolbar);
    layout->addWidget(m_splitter, 1);
    setMinimumSize(1024, 600);
    resize(1024, 600);

    QMenu *headerMenu = makeHeaderMenu();
    connect(m_headerGrid, &QWidget::customContextMenuRequested, this, [this, headerMenu](const QPoint &at) {
        headerMenu->exec(m_headerGrid->viewport()->mapToGlobal(at));
    });
    connect(m_headerGrid, &ListGrid::titleClicked, this, &DeliveryNoteList::titleClicked);
    connect(m_headerGrid, &ListGrid::currentRowChanged, this, [this] { m_linesTimer.start(LinesDelayMs); });
    connect(m_filterPanel, &NoteFilterPanel::filterRequested, this, &DeliveryNoteList::applyFilter);
    connect(m_pagingBar, &PagingBar::pageRequested, this,
            [this](qint64 page) { load(m_list.condition(), page, false); });
    connect(m_pagingBar, &PagingBar::pageSizeRequested, this, &DeliveryNoteList::changePageSize);
    connect(m_pagingBar, &PagingBar::sortSettingsRequested, this, &DeliveryNoteList::sortSettings);
    connect(m_searchPanel, &SearchPanel::searchRequested, this, &DeliveryNoteList::search);
    connect(m_filterToggle, &QToolButton::clicked, this, &DeliveryNoteList::toggleFilterPanel);
    connect(m_linesToggle, &QToolButton::clicked, this, [this] { setLinesShown(!m_linesShown); });

    setTabOrder(m_searchPanel, m_headerGrid);
    setTabOrder(m_headerGrid, m_lineGrid);
    setTabOrder(m_lineGrid, m_filterPanel);
}

void DeliveryNoteList::buildToolbar(QHBoxLayout *toolbar) {
    const struct {
        const char *name;
        const char *text;
        void (DeliveryNoteList::*run)();
    } commands[] = {
        {"btnView", "查看", &DeliveryNoteList::viewNote},
        {"btnAdd", "添加", &DeliveryNoteList::addNote},
        {"btnEdit", "修改", &DeliveryNoteList::changeNote},
        {"btnRefresh", "刷新", nullptr},
        {"btnVoid", "作废", &DeliveryNoteList::voidNote},
        {"btnRestore", "恢复", &DeliveryNoteList::restoreNote},
        {"btnDelete", "删除", &DeliveryNoteList::deleteNote},
        {"btnAudit", "审核", &DeliveryNoteList::auditNote},
        {"btnUnaudit", "反审", &DeliveryNoteList::unauditNote},
        {"btnBatchSettle", "批量结账", &DeliveryNoteList::batchSettle},
        {"btnPrint", "打印", &DeliveryNoteList::printNote},
    };
    for (const auto &c : commands) {
        QToolButton *b = toolButton(this, c.name, QString::fromUtf8(c.text));
        toolbar->addWidget(b);
        if (c.run)
            connect(b, &QToolButton::clicked, this, c.run);
        else
            connect(b, &QToolButton::clicked, this, [this] { reload(true); });
    }
    QToolButton *settings = toolButton(this, "btnSettings", QStringLiteral("设置"));
    auto *settingsMenu = new QMenu(settings);
    settingsMenu->setObjectName(QStringLiteral("pmSettings"));
    connect(menuAction(settingsMenu, "actHeaderColumns", QStringLiteral("主表列显示设置")),
            &QAction::triggered, this, &DeliveryNoteList::headerColumnSettings);
    connect(menuAction(settingsMenu, "actLineColumns", QStringLiteral("明细列显示设置")), &QAction::triggered,
            this, &DeliveryNoteList::lineColumnSettings);
    settings->setMenu(settingsMenu);
    settings->setPopupMode(QToolButton::InstantPopup);
    toolbar->addWidget(settings);
    toolbar->addSpacing(16);
    m_searchPanel = new SearchPanel(this);
    toolbar->addWidget(m_searchPanel);
    toolbar->addStretch(1);
}

QMenu *DeliveryNoteList::makeHeaderMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmHeader"));
    const struct {
        const char *name;
        const char *text;
        void (DeliveryNoteList::*run)();
    } entries[] = {
        {"actView", "查看单据", &DeliveryNoteList::viewNote},
        {"actPrint", "打印单据", &DeliveryNoteList::printNote},
        {nullptr, nullptr, nullptr},
        {"actAdd", "添加单据", &DeliveryNoteList::addNote},
        {"actEdit", "修改单据", &DeliveryNoteList::changeNote},
        {nullptr, nullptr, nullptr},
        {"actVoid", "作废单据", &DeliveryNoteList::voidNote},
        {"actRestore", "恢复单据", &DeliveryNoteList::restoreNote},
        {nullptr, nullptr, nullptr},
        {"actDelete", "删除单据", &DeliveryNoteList::deleteNote},
        {nullptr, nullptr, nullptr},
        {"actAudit", "审核单据", &DeliveryNoteList::auditNote},
        {"actUnaudit", "反审单据", &DeliveryNoteList::unauditNote},
        {nullptr, nullptr, nullptr},
        {"actReceived", "修改已收金额", &DeliveryNoteList::changeReceived},
        {"actDiscount", "修改优惠金额", &DeliveryNoteList::changeDiscount},
        {nullptr, nullptr, nullptr},
        {"actBatchSettle", "批量结账", &DeliveryNoteList::batchSettle},
    };
    for (const auto &e : entries) {
        if (!e.name)
            menu->addSeparator();
        else
            connect(menuAction(menu, e.name, QString::fromUtf8(e.text)), &QAction::triggered, this, e.run);
    }
    return menu;
}

QString DeliveryNoteList::headerLayoutFile() const {
    return m_layoutFolder + m_settingsName + QStringLiteral("_db1.db");
}

QString DeliveryNoteList::lineLayoutFile() const {
    return m_layoutFolder + m_settingsName + QStringLiteral("_db2.db");
}

void DeliveryNoteList::initialize() {
    m_settingsName = SettingsName;
    m_iniFile = currentAccountSet().iniFile;
    m_layoutFolder = currentAccountSet().path;

    ColumnSet &headers = m_list.columns();
    defaultNoteColumns(headers);
    headers.loadLayout(headerLayoutFile());
    m_headerGrid->setColumnSet(headers);
    m_headerGrid->showSortArrows(headers);
    m_pagingBar->setSortCaption(headers.sortButtonCaption());
    defaultNoteLineColumns(m_lineColumns);
    m_lineColumns.loadLayout(lineLayoutFile());
    m_lineGrid->setColumnSet(m_lineColumns);
    m_lineGrid->setTotalsRow({QStringLiteral("SL"), QStringLiteral("JE")});

    const IniFile ini(m_iniFile);
    m_list.paging().setPageSize(ini.readInteger(m_settingsName, PageSizeKey, Paging::DefaultPageSize));
    m_leftWidth = ini.readInteger(m_settingsName, LeftWidthKey, MinLeftWidth);
    m_linesHeight = ini.readInteger(m_settingsName, LinesHeightKey, -1);
    setLinesShown(ini.readBool(m_settingsName, LinesVisibleKey, true));

    m_searchPanel->setColumns(headers);
    m_searchPanel->selectCaption(ini.readString(m_settingsName, SearchColumnKey));
    // 审核时间 is a time stamp shown as text: searched as the text the grid shows.
    m_searchPanel->setSearchExpression(QStringLiteral("SHSJ"),
                                       QStringLiteral("substring(cast(shsj as varchar(24)) from 1 for 19)"));
    m_filterPanel->showFilter(m_filter);
    m_pagingBar->showPaging(m_list.paging(), 0);
}

void DeliveryNoteList::formShown() {
    FormBase::formShown();
    m_searchPanel->valueEditor()->setFocus();
    // Shown first, read right after: the window is on the screen while its rows come.
    QTimer::singleShot(0, this, [this] {
        arrangePanels();
        firstLoad();
    });
}

void DeliveryNoteList::arrangePanels() {
    // Once the window has its size: the stored widths and heights, each within what fits.
    const int total = m_splitter->width();
    if (m_leftWidth < MinLeftWidth || m_leftWidth > total - 100)
        m_leftWidth = MinLeftWidth;
    m_splitter->setSizes({m_leftWidth, total - m_leftWidth});
    fitLines();
}

void DeliveryNoteList::fitLines() {
    const int total = m_gridSplitter->height();
    if (!m_linesShown) {
        m_gridSplitter->setSizes({total, 0});
        return;
    }
    // At first 400 high, but never more than half: the notes are what the window is for. Lines
    // lower than 50 or leaving the headers less than 100 get half the height.
    if (m_linesHeight < 0)
        m_linesHeight = qMin(DefaultLinesHeight, total / 2);
    if (m_linesHeight < 50 || m_linesHeight > total - 100)
        m_linesHeight = total / 2;
    m_gridSplitter->setSizes({total - m_linesHeight, m_linesHeight});
}

void DeliveryNoteList::formClosing() {
    FormBase::formClosing();
    m_count.cancel();
    ColumnSet &headers = m_list.columns();
    headers.takeOrderAndWidthsFromDataGrid(m_headerGrid->columnStates());
    m_lineColumns.takeOrderAndWidthsFromDataGrid(m_lineGrid->columnStates());
    IniFile ini(m_iniFile);
    ini.writeBool(m_settingsName, LinesVisibleKey, m_linesShown);
    if (m_linesShown)
        ini.writeInteger(m_settingsName, LinesHeightKey, m_gridSplitter->sizes().value(1));
    if (!m_filterPanel->isHidden())
        ini.writeInteger(m_settingsName, LeftWidthKey, m_filterPanel->width());
    ini.writeInteger(m_settingsName, PageSizeKey, m_list.paging().pageSize());
    ini.writeString(m_settingsName, SearchColumnKey, m_searchPanel->currentCaption());
    if (!headers.saveLayout(headerLayoutFile()) || !m_lineColumns.saveLayout(lineLayoutFile()) ||
        !ini.save()) {
        const QString message = QStringLiteral("窗口关闭时出错，请将此错误报告给我们。错误号：") +
                                QString::number(CloseSaveFailed);
        writeErrorLog(message + u' ' + headerLayoutFile(), appPaths().logFile, CloseSaveFailed);
        showInfo(message);
    }
}

// Reading ----------------------------------------------------------------------------------------

void DeliveryNoteList::firstLoad() {
    DataModule *dm = DataModule::instance();
    if (!dm)
        return;
    m_list.setCondition(m_filter.condition());
    // Counted on another connection while the page and the ends of the date tree are read.
    startCount();
    QList<DataTable> bounds;
    m_headerGrid->setTable(nullptr);
    const bool ok =
        m_list.load(*dm, m_list.pagingAt(1), PagedList::Count::Keep, NoteYears::boundsQueries(), &bounds);
    m_headerGrid->setTable(&m_list.page());
    if (!ok) {
        m_count.cancel();
        // A list that cannot read its data closes at once.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    NoteYears years;
    years.build(bounds.value(0), bounds.value(1), Clock::today());
    m_filterPanel->setYears(years);
    m_filterPanel->showFilter(m_filter);
    m_loaded = true;
    pageShown();
}

bool DeliveryNoteList::load(const QString &condition, qint64 page, bool recount) {
    DataModule *dm = DataModule::instance();
    if (!dm || !m_loaded)
        return false;
    const QString previous = m_list.condition();
    const bool wasCounting = isCounting();
    m_list.setCondition(condition);
    if (recount)
        startCount();
    m_headerGrid->setTable(nullptr);
    const bool ok = m_list.load(*dm, m_list.pagingAt(page), PagedList::Count::Keep);
    m_headerGrid->setTable(&m_list.page());
    if (!ok) {
        m_list.setCondition(previous);
        if (recount) {
            // Nothing changed: the count of the rows shown goes on, if it was still going.
            m_count.cancel();
            if (wasCounting)
                startCount();
        }
        return false;
    }
    pageShown();
    return true;
}

void DeliveryNoteList::startCount() {
    m_count.start(DataModule::instance()->readPool(), m_list.countSql());
}

void DeliveryNoteList::pageShown() {
    Paging &paging = m_list.paging();
    const int rows = m_list.page().rowCount();
    if (paging.currentPage() == 1 && rows < paging.pageSize()) {
        // The first page holds every row: the count is known.
        m_count.cancel();
        paging.setRecordCount(rows);
    }
    m_headerGrid->showSortArrows(m_list.columns());
    showStatus();
    if (rows == 0) {
        m_linesTimer.stop();
        showLines(DataTable(), {});
        return;
    }
    m_headerGrid->setCurrentRow(0);
    // The first note's lines right after the page is on the screen; later moves wait.
    m_linesTimer.start(0);
}

void DeliveryNoteList::countArrived(qint64 count) {
    Paging &paging = m_list.paging();
    paging.setRecordCount(count);
    // Rows went away since the page was chosen: show the last page there is.
    if (paging.currentPage() > paging.lastPage() && load(m_list.condition(), paging.lastPage(), false))
        return;
    showStatus();
}

void DeliveryNoteList::countFailed() {
    // The operator has been told; the rows up to this page are there at least.
    Paging &paging = m_list.paging();
    paging.setRecordCount((paging.currentPage() - 1) * paging.pageSize() + m_list.page().rowCount());
    showStatus();
}

void DeliveryNoteList::showStatus() {
    const int rows = m_list.page().rowCount();
    if (isCounting())
        m_pagingBar->showCounting(m_list.paging(), rows);
    else
        m_pagingBar->showPaging(m_list.paging(), rows);
}

void DeliveryNoteList::loadLines() {
    m_linesTimer.stop();
    const QString key = currentSerialKey();
    if (!m_linesShown || key.isEmpty()) {
        showLines(DataTable(), {});
        return;
    }
    DataModule *dm = DataModule::instance();
    VariantArray results;
    DataTable lines;
    if (!dm ||
        !dm->readText({NoteListQuery::linesSql(m_lineColumns, key)}, results, Permissions::NoneNeeded) ||
        !DataPacket::load(results.value(0), lines)) {
        showInfo(QStringLiteral("取得单据详情时出错！"));
        return;
    }
    showLines(std::move(lines), key);
}

void DeliveryNoteList::showLines(DataTable lines, const QString &serialKey) {
    m_lineColumns.applyDisplayFormats(lines);
    m_lines = std::move(lines);
    m_linesKey = serialKey;
    m_lineGrid->tableModel()->refresh();
}

QString DeliveryNoteList::currentSerialKey() const {
    const int row = m_headerGrid->currentRow();
    if (!m_loaded || row < 0 || row >= m_list.page().rowCount())
        return {};
    return m_list.page().value(row, NoteListQuery::Key).toString();
}

// Filters, search, sorting ----------------------------------------------------------------------

void DeliveryNoteList::applyFilter(const NoteListFilter &next) {
    if (!m_loaded) {
        m_filterPanel->showFilter(m_filter);
        return;
    }
    // The same rows under another state of the controls (含子分类 while viewing by name): nothing
    // to read.
    if (!isSearchShown() && next.condition() == m_filter.condition()) {
        m_filter = next;
        m_filterPanel->showFilter(m_filter);
        return;
    }
    if (!load(next.condition(), 1, true)) {
        m_filterPanel->showFilter(m_filter);
        return;
    }
    m_filter = next;
    m_search.clear();
    m_filterPanel->showFilter(m_filter);
    m_filterPanel->removeSearchNode();
}

void DeliveryNoteList::search() {
    if (!m_loaded)
        return;
    const SearchCondition condition = m_searchPanel->condition();
    if (!condition.isValid()) {
        showInfo(condition.refusal());
        return;
    }
    // A search looks at every note, whatever the filter panel shows.
    if (!load(condition.sql(), 1, true))
        return;
    m_search = condition.sql();
    m_filterPanel->showSearchNode();
}

void DeliveryNoteList::titleClicked(const QString &fieldName) {
    if (m_loaded && m_list.columns().titleClick(fieldName))
        reload(false);
}

void DeliveryNoteList::sortSettings() {
    ColumnSet &headers = m_list.columns();
    SortSettingsDialog dialog(headers, this);
    if (dialog.exec() == QDialog::Accepted)
        reload(false);
    m_pagingBar->setSortCaption(headers.sortButtonCaption());
}

void DeliveryNoteList::changePageSize(int size) {
    m_list.paging().setPageSize(size);
    load(m_list.condition(), 1, true);
}

void DeliveryNoteList::headerColumnSettings() {
    ColumnSet &headers = m_list.columns();
    headers.takeOrderAndWidthsFromDataGrid(m_headerGrid->columnStates());
    ColumnSettingsDialog dialog(headers, ColumnSettingsDialog::Mode::Display, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_headerGrid->setColumnSet(headers);
    m_headerGrid->showSortArrows(headers);
}

void DeliveryNoteList::lineColumnSettings() {
    m_lineColumns.takeOrderAndWidthsFromDataGrid(m_lineGrid->columnStates());
    ColumnSettingsDialog dialog(m_lineColumns, ColumnSettingsDialog::Mode::Display, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_lineGrid->setColumnSet(m_lineColumns);
    m_lineGrid->setTotalsRow({QStringLiteral("SL"), QStringLiteral("JE")});
}

void DeliveryNoteList::toggleFilterPanel() {
    const bool show = m_filterPanel->isHidden();
    m_filterPanel->setVisible(show);
    m_filterToggle->setText(show ? QStringLiteral("<") : QStringLiteral(">"));
}

void DeliveryNoteList::setLinesShown(bool shown) {
    if (m_linesShown && !shown && m_lineGrid->isVisible())
        m_linesHeight = m_gridSplitter->sizes().value(1);
    m_linesShown = shown;
    m_lineGrid->setVisible(shown);
    m_linesToggle->setText(shown ? QStringLiteral("∨") : QStringLiteral("∧"));
    if (isVisible())
        fitLines();
    if (shown && m_loaded)
        loadLines();
}

// Commands -----------------------------------------------------------------------------------------

bool DeliveryNoteList::hasCurrentNote() {
    if (!currentSerialKey().isEmpty())
        return true;
    showInfo(QStringLiteral("当前没有可供操作的记录！"));
    return false;
}

bool DeliveryNoteList::allowed(quint8 permission, const QString &word) const {
    if (currentOperator().hasPermission(permission))
        return true;
    showInfo(QStringLiteral("当前用户没有“") + word + QStringLiteral("”权限！"));
    return false;
}

QVariant DeliveryNoteList::currentValue(const QString &field) const {
    const int row = m_headerGrid->currentRow();
    return row < 0 || row >= m_list.page().rowCount() ? QVariant() : m_list.page().value(row, field);
}

qint64 DeliveryNoteList::currentVersion() const {
    return currentValue(QStringLiteral("XGCS")).toLongLong();
}

void DeliveryNoteList::openEntry(DisplayMode mode, const QString &word) {
    // The one way to the entry form: it tells the operator itself while it is not there yet.
    openEntryForm(this, EntryClass, EntrySettings, mode,
                  mode == DisplayMode::Add ? QString() : currentSerialKey(), word);
}

void DeliveryNoteList::printNote() {
    // The template chooser first, then the print permission and the note's state.
    if (!hasCurrentNote())
        return;
    DocumentPrintRequest request;
    request.serialKey = currentSerialKey();
    request.refusal = QStringLiteral("当前用户没有“打印”权限！");
    printDocument(*DataModule::instance(), request, this);
}

void DeliveryNoteList::viewNote() {
    if (hasCurrentNote())
        openEntry(DisplayMode::View, QStringLiteral("查看"));
}

void DeliveryNoteList::addNote() {
    if (allowed(Permissions::DeliveryNoteAdd, QStringLiteral("添加")))
        openEntry(DisplayMode::Add, QStringLiteral("添加"));
}

void DeliveryNoteList::changeNote() {
    if (!hasCurrentNote() || !allowed(Permissions::DeliveryNoteChange, QStringLiteral("修改")))
        return;
    if (currentValue(QStringLiteral("YSH")).toInt() != 0) {
        showInfo(QStringLiteral("单据已审核，如需修改请先反审本单！"));
        return;
    }
    openEntry(DisplayMode::Edit, QStringLiteral("修改"));
}

void DeliveryNoteList::voidNote() {
    if (hasCurrentNote() && allowed(Permissions::DeliveryNoteVoid, QStringLiteral("作废")))
        report(NoteListCommands(*DataModule::instance(), handle(), m_list.columns())
                   .voidNote(currentSerialKey(), currentVersion()));
}

void DeliveryNoteList::restoreNote() {
    if (hasCurrentNote() && allowed(Permissions::DeliveryNoteRestore, QStringLiteral("恢复")))
        report(NoteListCommands(*DataModule::instance(), handle(), m_list.columns())
                   .restoreNote(currentSerialKey(), currentVersion()));
}

void DeliveryNoteList::deleteNote() {
    if (!hasCurrentNote() || !allowed(Permissions::DeliveryNoteDelete, QStringLiteral("删除")))
        return;
    if (!askYesNo(QStringLiteral("此操作将彻底从数据库中删除本单据，不可恢复！！！")))
        return;
    report(NoteListCommands(*DataModule::instance(), handle(), m_list.columns())
               .deleteNote(currentSerialKey(), currentVersion()));
}

void DeliveryNoteList::auditNote() {
    if (hasCurrentNote() && allowed(Permissions::DeliveryNoteAudit, QStringLiteral("审核")))
        report(NoteListCommands(*DataModule::instance(), handle(), m_list.columns())
                   .audit(currentSerialKey(), currentVersion()));
}

void DeliveryNoteList::unauditNote() {
    if (hasCurrentNote() && allowed(Permissions::DeliveryNoteUnaudit, QStringLiteral("反审")))
        report(NoteListCommands(*DataModule::instance(), handle(), m_list.columns())
                   .unaudit(currentSerialKey(), currentVersion()));
}

void DeliveryNoteList::changeReceived() {
    changeAmount(NoteListCommands::Amount::Received);
}

void DeliveryNoteList::changeDiscount() {
    changeAmount(NoteListCommands::Amount::Discount);
}

// Both amounts of a valid note; the discount of an audited note stays as it was audited.
void DeliveryNoteList::changeAmount(NoteListCommands::Amount which) {
    const bool received = which == NoteListCommands::Amount::Received;
    if (!hasCurrentNote() ||
        !allowed(received ? Permissions::DeliveryNoteReceipt : Permissions::DeliveryNoteDiscount,
                 received ? QStringLiteral("已收金额修改") : QStringLiteral("优惠金额修改")))
        return;
    if (currentValue(QStringLiteral("YX")).toInt() != 1) {
        showInfo(QStringLiteral("此单据已作废！"));
        return;
    }
    if (!received && currentValue(QStringLiteral("YSH")).toInt() != 0) {
        showInfo(QStringLiteral("单据已审核，如需修改请先反审本单！"));
        return;
    }
    const int decimals = systemSettings().amountDecimals;
    const QString balance = formatNumber(decimals, currentValue(QStringLiteral("YJYE")).value<Money>());
    QString input = formatNumber(
        decimals, currentValue(received ? QStringLiteral("YJJE") : QStringLiteral("YHJE")).value<Money>());
    if (!inputBox(NoteListCommands::amountPrompt(which, balance), input))
        return;
    QString refusal;
    const std::optional<Money> amount = NoteListCommands::amountFromInput(input, &refusal);
    if (!amount) {
        showInfo(refusal);
        return;
    }
    NoteListCommands commands(*DataModule::instance(), handle(), m_list.columns());
    report(received ? commands.setReceived(currentSerialKey(), *amount, currentVersion())
                    : commands.setDiscount(currentSerialKey(), *amount, currentVersion()));
}

void DeliveryNoteList::report(NoteListCommands::Outcome done) {
    // The page shows the change at once (the published command merges it again, unchanged):
    // the next command on the note must act on the version it has now.
    if (done.ok)
        executeCommand(&done.command);
    showInfo(done.message);
}

void DeliveryNoteList::batchSettle() {
    BatchSettlementDialog dialog(this);
    if (dialog.showModalForm() != QDialog::Accepted)
        return;
    QString error;
    if (dialog.settlement().run(*DataModule::instance(), handle(), error)) {
        // Thousands of settled notes leave as many changes of the statistics' sums: folded now,
        // they do not wait for the next statistic.
        SalesSummaries::tryFold(DataModule::instance()->accountSetConnection());
        showInfo(QStringLiteral("批量结账成功！"));
    } else {
        showInfo(QStringLiteral("批量结账失败！错误：") + error);
    }
}

// Merging ------------------------------------------------------------------------------------------

void DeliveryNoteList::executeCommand(Command *command) {
    // Before the first load there is nothing to merge into: that load reads the change.
    if (!m_loaded)
        return;
    merge(PageMerge::plan(*command, m_list, NoteListQuery::View, handle(), isSearchShown()));
}

void DeliveryNoteList::merge(const PageMerge &change) {
    DataTableModel *model = m_headerGrid->tableModel();
    const int before = m_headerGrid->currentRow();
    switch (change.action) {
    case PageMerge::Action::Ignore:
        return;
    case PageMerge::Action::Append:
        model->appendRow(change.values);
        m_list.adjustRecordCount(1);
        // A note saved for this list becomes its current row; another window's stays aside.
        m_headerGrid->setCurrentRow(change.own ? m_list.page().rowCount() - 1 : before);
        if (change.own)
            loadLines();
        break;
    case PageMerge::Action::Update:
        model->setRowValues(change.row, change.values);
        m_headerGrid->setCurrentRow(change.own ? change.row : before);
        // The current note's lines may have changed with it.
        if (change.row == m_headerGrid->currentRow())
            loadLines();
        break;
    case PageMerge::Action::Remove: {
        model->removeRow(change.row);
        m_list.adjustRecordCount(-1);
        const int last = m_list.page().rowCount() - 1;
        const int current = change.own || before == change.row ? qMin(change.row, last)
                                                               : (before > change.row ? before - 1 : before);
        m_headerGrid->setCurrentRow(current);
        loadLines();
        break;
    }
    case PageMerge::Action::Reload: {
        const QString key = currentSerialKey();
        if (reload(true) && !key.isEmpty())
            if (const int row = m_list.rowOfKey(key); row >= 0)
                m_headerGrid->setCurrentRow(row);
        return;
    }
    case PageMerge::Action::RefreshFormats:
        refreshDecimals();
        return;
    }
    m_filterPanel->includeDate(change.businessDate);
    showStatus();
}

void DeliveryNoteList::refreshDecimals() {
    // Only the decimal places come from the new settings; the operator's layout stays.
    const auto takeDecimals = [](ColumnSet &cols, DefaultColumns defaults) {
        ColumnSet fresh;
        defaults(fresh);
        for (ColumnInfo &col : cols.columns)
            if (const int d = fresh.indexOfField(col.fieldName); d >= 0)
                col.decimals = fresh.columns[d].decimals;
    };
    takeDecimals(m_list.columns(), defaultNoteColumns);
    takeDecimals(m_lineColumns, defaultNoteLineColumns);
    const int current = m_headerGrid->currentRow();
    m_list.applyDisplayFormats();
    m_headerGrid->tableModel()->refresh();
    m_headerGrid->setCurrentRow(current);
    m_lineColumns.applyDisplayFormats(m_lines);
    m_lineGrid->tableModel()->refresh();
}
