#pragma once

#include "ReportDocument.h"

#include <QList>

// The pages of a report as one spreadsheet grid: the edges of the text objects become column
// and row borders (edges closer than half a millimetre count as one), each text becomes one
// cell or a merged range, and the pages stand below one another with a page break between.
// Lines, rectangles and pictures have no cell; frames of texts become cell borders.
class CellGrid final {
public:
    struct Cell {
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
        const PageItem *item = nullptr;
    };

    explicit CellGrid(const ReportDocument &document);

    // Millimetres.
    const QList<qreal> &columnWidths() const { return m_columnWidths; }
    const QList<qreal> &rowHeights() const { return m_rowHeights; }
    // The first row of every page after the first.
    const QList<int> &pageBreaks() const { return m_pageBreaks; }
    // In row, then column order. A text whose first cell another text already took is left out.
    const QList<Cell> &cells() const { return m_cells; }

    // Decimals a number shows in the item's text ("12.50" -> 2), for the cell's number format.
    static int shownDecimals(const QString &text);

private:
    QList<qreal> m_columnWidths;
    QList<qreal> m_rowHeights;
    QList<int> m_pageBreaks;
    QList<Cell> m_cells;
};
