/*
 * Translates between a column set and the header of an entry grid: one function writes captions
 * and widths into a table widget, the other reads titles and widths back in on-screen order.
 */
#include "EntryGridColumns.h"

#include <QHeaderView>
#include <QTableWidget>

void fillEntryGridColumns(const ColumnSet &cols, QTableWidget *grid) {
    const QList<GridColumnState> columns = cols.entryGridColumns();
    grid->setColumnCount(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        // Existing header items are reused, so calling this again on the same grid only retitles
        // and resizes the columns.
        QTableWidgetItem *item = grid->horizontalHeaderItem(c);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setHorizontalHeaderItem(c, item);
        }
        item->setText(columns[c].title);
        grid->setColumnWidth(c, columns[c].width);
    }
}

QList<GridColumnState> entryGridColumnStates(const QTableView *grid) {
    QList<GridColumnState> states;
    const QHeaderView *header = grid->horizontalHeader();
    const QAbstractItemModel *model = grid->model();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const QString title = model ? model->headerData(logical, Qt::Horizontal).toString() : QString();
        // A hidden column is reported as width 0; the field name is left empty, since the entry
        // grid's header carries only titles.
        const int width = header->isSectionHidden(logical) ? 0 : header->sectionSize(logical);
        states.append({QString(), title, width});
    }
    return states;
}
