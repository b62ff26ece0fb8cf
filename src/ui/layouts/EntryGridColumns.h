#pragma once

#include "ColumnSet.h"

class QTableView;
class QTableWidget;

// The header of an entry grid on a table widget from a column set: column 0 "序号" (30 wide), then
// one column per filled-in column, titled by caption (ColumnSet::entryGridColumns).
void fillEntryGridColumns(const ColumnSet &cols, QTableWidget *grid);
// The entry grid's columns in on-screen order (titles and widths), for
// ColumnSet::takeOrderAndWidthsFromEntryGrid.
QList<GridColumnState> entryGridColumnStates(const QTableView *grid);
