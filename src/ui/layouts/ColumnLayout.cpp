/*
 * Ties a ListGrid to a ColumnSet. load fills the set from its defaults and then the layout file,
 * and showColumns pushes it into the grid with arrows and totals. Each edit (column dialog, sort
 * dialog, title click) changes the set first, then rebuilds the grid or emits sortChanged. Before
 * the set is saved or edited, the grid's current order and widths are copied back into it.
 */
#include "ColumnLayout.h"

#include "ColumnSet.h"
#include "ColumnSettingsDialog.h"
#include "DataTableModel.h"
#include "ListGrid.h"
#include "SortSettingsDialog.h"

#include <QAbstractButton>

ColumnLayout::ColumnLayout(ListGrid *grid, ColumnSet &columns, DefaultColumns defaults, QWidget *window)
    : QObject(window), m_grid(grid), m_columns(columns), m_defaults(defaults), m_window(window) {
    connect(m_grid, &ListGrid::titleClicked, this, &ColumnLayout::titleClicked);
}

void ColumnLayout::load(const QString &layoutFile) {
    // Defaults first, so the layout file only overlays them.
    m_defaults(m_columns);
    m_columns.loadLayout(layoutFile);
    showColumns();
    if (m_sortButton)
        m_sortButton->setText(m_columns.sortButtonCaption());
}

bool ColumnLayout::save(const QString &layoutFile) {
    // Takes the widths and order the operator left in the grid before writing.
    m_columns.takeOrderAndWidthsFromDataGrid(m_grid->columnStates());
    return m_columns.saveLayout(layoutFile);
}

void ColumnLayout::setSortButton(QAbstractButton *button) {
    m_sortButton = button;
    button->setText(m_columns.sortButtonCaption());
    connect(button, &QAbstractButton::clicked, this, &ColumnLayout::editSort);
}

void ColumnLayout::showSortArrows() {
    if (isSortable())
        m_grid->showSortArrows(m_columns);
}

void ColumnLayout::setTotals(const QStringList &sumFields) {
    m_sumFields = sumFields;
    m_totals = true;
    m_grid->setTotalsRow(m_sumFields);
}

void ColumnLayout::showResult(bool hasRows) {
    setTitleClicksAccepted(hasRows);
    showSortArrows();
}

void ColumnLayout::showColumns() {
    m_grid->setColumnSet(m_columns);
    showSortArrows();
    // Set again after each rebuild of the columns.
    if (m_totals)
        m_grid->setTotalsRow(m_sumFields);
}

bool ColumnLayout::editColumns() {
    // The dialog starts from what is on screen, so saving it does not undo columns the operator
    // dragged.
    m_columns.takeOrderAndWidthsFromDataGrid(m_grid->columnStates());
    ColumnSettingsDialog dialog(m_columns, ColumnSettingsDialog::Mode::Display, m_window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    showColumns();
    return true;
}

bool ColumnLayout::editSort() {
    SortSettingsDialog dialog(m_columns, m_window);
    const bool saved = dialog.exec() == QDialog::Accepted;
    if (saved)
        emit sortChanged();
    if (m_sortButton)
        m_sortButton->setText(m_columns.sortButtonCaption());
    return saved;
}

// Ignored unless the grid has a sort button and title clicks are accepted; titleClick reports
// whether the order changed.
void ColumnLayout::titleClicked(const QString &fieldName) {
    // An unknown sort type (an edited layout file) shows its message and reads again all the same.
    if (isSortable() && m_titleClicksAccepted && m_columns.titleClick(fieldName))
        emit sortChanged();
}

void ColumnLayout::refreshDecimals() {
    // A fresh set from the defaults supplies only the new decimal places; the operator's order,
    // widths and visibility in m_columns are kept.
    ColumnSet fresh;
    m_defaults(fresh);
    m_columns.takeDecimalsFrom(fresh);
    // The current row is kept across the model refresh and set again after it.
    const int current = m_grid->currentRow();
    // With no table attached, the formats are skipped and only the model is refreshed.
    if (DataTable *rows = m_grid->table())
        m_columns.applyDisplayFormats(*rows);
    m_grid->tableModel()->refresh();
    m_grid->setCurrentRow(current);
}
