#include "EntryGridColumns.h"

#include <QHeaderView>
#include <QTableWidget>

void fillEntryGridColumns(const ColumnSet &cols, QTableWidget *grid) {
    const QList<GridColumnState> columns = cols.entryGridColumns();
    grid->setColumnCount(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        QTableWidgetItem *item = grid->horizontalHeaderItem(c);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setHorizontalHeaderItem(c, item);
        }
        item->setText(columns[c].title);
        grid->setColumnWidth(c, columns[c].width);
    }
}

QList<GridColumnState> entryGridColumnStates(const QTableWidget *grid) {
    QList<GridColumnState> states;
    const QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const QTableWidgetItem *item = grid->horizontalHeaderItem(logical);
        const int width = header->isSectionHidden(logical) ? 0 : header->sectionSize(logical);
        states.append({QString(), item ? item->text() : QString(), width});
    }
    return states;
}
