#pragma once

#include "TCols_lum.h"

class QTableWidget;

// The header of an entry grid from a column set: column 0 "序号" (30 wide), then one column per
// filled-in column, titled by caption. Entry grids find their columns by these titles.
void FillStrGrdCol(const TCols_lum &cols, QTableWidget *grid);
// The entry grid's columns in on-screen order (titles and widths), for
// TCols_lum::SetColSortAndWidthFromStrGrd.
QList<GridColumnState> StrGrdColumnStates(const QTableWidget *grid);
