#pragma once

#include <QString>
#include <Qt>

// One column of the list grid, as setColumnSet builds it from a column set.
struct GridColumn {
    QString fieldName; // the table field it shows (matched without case)
    QString title;     // the caption, sort arrows included
    int width = 80;
    Qt::Alignment alignment = Qt::AlignCenter;
    bool visible = true;
    bool checkBox = false; // a yes/no column: "1" checked, "0" unchecked
    int decimals = -1;     // the places of a number column (-1: not a number)
};
