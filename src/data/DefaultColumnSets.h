#pragma once

#include "ColumnSet.h"

// A default column set: fills `columns` with the built-in columns of one list. Widths,
// alignments and modes are reset; each position keeps the order number it had. Decimal places
// come from systemSettings() as it is when the procedure runs.
using DefaultColumns = void (*)(ColumnSet &columns);

void defaultProductColumns(ColumnSet &columns);
void defaultPartnerColumns(ColumnSet &columns);
void defaultEmployeeColumns(ColumnSet &columns);
void defaultNoteColumns(ColumnSet &columns);
void defaultNoteLineColumns(ColumnSet &columns);
void defaultLineReconciliationColumns(ColumnSet &columns);
void defaultSalesOverallColumns(ColumnSet &columns);
void defaultSalesOverallByCustomerColumns(ColumnSet &columns);
void defaultSalesOverallByHandlerColumns(ColumnSet &columns);
void defaultSalesDetailColumns(ColumnSet &columns);
void defaultSalesDetailByCustomerColumns(ColumnSet &columns);
void defaultSalesDetailByHandlerColumns(ColumnSet &columns);
void defaultSalesDetailByProductColumns(ColumnSet &columns);
void defaultAccountSetColumns(ColumnSet &columns);
