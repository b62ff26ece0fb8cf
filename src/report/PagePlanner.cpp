/*
 * Lays out a template's bands on pages, top to bottom in millimetres. Planner keeps the current y,
 * the list of pages and the row and line counters; run places the header, the master data rows,
 * the footer and the summary in that order. Every move to a new page goes through breakPage, which
 * closes the page with its page footer and opens the next with its page header (and the report
 * title on the first page only). m_footerTop, fixed in the constructor, is the lowest edge a body
 * band may reach.
 */
#include "PagePlanner.h"

namespace {

// Slack for floating-point sums, so a band ending exactly at m_footerTop still fits.
constexpr qreal Tolerance = 1e-6;

class Planner {
public:
    Planner(const ReportTemplate &report, const QList<qreal> &rowHeights)
        : m_report(report), m_rowHeights(rowHeights) {
        const PageSetup &page = report.page;
        const ReportBand *footer = report.band(BandType::PageFooter);
        // The page footer's room is reserved on every page, e.g. 297 mm paper, a 10 mm bottom
        // margin and a 15 mm page footer give 272.
        m_footerTop = page.size().height() - page.bottomMargin - (footer ? footer->height : 0);
    }

    QList<QList<PlacedBand>> run(int dataRows, int minimumRows) {
        startPage();
        const ReportBand *master = m_report.band(BandType::MasterData);
        const ReportBand *header = m_report.band(BandType::Header);
        const ReportBand *footer = m_report.band(BandType::Footer);
        const ReportBand *summary = m_report.band(BandType::ReportSummary);
        if (header)
            place(header);
        if (master) {
            // A master band without a data set prints once; rows past the data rows, up to
            // minimumRows, are empty fill copies.
            const int rows = master->dataSet.isEmpty() ? 1 : dataRows;
            const int total = qMax(rows, minimumRows);
            // What has to stay on the page of the last row.
            const qreal trailer = footer ? footer->height : (summary ? summary->height : 0);
            for (int r = 0; r < total; ++r) {
                const bool fill = r >= rows;
                // A data row takes its grown height from rowHeights, or the band's height when the
                // list has no entry for it.
                const qreal height = fill ? master->height : m_rowHeights.value(r, master->height);
                placeRow(master, header, fill ? -1 : r, fill, height, r == total - 1 ? trailer : 0);
            }
        }
        if (footer)
            place(footer);
        if (summary)
            place(summary);
        finishPage();
        return m_pages;
    }

private:
    void startPage() {
        m_pages.append(QList<PlacedBand>());
        m_y = m_report.page.topMargin;
        m_hasBody = false;
        m_rowsOnPage = 0;
        // m_pages already holds the new page, so a size of 1 means the first page.
        if (m_pages.size() == 1)
            if (const ReportBand *title = m_report.band(BandType::ReportTitle))
                put(title, title->height);
        if (const ReportBand *pageHeader = m_report.band(BandType::PageHeader))
            put(pageHeader, pageHeader->height);
    }

    void finishPage() {
        if (const ReportBand *footer = m_report.band(BandType::PageFooter)) {
            PlacedBand b;
            b.band = footer;
            b.top = m_footerTop;
            b.height = footer->height;
            m_pages.last() << b;
        }
    }

    // True when `height` fits below what the page holds, or the page holds no body band yet.
    bool fits(qreal height) const { return !m_hasBody || m_y + height <= m_footerTop + Tolerance; }

    // Where the body of a page after this one starts.
    qreal nextPageTop() const {
        // Top margin plus the page header; the report title is not counted because it prints on
        // the first page only.
        const ReportBand *pageHeader = m_report.band(BandType::PageHeader);
        return m_report.page.topMargin + (pageHeader ? pageHeader->height : 0);
    }

    void breakPage() {
        finishPage();
        startPage();
    }

    PlacedBand &put(const ReportBand *band, qreal height) {
        PlacedBand b;
        b.band = band;
        b.top = m_y;
        b.height = height;
        m_y += height;
        m_pages.last() << b;
        return m_pages.last().last();
    }

    // A body band that does not fit opens a new page first; fits lets it through on a page with no
    // body band yet, so an oversized band still prints and the loop ends.
    void place(const ReportBand *band) {
        if (!fits(band->height))
            breakPage();
        put(band, band->height);
        m_hasBody = true;
    }

    // `keepWith`: the height of what must print on the same page after this row.
    void placeRow(const ReportBand *master, const ReportBand *header, int row, bool fill, qreal height,
                  qreal keepWith) {
        const qreal headerHeight = header ? header->height : 0;
        // Whether the row, a repeated header and the trailer together fit on a fresh page; if not,
        // moving the row would not keep them together and it stays.
        const bool keepsRoomOnNextPage =
            nextPageTop() + headerHeight + height + keepWith <= m_footerTop + Tolerance;
        // The last row also moves when it fits alone but not with the trailer, the page already
        // has rows, and the next page has room. E.g. footer top 272, y 260, row 8, footer 10: 268
        // fits, 278 does not, so the row moves.
        if (!fits(height) ||
            (keepWith > 0 && m_rowsOnPage > 0 && !fits(height + keepWith) && keepsRoomOnNextPage)) {
            breakPage();
            // The header prints again above continued rows.
            if (header)
                put(header, header->height);
        }
        PlacedBand &b = put(master, height);
        b.row = row;
        b.fill = fill;
        // Fill rows get no line number, so m_lines counts data rows only, across all pages.
        if (!fill)
            b.line = ++m_lines;
        m_hasBody = true;
        ++m_rowsOnPage;
    }

    const ReportTemplate &m_report;
    // Refers to the caller's list, which must outlive the Planner; plan uses the Planner only
    // within its own call.
    const QList<qreal> &m_rowHeights;
    QList<QList<PlacedBand>> m_pages;
    qreal m_footerTop = 0;
    qreal m_y = 0;
    bool m_hasBody = false;
    int m_rowsOnPage = 0;
    int m_lines = 0;
};

} // namespace

QList<QList<PlacedBand>> PagePlanner::plan(const ReportTemplate &report, int dataRows, int minimumRows,
                                           const QList<qreal> &rowHeights) {
    return Planner(report, rowHeights).run(dataRows, minimumRows);
}
