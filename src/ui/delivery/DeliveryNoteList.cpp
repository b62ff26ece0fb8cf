/*
 * Builds and runs the delivery-note list window: the paged header grid above a lines grid in a
 * vertical splitter, the filter panel on the left, and a toolbar and a context menu whose entries
 * dispatch to the same command methods. A change of current header row restarts a single-shot
 * timer whose timeout reads that note's lines through DataModule and shows them below. Each note
 * command first checks for a current note and the operator's permission, then passes the serial
 * key and the change count shown on the page to NoteListCommands, and report merges a successful
 * change into the page. The lines' visibility, height and column layout are read in initialize and
 * written in saveSettings.
 */
#include "DeliveryNoteList.h"

#include "BatchSettlementDialog.h"
#include "Clock.h"
#include "ColumnLayout.h"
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
#include "NoteQueries.h"
#include "NoteYears.h"
#include "Operator.h"
#include "PageMerge.h"
#include "Permissions.h"
#include "SalesSummaries.h"
#include "SearchPanel.h"
#include "StringUtils.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The settings section name: initialize copies it into m_settingsName, from which both ini keys'
// section and the line layout file name are formed.
const QString SettingsName = QStringLiteral("lumnoteSname");
const QString LinesVisibleKey = QStringLiteral("DbGrdCbVisible");
const QString LinesHeightKey = QStringLiteral("DbGrdCbHeight");
// Minimum width of the filter panel.
constexpr int MinLeftWidth = 186;
// Lines height used by fitLines when none is stored, still capped at half the splitter.
constexpr int DefaultLinesHeight = 400;
// Error number written to the log and shown when the settings cannot be saved on closing.
constexpr qint64 CloseSaveFailed = 201010140742;

// The entry form and the form settings it keeps its way of opening under.
const QString EntryClass = QStringLiteral("DeliveryNoteEntry");
// Same values as DeliveryNoteEntry::ClassName and DeliveryNoteEntry::SettingsName; a change on
// either side must be made on both.
const QString EntrySettings = QStringLiteral("ShdXxSname");

} // namespace

// Background counting is passed to the paged base; nothing is read from the ini here, since
// initialize does that once the settings name is set.
DeliveryNoteList::DeliveryNoteList(QWidget *parent)
    : PagedListWindow(NoteQueries::View, NoteQueries::Key, defaultNoteColumns, Counting::Background, parent) {
    // The account set has indexes for these (schema/account.sql).
    pagedList().setIndexedTextSorts({QStringLiteral("DFDZ"), QStringLiteral("BZ")});
    setObjectName(QStringLiteral("FrmDeliveryNoteList"));
    setWindowTitle(QStringLiteral("送货单据管理"));
    // Single-shot, so each start() restarts one pending read instead of queuing another.
    m_linesTimer.setSingleShot(true);
    buildWindow();
    connect(&m_linesTimer, &QTimer::timeout, this, &DeliveryNoteList::loadLines);
}

DeliveryNoteList::~DeliveryNoteList() = default;

// The window ---------------------------------------------------------------------------------------

void DeliveryNoteList::buildWindow() {
    m_filterPanel = new NoteFilterPanel(this);
    m_filterPanel->setMinimumWidth(MinLeftWidth);

    grid()->setObjectName(QStringLiteral("DbGrdEhZb"));

    // The lines under the headers, with the button that hides them on their top edge.
    auto *linesPanel = new QWidget(this);
    linesPanel->setObjectName(QStringLiteral("pnlLines"));
    // Shows ∨ while the lines are shown and ∧ while hidden; setLinesShown switches the text.
    m_linesToggle = new QToolButton(linesPanel);
    m_linesToggle->setObjectName(QStringLiteral("btnToggleLines"));
    m_linesToggle->setText(QStringLiteral("∨"));
    m_linesToggle->setFixedHeight(14);
    m_linesToggle->setMinimumWidth(40);
    // NoFocus keeps the button out of the Tab chain set at the end of buildWindow.
    m_linesToggle->setFocusPolicy(Qt::NoFocus);
    m_lineGrid = new ListGrid(linesPanel);
    m_lineGrid->setObjectName(QStringLiteral("DbGrdEhCb"));
    m_lineGrid->setTable(&m_lines);
    m_lineGrid->setMinimumHeight(49);
    // Binds the line grid to m_lineColumns, starting from the default line columns; initialize
    // loads the stored layout and saveSettings writes it back.
    m_lineLayout = new ColumnLayout(m_lineGrid, m_lineColumns, defaultNoteLineColumns, this);
    // The totals row sums the fields SL and JE.
    m_lineLayout->setTotals({QStringLiteral("SL"), QStringLiteral("JE")});
    auto *linesLayout = new QVBoxLayout(linesPanel);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->setSpacing(1);
    linesLayout->addWidget(m_linesToggle, 0, Qt::AlignHCenter);
    linesLayout->addWidget(m_lineGrid, 1);

    // Must run after m_lineLayout exists: the settings menu connects its line-columns action to
    // that object.
    buildToolbar();

    m_gridSplitter = new QSplitter(Qt::Vertical, this);
    m_gridSplitter->setObjectName(QStringLiteral("splitterLines"));
    // Dragging cannot collapse either pane; hiding the lines goes through setLinesShown instead.
    m_gridSplitter->setChildrenCollapsible(false);
    m_gridSplitter->addWidget(grid());
    m_gridSplitter->addWidget(linesPanel);
    // Extra height from resizing goes to the header grid, so the lines keep their height.
    m_gridSplitter->setStretchFactor(0, 1);

    buildFrame(m_filterPanel, m_gridSplitter);
    setMinimumSize(1024, 600);
    resize(1024, 600);

    // One menu is built and reused for every right-click, placed at the click point mapped to
    // global coordinates.
    QMenu *headerMenu = makeHeaderMenu();
    connect(grid(), &QWidget::customContextMenuRequested, this,
            [this, headerMenu](const QPoint &at) { headerMenu->exec(grid()->viewport()->mapToGlobal(at)); });
    // Each row change restarts the 120 ms wait, so lines are read only once the current row stays
    // put.
    connect(grid(), &ListGrid::currentRowChanged, this, [this] { m_linesTimer.start(LinesDelayMs); });
    connect(m_filterPanel, &NoteFilterPanel::filterRequested, this, &DeliveryNoteList::applyFilter);
    connect(m_linesToggle, &QToolButton::clicked, this, [this] { setLinesShown(!m_linesShown); });

    // Tab order: search panel, header grid, lines, filter panel.
    setTabOrder(searchPanel(), grid());
    setTabOrder(grid(), m_lineGrid);
    setTabOrder(m_lineGrid, m_filterPanel);
}

void DeliveryNoteList::buildToolbar() {
    // A null run entry is the refresh button, which gets its own connection to reload(true).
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
        QToolButton *b = addCommand(c.name, QString::fromUtf8(c.text));
        if (c.run)
            connect(b, &QToolButton::clicked, this, c.run);
        else
            connect(b, &QToolButton::clicked, this, [this] { reload(true); });
    }
    // The settings button opens its menu at once (InstantPopup) with the header-column and
    // line-column editors.
    QToolButton *settings = addCommand("btnSettings", QStringLiteral("设置"));
    auto *settingsMenu = new QMenu(settings);
    settingsMenu->setObjectName(QStringLiteral("pmSettings"));
    connect(addMenuAction(settingsMenu, "actHeaderColumns", QStringLiteral("主表列显示设置")),
            &QAction::triggered, this, &DeliveryNoteList::editColumns);
    connect(addMenuAction(settingsMenu, "actLineColumns", QStringLiteral("明细列显示设置")),
            &QAction::triggered, m_lineLayout, &ColumnLayout::editColumns);
    settings->setMenu(settingsMenu);
    settings->setPopupMode(QToolButton::InstantPopup);
}

QMenu *DeliveryNoteList::makeHeaderMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmHeader"));
    // Entries with a null name become separators.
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
            connect(addMenuAction(menu, e.name, QString::fromUtf8(e.text)), &QAction::triggered, this, e.run);
    }
    return menu;
}

// The layout folder, then the settings name, then "_db2.db": with the settings name set,
// lumnoteSname_db2.db in m_layoutFolder.
QString DeliveryNoteList::lineLayoutFile() const {
    return m_layoutFolder + m_settingsName + QStringLiteral("_db2.db");
}

// m_settingsName is set first because the ini reads and lineLayoutFile depend on it.
void DeliveryNoteList::initialize() {
    m_settingsName = SettingsName;
    PagedListWindow::initialize();
    m_lineLayout->load(lineLayoutFile());

    const IniFile ini(m_iniFile);
    // -1 means no height was stored; fitLines then picks the default.
    m_linesHeight = ini.readInteger(m_settingsName, LinesHeightKey, -1);
    // Called before anything is loaded, so no lines are read here, and the splitter is fitted only
    // if the window is already visible.
    setLinesShown(ini.readBool(m_settingsName, LinesVisibleKey, true));

    searchPanel()->setSearchExpression(QStringLiteral("SHSJ"), NoteQueries::AuditTimeAsText);
    m_filterPanel->showFilter(m_filter);
}

void DeliveryNoteList::arrangePanels() {
    // Once the window has its size: the stored widths and heights, each within what fits.
    PagedListWindow::arrangePanels();
    fitLines();
}

// Sets the splitter's two sizes from m_linesHeight, giving the lines nothing while they are
// hidden.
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
    // With a 600-high splitter: no stored height gives min(400, 300) = 300, shared 300/300; a
    // stored 30 or 520 (more than 600 - 100) also becomes 300. With 1000 high and no stored height
    // the lines get 400 and the headers 600.
    if (m_linesHeight < 50 || m_linesHeight > total - 100)
        m_linesHeight = total / 2;
    m_gridSplitter->setSizes({total - m_linesHeight, m_linesHeight});
}

// The height is written only while the lines are shown, so a hidden state keeps the height stored
// before; only the line layout's save decides the result.
bool DeliveryNoteList::saveSettings(IniFile &ini) {
    ini.writeBool(m_settingsName, LinesVisibleKey, m_linesShown);
    if (m_linesShown)
        ini.writeInteger(m_settingsName, LinesHeightKey, m_gridSplitter->sizes().value(1));
    return m_lineLayout->save(lineLayoutFile());
}

// Logs the error number with the header layout file path, then shows the same message to the
// operator.
void DeliveryNoteList::settingsNotSaved() {
    const QString message =
        QStringLiteral("窗口关闭时出错，请将此错误报告给我们。错误号：") + QString::number(CloseSaveFailed);
    writeErrorLog(message + u' ' + headerLayoutFile(), appPaths().logFile, CloseSaveFailed);
    showInfo(message);
}

// Reading ----------------------------------------------------------------------------------------

QStringList DeliveryNoteList::firstLoadQueries() const {
    // The ends of the date tree, read with the first page.
    return NoteYears::boundsQueries();
}

// Results 0 and 1 come from the two bounds queries in order; value() gives an empty table for a
// missing one. The tree is built relative to today.
void DeliveryNoteList::firstLoaded(const QList<DataTable> &results) {
    NoteYears years;
    years.build(results.value(0), results.value(1), Clock::today());
    m_filterPanel->setYears(years);
    m_filterPanel->showFilter(m_filter);
}

// An empty page clears the lines and cancels any pending read of a row that is no longer there.
void DeliveryNoteList::pageLoaded() {
    if (list().page().rowCount() == 0) {
        m_linesTimer.stop();
        showLines(DataTable(), {});
        return;
    }
    // The first note's lines right after the page is on the screen; later moves wait.
    m_linesTimer.start(0);
}

// Stopping first means a direct call from setLinesShown or rowMerged also drops a pending timed
// read of the same row.
void DeliveryNoteList::loadLines() {
    m_linesTimer.stop();
    const QString key = currentSerialKey();
    // Hidden lines or no current note: an empty table with an empty key, so linesSerialKey reads
    // empty.
    if (!m_linesShown || key.isEmpty()) {
        showLines(DataTable(), {});
        return;
    }
    DataModule *dm = DataModule::instance();
    VariantArray results;
    DataTable lines;
    // A failed read or an unreadable packet shows a message and leaves the previously shown lines
    // and key in place.
    if (!dm || !dm->readText({NoteQueries::linesSql(m_lineColumns, key)}, results, Permissions::NoneNeeded) ||
        !DataPacket::load(results.value(0), lines)) {
        showInfo(QStringLiteral("取得单据详情时出错！"));
        return;
    }
    showLines(std::move(lines), key);
}

// Display formats are applied before the table is swapped in, then the grid's model refreshes from
// m_lines.
void DeliveryNoteList::showLines(DataTable lines, const QString &serialKey) {
    m_lineColumns.applyDisplayFormats(lines);
    m_lines = std::move(lines);
    m_linesKey = serialKey;
    m_lineGrid->tableModel()->refresh();
}

// Filters, search --------------------------------------------------------------------------------

void DeliveryNoteList::applyFilter(const NoteListFilter &next) {
    // Before the first load the panel is reset to the filter in force and nothing is read.
    if (!isLoaded()) {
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
    // A failed load resets the panel and keeps m_filter; on success the search is cleared, so
    // isSearchShown turns false, and its node leaves the panel.
    if (!load(next.condition(), 1, true)) {
        m_filterPanel->showFilter(m_filter);
        return;
    }
    m_filter = next;
    m_search.clear();
    m_filterPanel->showFilter(m_filter);
    m_filterPanel->removeSearchNode();
}

void DeliveryNoteList::searchShown() {
    // A search looks at every note, whatever the filter panel shows.
    m_search = list().condition();
    m_filterPanel->showSearchNode();
}

// The height is captured only when hiding lines that are on screen, so fitLines restores the
// operator's last height on showing them again.
void DeliveryNoteList::setLinesShown(bool shown) {
    if (m_linesShown && !shown && m_lineGrid->isVisible())
        m_linesHeight = m_gridSplitter->sizes().value(1);
    m_linesShown = shown;
    m_lineGrid->setVisible(shown);
    m_linesToggle->setText(shown ? QStringLiteral("∨") : QStringLiteral("∧"));
    if (isVisible())
        fitLines();
    // Lines were cleared or left stale while hidden, so showing them reads the current note's
    // lines again.
    if (shown && isLoaded())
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
    // The message names the refused command by the word passed in.
    showInfo(QStringLiteral("当前用户没有“") + word + QStringLiteral("”权限！"));
    return false;
}

// An invalid QVariant when there is no row or the row is past the page; callers then read 0, so
// the version becomes 0, YSH 0 passes the audited check and YX 0 is refused as voided.
QVariant DeliveryNoteList::currentValue(const QString &field) const {
    const int row = grid()->currentRow();
    return row < 0 || row >= list().page().rowCount() ? QVariant() : list().page().value(row, field);
}

qint64 DeliveryNoteList::currentVersion() const {
    return currentValue(QStringLiteral("XGCS")).toLongLong();
}

// Adding passes an empty serial key.
void DeliveryNoteList::openEntry(DisplayMode mode, const QString &word) {
    // The one way to the entry form: it tells the operator itself while it is not there yet.
    openEntryForm(this, EntryClass, EntrySettings, mode,
                  mode == DisplayMode::Add ? QString() : currentSerialKey(), word);
}

// The print permission is checked inside printDocument, which shows the given refusal text.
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
    // A nonzero YSH marks an audited note, which is refused before the entry form opens.
    if (currentValue(QStringLiteral("YSH")).toInt() != 0) {
        showInfo(QStringLiteral("单据已审核，如需修改请先反审本单！"));
        return;
    }
    openEntry(DisplayMode::Edit, QStringLiteral("修改"));
}

void DeliveryNoteList::voidNote() {
    if (hasCurrentNote() && allowed(Permissions::DeliveryNoteVoid, QStringLiteral("作废")))
        report(NoteListCommands(*DataModule::instance(), handle(), list().columns())
                   .voidNote(currentSerialKey(), currentVersion()));
}

void DeliveryNoteList::restoreNote() {
    if (hasCurrentNote() && allowed(Permissions::DeliveryNoteRestore, QStringLiteral("恢复")))
        report(NoteListCommands(*DataModule::instance(), handle(), list().columns())
                   .restoreNote(currentSerialKey(), currentVersion()));
}

void DeliveryNoteList::deleteNote() {
    if (!hasCurrentNote() || !allowed(Permissions::DeliveryNoteDelete, QStringLiteral("删除")))
        return;
    // Nothing is sent unless the operator confirms.
    if (!askYesNo(QStringLiteral("此操作将彻底从数据库中删除本单据，不可恢复！！！")))
        return;
    report(NoteListCommands(*DataModule::instance(), handle(), list().columns())
               .deleteNote(currentSerialKey(), currentVersion()));
}

void DeliveryNoteList::auditNote() {
    if (hasCurrentNote() && allowed(Permissions::DeliveryNoteAudit, QStringLiteral("审核")))
        report(NoteListCommands(*DataModule::instance(), handle(), list().columns())
                   .audit(currentSerialKey(), currentVersion()));
}

void DeliveryNoteList::unauditNote() {
    if (hasCurrentNote() && allowed(Permissions::DeliveryNoteUnaudit, QStringLiteral("反审")))
        report(NoteListCommands(*DataModule::instance(), handle(), list().columns())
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
    // The prompt shows the balance YJYE, and the input starts with the current amount, both
    // formatted to the amount decimals: with 2 decimals a stored 12.5 reads 12.50.
    const int decimals = systemSettings().amountDecimals;
    const QString balance = formatNumber(decimals, currentValue(QStringLiteral("YJYE")).value<Money>());
    QString input = formatNumber(
        decimals, currentValue(received ? QStringLiteral("YJJE") : QStringLiteral("YHJE")).value<Money>());
    if (!inputBox(NoteListCommands::amountPrompt(which, balance), input))
        return;
    QString refusal;
    // Unreadable input shows the refusal text from amountFromInput and sends nothing.
    const std::optional<Money> amount = NoteListCommands::amountFromInput(input, &refusal);
    if (!amount) {
        showInfo(refusal);
        return;
    }
    NoteListCommands commands(*DataModule::instance(), handle(), list().columns());
    report(received ? commands.setReceived(currentSerialKey(), *amount, currentVersion())
                    : commands.setDiscount(currentSerialKey(), *amount, currentVersion()));
}

void DeliveryNoteList::report(NoteListCommands::Outcome done) {
    // The page shows the change at once (the published command merges it again, unchanged):
    // the next command on the note must act on the version it has now.
    if (done.ok)
        executeCommand(&done.command);
    // The message is shown whether or not the command succeeded.
    showInfo(done.message);
}

void DeliveryNoteList::batchSettle() {
    // Only an accepted dialog runs the settlement.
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

void DeliveryNoteList::rowMerged(const PageMerge &step) {
    // After any kind of merge, the filter panel's date tree takes in the row's business date.
    switch (step.action) {
    case PageMerge::Action::Append:
        // Appends reload the lines only when marked own.
        if (step.own)
            loadLines();
        break;
    case PageMerge::Action::Update:
        // The current note's lines may have changed with it.
        if (step.row == grid()->currentRow())
            loadLines();
        break;
    case PageMerge::Action::Remove:
        // Every removal reloads, because the current row may now be another note or none.
        loadLines();
        break;
    default:
        break;
    }
    m_filterPanel->includeDate(step.businessDate);
}

void DeliveryNoteList::refreshDecimals() {
    // Only the decimal places come from the new settings; the operator's layouts stay.
    PagedListWindow::refreshDecimals();
    // The line grid takes the new decimals too, beside the header grid refreshed by the base.
    m_lineLayout->refreshDecimals();
}
