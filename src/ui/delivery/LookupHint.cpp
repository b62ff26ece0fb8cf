/*
 * Shows up to a set number of master records matching typed text in a sky-blue frame: a bar with a
 * title, a ">>" column-settings button and a close button, above a ListGrid bound to the member
 * table m_rows. The window calls requestSearch on each change of the text, which restarts a
 * single-shot pause timer; only when it fires does searchNow run the HintSearch with the column
 * set's field names and the row cap from the system settings. A successful search replaces m_rows,
 * makes the first row current and raises rowsFound; an empty result hides the frame instead. next,
 * previous and currentRecord then let the window move through the rows and take one. setUp must
 * run before saveLayout can write anything.
 */
#include "LookupHint.h"

#include "ColumnSettingsDialog.h"
#include "DataModule.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "ListGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The field names of the set in its column order, handed to the search as the fields to read.
QStringList fieldsOf(const ColumnSet &columns) {
    QStringList fields;
    for (const ColumnInfo &c : columns.columns)
        fields << c.fieldName;
    return fields;
}

} // namespace

LookupHint::LookupHint(const HintSource &source, const QString &settingsName, QWidget *parent)
    : QFrame(parent), m_search(source), m_settingsName(settingsName), m_grid(new ListGrid(this)) {
    setObjectName(settingsName);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xCD, 0xEB, 0xF8)); // sky blue
    setPalette(pal);
    // The frame, both buttons and the grid refuse the focus, so the field the operator types in
    // keeps it while the hint is up.
    setFocusPolicy(Qt::NoFocus);

    auto *columnsButton = new QToolButton(this);
    columnsButton->setObjectName(QStringLiteral("btnColumns"));
    columnsButton->setText(QStringLiteral(">>"));
    auto *closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    closeButton->setText(QStringLiteral("×"));
    for (QToolButton *b : {columnsButton, closeButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
    }
    m_bar = new QWidget(this);
    auto *top = new QHBoxLayout(m_bar);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new QLabel(QStringLiteral("实时提示"), m_bar));
    top->addStretch();
    top->addWidget(columnsButton);
    top->addWidget(closeButton);

    m_grid->setObjectName(QStringLiteral("DbGrd1"));
    m_grid->setFocusPolicy(Qt::NoFocus);
    // The grid shows m_rows itself; searchNow overwrites that table in place and rebinds it.
    m_grid->setTable(&m_rows);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 3);
    layout->setSpacing(2);
    layout->addWidget(m_bar);
    layout->addWidget(m_grid);

    m_pause.setSingleShot(true);
    m_pause.setInterval(Pause);
    // The lambda searches m_pendingText as it stands when the timer fires, so only the last text
    // of a burst is searched.
    connect(&m_pause, &QTimer::timeout, this, [this] { searchNow(m_pendingText); });
    connect(closeButton, &QToolButton::clicked, this, &LookupHint::dismiss);
    connect(columnsButton, &QToolButton::clicked, this, &LookupHint::configureColumns);
    connect(m_grid, &ListGrid::rowActivated, this, &LookupHint::rowChosen);
    hide();
}

void LookupHint::setUp(const QString &layoutFolder) {
    // Default columns first, then the saved layout over them; the folder is joined to the name as
    // is, so it must end with a separator.
    m_search.source().columns(m_columns);
    m_layoutFile = layoutFolder + m_settingsName + QStringLiteral("_db1.db");
    m_columns.loadLayout(m_layoutFile);
    m_grid->setColumnSet(m_columns);
}

void LookupHint::saveLayout() {
    // Before setUp the file name is empty and nothing is written.
    if (m_layoutFile.isEmpty())
        return;
    // The operator may have moved or resized columns in the grid, so its state is taken into the
    // set before writing.
    m_columns.takeOrderAndWidthsFromDataGrid(m_grid->columnStates());
    m_columns.saveLayout(m_layoutFile);
}

void LookupHint::requestSearch(const QString &text) {
    m_pendingText = text.trimmed();
    if (m_pendingText.isEmpty()) {
        dismiss();
        return;
    }
    // start() on a running timer restarts it: each keystroke within Pause ms of the last pushes
    // the search back again.
    m_pause.start();
}

void LookupHint::dismiss() {
    m_pause.stop();
    hide();
}

bool LookupHint::searchNow(const QString &text) {
    // A search run directly cancels one still waiting, which would otherwise repeat it when the
    // timer fires.
    m_pause.stop();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        hide();
        return true;
    }
    DataModule *dm = DataModule::instance();
    DataTable found;
    // On failure m_rows and m_rowsText stay as they were, so the rows shown earlier remain.
    if (!dm || !m_search.search(*dm, fieldsOf(m_columns), trimmed, systemSettings().lookupHintRows, found)) {
        showInfo(QStringLiteral("实时提示失败！"));
        return false;
    }
    // The grid is unbound while m_rows is overwritten and reformatted, and bound again to the
    // finished table.
    m_grid->setTable(nullptr);
    m_rows = found;
    m_rowsText = trimmed;
    m_columns.applyDisplayFormats(m_rows);
    m_grid->setTable(&m_rows);
    if (m_rows.rowCount() == 0) {
        // Nothing to propose: the field goes on as typed.
        hide();
        return true;
    }
    // The first row is made current so Enter can take it without any Up or Down.
    m_grid->setCurrentRow(0);
    emit rowsFound();
    return true;
}

void LookupHint::configureColumns() {
    // The dialog starts from the order and widths on screen; after a cancel the set keeps them but
    // the grid is not rebuilt.
    m_columns.takeOrderAndWidthsFromDataGrid(m_grid->columnStates());
    ColumnSettingsDialog dialog(m_columns, ColumnSettingsDialog::Mode::Display, this);
    if (dialog.exec() == QDialog::Accepted)
        m_grid->setColumnSet(m_columns);
}

int LookupHint::heightFor(int rows) const {
    const QMargins m = layout()->contentsMargins();
    // Margins, bar, spacing, the grid's frame on both sides, its header, the rows, the horizontal
    // scroll bar and this frame on both sides; rows is clamped to 1..8, so 0 rows leaves room for
    // one and 20 rows for eight.
    return m.top() + m.bottom() + m_bar->sizeHint().height() + layout()->spacing() +
           2 * m_grid->frameWidth() + m_grid->horizontalHeader()->sizeHint().height() +
           std::clamp(rows, 1, 8) * m_grid->verticalHeader()->defaultSectionSize() +
           m_grid->horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
}

int LookupHint::currentRow() const {
    return m_grid->currentRow();
}

void LookupHint::next() {
    if (m_rows.rowCount() > 0)
        m_grid->setCurrentRow(std::min(currentRow() + 1, m_rows.rowCount() - 1));
}

void LookupHint::previous() {
    if (m_rows.rowCount() > 0)
        m_grid->setCurrentRow(std::max(currentRow() - 1, 0));
}

QVariantMap LookupHint::currentRecord() const {
    QVariantMap record;
    const int r = currentRow();
    if (r < 0 || r >= m_rows.rowCount())
        return record;
    for (int c = 0; c < m_rows.fieldCount(); ++c)
        record.insert(m_rows.fields()[c].name.toLower(), m_rows.value(r, c));
    return record;
}
