/*
 * Runs one reconciliation statement at a time. The condition panel's request hands the conditions
 * and m_columns to m_reconciliation, and a started run locks sorting and shows a running state
 * with cancel. When the run finishes, the new rows go into m_rows for the grid, or the sort shown
 * before is restored. ColumnLayout edits the sort in m_columns, and a sort change reads the
 * statement again through resort. The column layout is loaded from the account set's folder when
 * the form is shown and saved when it closes.
 */
#include "ReconciliationWindow.h"

#include "ColumnLayout.h"
#include "DataModule.h"
#include "DialogService.h"
#include "FormOpening.h"
#include "GlobalInfo.h"
#include "ListGrid.h"
#include "StatisticsConditionPanel.h"
#include "StatisticsPrintWindow.h"

#include <QDir>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString EntryClass = QStringLiteral("DeliveryNoteEntry");

} // namespace

ReconciliationWindow::ReconciliationWindow(ReconciliationKind kind, QWidget *parent)
    : StatisticsWindow(ReconciliationDefinition::of(kind).caption, parent), m_reconciliation(kind) {
    setObjectName(kind == ReconciliationKind::Lines ? QStringLiteral("FrmSonHuoMinXiTonJi")
                                                    : QStringLiteral("FrmSonHuoDanJuTonJi"));
    addCommand("BtnView", QStringLiteral("查看单据"), [this] { viewNote(); });
    addCommand("BtnColumns", QStringLiteral("置列显示"), [this] { editColumns(); });
    addCommand("BtnPrint", QStringLiteral("打印报表"), [this] { print(); });
    addCommand("BtnExcel", QStringLiteral("保存Excel"), [this] { saveAsExcel(); });

    m_sortButton = new QToolButton(this);
    m_sortButton->setObjectName(QStringLiteral("BtnSort"));
    m_sortButton->setToolTip(QStringLiteral("排序方式设置"));
    titleBar()->addWidget(m_sortButton, 0, Qt::AlignRight);

    m_grid = new ListGrid(this);
    m_grid->setObjectName(QStringLiteral("DbGrd1"));
    resultLayout()->addWidget(m_grid);
    // The layout starts from the definition's default columns and works on m_columns, the same set
    // that produce and resort pass to the reconciliation.
    m_layout = new ColumnLayout(m_grid, m_columns, definition().defaultColumns, this);
    m_layout->setSortButton(m_sortButton);

    conditionPanel()->setPanels(definition().panels);
    connect(conditionPanel(), &StatisticsConditionPanel::produceRequested, this,
            &ReconciliationWindow::produce);
    connect(m_layout, &ColumnLayout::sortChanged, this, &ReconciliationWindow::resort);
    connect(&m_reconciliation, &Reconciliation::finished, this, &ReconciliationWindow::finished);
    // Activating a grid row views its note, as the view command does.
    connect(m_grid, &ListGrid::rowActivated, this, [this] { viewNote(); });
}

ReconciliationWindow::~ReconciliationWindow() = default;

void ReconciliationWindow::initialize() {
    m_settingsName = definition().settingsName;
    // The layout folder is the current account set's path, so each account set keeps its own
    // layout file.
    m_iniFile = currentAccountSet().iniFile;
    m_layoutFolder = currentAccountSet().path;
    StatisticsWindow::initialize();
}

QString ReconciliationWindow::layoutFile() const {
    return definition().layoutFile(m_layoutFolder);
}

void ReconciliationWindow::formShown() {
    StatisticsWindow::formShown();
    // No result is shown until a statement succeeds.
    m_layout->load(layoutFile());
    m_layout->showResult(false);
}

void ReconciliationWindow::formClosing() {
    StatisticsWindow::formClosing();
    // A layout that cannot be written costs the operator only the arrangement.
    if (!m_layout->save(layoutFile()))
        qWarning("ReconciliationWindow: cannot write %s", qPrintable(layoutFile()));
}

void ReconciliationWindow::produce() {
    conditionPanel()->trimTexts();
    // A false return means nothing started, so the running state is not entered and the last
    // statement stays on screen.
    if (m_reconciliation.produce(*DataModule::instance(), conditionPanel()->conditions(), m_columns))
        started();
}

void ReconciliationWindow::resort() {
    // Before any statement there is nothing to read again in the new order.
    if (m_reconciliation.resort(*DataModule::instance(), m_columns))
        started();
    else
        m_layout->showSortArrows();
}

void ReconciliationWindow::started() {
    // A new order now would replace the statement running by the last one re-sorted.
    m_layout->setTitleClicksAccepted(false);
    m_sortButton->setEnabled(false);
    beginRunning([this] { m_reconciliation.cancel(); });
}

// The sort button comes back whatever the outcome; on success the new rows replace the shown ones.
void ReconciliationWindow::finished(bool ok) {
    endRunning();
    m_sortButton->setEnabled(true);
    if (ok) {
        showResult();
        return;
    }
    // The rows on the screen stay in the order they were read in; so do the titles' arrows.
    if (m_reconciliation.current())
        restoreSort(m_shownSort);
    // Title clicks return only when there are rows to re-sort. With none, as before the first
    // statement, they stay off after started turned them off.
    m_layout->setTitleClicksAccepted(m_rows.rowCount() > 0);
}

void ReconciliationWindow::showResult() {
    const ReconciliationResult *result = m_reconciliation.current();
    // The grid is detached before m_rows is reassigned and attached again afterwards, so it never
    // reads the table while it changes.
    m_grid->setTable(nullptr);
    m_rows = result->rows;
    m_grid->setTable(&m_rows);
    m_layout->setTotals(definition().footerFields);
    m_layout->showResult(m_rows.rowCount() > 0);
    // Records the sort that produced these rows, which finished restores if a later run fails.
    m_shownSort = sortState();
    m_grid->setCurrentRow(0);
}

ReconciliationWindow::SortState ReconciliationWindow::sortState() const {
    return {m_columns.sortFields, m_columns.sortDirections, m_columns.sortField, m_columns.sortDirection,
            m_columns.sortType};
}

void ReconciliationWindow::restoreSort(const SortState &state) {
    m_columns.sortFields = state.fields;
    m_columns.sortDirections = state.directions;
    m_columns.sortField = state.field;
    m_columns.sortDirection = state.direction;
    m_columns.sortType = state.type;
    m_layout->showSortArrows();
    m_sortButton->setText(m_columns.sortButtonCaption());
}

bool ReconciliationWindow::requireRows() const {
    if (m_rows.rowCount() > 0)
        return true;
    showInfo(QStringLiteral("当前没有可供操作的记录！"));
    return false;
}

void ReconciliationWindow::viewNote() {
    if (!requireRows())
        return;
    // A current row of -1 (no selection) falls back to row 0.
    const int row = qMax(0, m_grid->currentRow());
    // Opens the note in View mode by the row's LSH value, with the definition's own settings name
    // for the entry form.
    openEntryForm(this, EntryClass, definition().noteSettingsName, DisplayMode::View,
                  m_rows.value(row, QStringLiteral("LSH")).toString(), QStringLiteral("查看单据"));
}

void ReconciliationWindow::editColumns() {
    m_layout->editColumns();
}

void ReconciliationWindow::print() {
    if (!requireRows())
        return;
    const ReconciliationResult *result = m_reconciliation.current();
    StatisticsPrintRequest request;
    request.kind = definition().printKind;
    request.templateType = definition().templateType;
    // The request points into the current result, which must stay alive while printStatistics
    // runs.
    request.rows = &result->rows;
    request.conditionRecord = &result->conditionRecord;
    printStatistics(*DataModule::instance(), request, this);
}

void ReconciliationWindow::saveAsExcel() {
    // The file always goes to the home folder and is named after the caption; for example, caption
    // X gives X.xlsx there.
    m_grid->saveAsExcel(QDir::home().filePath(definition().caption + QStringLiteral(".xlsx")));
}
