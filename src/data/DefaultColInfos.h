#pragma once

#include "TCols_lum.h"

// A default column set: fills `LbzdVar` with the built-in columns of one list. Widths,
// alignments and modes are reset; each position keeps the order number it had. Decimal places
// come from XtszInfo as it is when the procedure runs.
using TLbzdSetProcedure = void (*)(TCols_lum &LbzdVar);

void SpzlLbzdSetPro(TCols_lum &LbzdVar);
void WldwLbzdSetPro(TCols_lum &LbzdVar);
void YgzlLbzdSetPro(TCols_lum &LbzdVar);
void ShdZbzdSetPro(TCols_lum &LbzdVar);
void ShdCbzdSetPro(TCols_lum &LbzdVar);
void ShMxZbzdSetPro(TCols_lum &LbzdVar);
void XstjZbzdSetPro(TCols_lum &LbzdVar);
void XstjAnKhZbzdSetPro(TCols_lum &LbzdVar);
void XstjAnJsrZbzdSetPro(TCols_lum &LbzdVar);
void XsMxtjZbzdSetPro(TCols_lum &LbzdVar);
void XsMxtjAnKhZbzdSetPro(TCols_lum &LbzdVar);
void XsMxtjAnJsrZbzdSetPro(TCols_lum &LbzdVar);
void XsMxtjAnSpZbzdSetPro(TCols_lum &LbzdVar);
void ZtxzLbzdSetPro(TCols_lum &LbzdVar);
