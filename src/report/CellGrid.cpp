/*
 * Builds the grid in two passes. The first pass stacks the pages by their heights and collects the
 * edges of every text object into one Edges collector per axis, which rounds them to 0.1 mm and
 * merges edges that lie close together. The second pass places each text by looking up the indexes
 * of its edges, clamps it to the grid, and drops it if any of its cells is already taken. Cells
 * point into the document's page items, so the document must outlive the grid.
 */
#include "CellGrid.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal MinimumGap = 0.5; // millimetres

// Sorted edges, each snapped onto the last kept one when closer than MinimumGap.
class Edges {
public:
    // Rounds to tenths of a millimetre (12.34 -> 12.3). index() rounds the same way, so a value
    // looked up later matches the one added.
    void add(qreal v) { m_raw << std::round(v * 10) / 10; }

    // Each edge is compared with the last kept edge, not with the previous raw one. Raw 10.0,
    // 10.3, 10.6 keeps 10.0 and 10.6, and 10.3 maps to the index of 10.0.
    void finish() {
        std::sort(m_raw.begin(), m_raw.end());
        for (qreal v : m_raw) {
            if (!m_kept.isEmpty() && v - m_kept.last() < MinimumGap) {
                m_index.insert(v, int(m_kept.size()) - 1);
                continue;
            }
            m_index.insert(v, int(m_kept.size()));
            m_kept << v;
        }
    }

    // Every value looked up here went through add() first, so it has an entry.
    int index(qreal v) const { return m_index.value(std::round(v * 10) / 10, 0); }
    const QList<qreal> &kept() const { return m_kept; }

    // n kept edges give n-1 column widths or row heights.
    QList<qreal> sizes() const {
        QList<qreal> s;
        for (int i = 1; i < m_kept.size(); ++i)
            s << m_kept[i] - m_kept[i - 1];
        return s;
    }

private:
    QList<qreal> m_raw;
    QList<qreal> m_kept;
    QMap<qreal, int> m_index;
};

} // namespace

CellGrid::CellGrid(const ReportDocument &document) {
    Edges xs, ys;
    QList<qreal> pageTops;
    // Running offset that puts each page below the one before it. Each page top and the final
    // bottom become row edges, so pages start on a row border.
    qreal top = 0;
    xs.add(0);
    for (const ReportPage &page : document.pages) {
        pageTops << top;
        ys.add(top);
        for (const PageItem &item : page.items) {
            if (item.object->kind != ObjectKind::Text)
                continue;
            xs.add(item.rect.left());
            xs.add(item.rect.right());
            ys.add(top + item.rect.top());
            ys.add(top + item.rect.bottom());
        }
        top += page.size.height();
    }
    ys.add(top);
    xs.finish();
    ys.finish();
    m_columnWidths = xs.sizes();
    m_rowHeights = ys.sizes();
    // The row that starts at a page's top edge. With two 297 mm pages, the break is the row whose
    // edge is 297, unless a text edge within 0.5 mm absorbed it.
    for (int p = 1; p < pageTops.size(); ++p)
        m_pageBreaks << ys.index(pageTops[p]);

    QSet<qint64> taken;
    // At least 1, so the r * columns + c key stays distinct per row even on a grid with no
    // columns.
    const qint64 columns = qMax<qint64>(1, m_columnWidths.size());
    for (int p = 0; p < document.pages.size(); ++p)
        for (const PageItem &item : document.pages[p].items) {
            if (item.object->kind != ObjectKind::Text)
                continue;
            Cell cell;
            cell.item = &item;
            cell.column = xs.index(item.rect.left());
            cell.row = ys.index(pageTops[p] + item.rect.top());
            // A span is at least 1, so a text whose two edges merged into one still gets a cell.
            cell.columnSpan = qMax(1, xs.index(item.rect.right()) - cell.column);
            cell.rowSpan = qMax(1, ys.index(pageTops[p] + item.rect.bottom()) - cell.row);
            // A text that starts on the last border has no column or row left to occupy.
            if (cell.column >= m_columnWidths.size() || cell.row >= m_rowHeights.size())
                continue;
            cell.columnSpan = qMin<int>(cell.columnSpan, int(m_columnWidths.size()) - cell.column);
            cell.rowSpan = qMin<int>(cell.rowSpan, int(m_rowHeights.size()) - cell.row);
            // The whole area is checked, not only the first cell. A text listed earlier on the
            // page keeps the cells and a later overlapping one is dropped.
            bool free = true;
            for (int r = cell.row; r < cell.row + cell.rowSpan && free; ++r)
                for (int c = cell.column; c < cell.column + cell.columnSpan && free; ++c)
                    free = !taken.contains(r * columns + c);
            if (!free)
                continue;
            for (int r = cell.row; r < cell.row + cell.rowSpan; ++r)
                for (int c = cell.column; c < cell.column + cell.columnSpan; ++c)
                    taken.insert(r * columns + c);
            m_cells << cell;
        }
    // Kept areas never overlap, so no two cells share a start, and the order is fully determined.
    std::sort(m_cells.begin(), m_cells.end(), [](const Cell &a, const Cell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
}

// Counts the digits right after the last dot: "1,234.50" -> 2, "12." -> 0, no dot -> 0.
int CellGrid::shownDecimals(const QString &text) {
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 0)
        return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < text.size() && text[i].isDigit(); ++i)
        ++n;
    return n;
}
