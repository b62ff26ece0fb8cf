#pragma once

#include "ReportTemplate.h"

#include <QList>

// Where each band prints: the page, the top edge (millimetres from the paper's top), its height
// and, for the master data band, which data row or fill row it shows.
struct PlacedBand {
    const ReportBand *band = nullptr;
    qreal top = 0;
    qreal height = 0;  // the band's own, or more for a data row whose texts grow
    int row = -1;      // data row of the master data band; -1 for every other band and fill rows
    int line = 0;      // 1-based number of a data row, 0 otherwise
    bool fill = false; // an empty copy of the master data band
};

// Lays out the bands on pages.
//
// Every page: the page header at the top (after the report title on the first page) and the
// page footer at the bottom, whose room is kept free. Then the header, one master data band per
// data row, empty copies up to `minimumRows`, the footer and the report summary. A band that
// does not fit starts a new page; the header is printed again above continued rows. The footer
// never stands alone: when it does not fit below the last row, that row goes to the next page
// with it. A band taller than an empty page is printed anyway (cut at the bottom), so a layout
// always ends.
class PagePlanner final {
public:
    // Pages, each with its bands in print order (the page footer last). `rowHeights` holds the
    // height of each data row whose texts grow (missing: the band's height).
    static QList<QList<PlacedBand>> plan(const ReportTemplate &report, int dataRows, int minimumRows,
                                         const QList<qreal> &rowHeights = {});
};
