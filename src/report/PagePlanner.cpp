#include "PagePlanner.h"

namespace {

class Planner {
public:
    explicit Planner(const ReportTemplate &report) : m_report(report) {
        const PageSetup &page = report.page;
        const ReportBand *footer = report.band(BandType::PageFooter);
        m_footerTop = page.size().height() - page.bottomMargin - (footer ? footer->height : 0);
    }

    QList<QList<PlacedBand>> run(int dataRows, int minimumRows) {
        startPage();
        const ReportBand *master = m_report.band(BandType::MasterData);
        const ReportBand *header = m_report.band(BandType::Header);
        if (header)
            place(header);
        if (master) {
            const int rows = master->dataSet.isEmpty() ? 1 : dataRows;
            for (int r = 0; r < rows; ++r)
                placeRow(master, header, r, false);
            for (int r = rows; r < minimumRows; ++r)
                placeRow(master, header, -1, true);
        }
        if (const ReportBand *footer = m_report.band(BandType::Footer))
            place(footer);
        if (const ReportBand *summary = m_report.band(BandType::ReportSummary))
            place(summary);
        finishPage();
        return m_pages;
    }

private:
    void startPage() {
        m_pages.append(QList<PlacedBand>());
        m_y = m_report.page.topMargin;
        m_hasBody = false;
        if (m_pages.size() == 1)
            if (const ReportBand *title = m_report.band(BandType::ReportTitle))
                put(title);
        if (const ReportBand *pageHeader = m_report.band(BandType::PageHeader))
            put(pageHeader);
    }

    void finishPage() {
        if (const ReportBand *footer = m_report.band(BandType::PageFooter)) {
            PlacedBand b;
            b.band = footer;
            b.top = m_footerTop;
            m_pages.last() << b;
        }
    }

    // True when the band fits below what the page holds, or the page holds no body band yet.
    bool fits(const ReportBand *band) const { return !m_hasBody || m_y + band->height <= m_footerTop + 1e-6; }

    void breakPage() {
        finishPage();
        startPage();
    }

    PlacedBand &put(const ReportBand *band) {
        PlacedBand b;
        b.band = band;
        b.top = m_y;
        m_y += band->height;
        m_pages.last() << b;
        return m_pages.last().last();
    }

    void place(const ReportBand *band) {
        if (!fits(band))
            breakPage();
        put(band);
        m_hasBody = true;
    }

    void placeRow(const ReportBand *master, const ReportBand *header, int row, bool fill) {
        if (!fits(master)) {
            breakPage();
            if (header)
                put(header);
        }
        PlacedBand &b = put(master);
        b.row = row;
        b.fill = fill;
        if (!fill)
            b.line = ++m_lines;
        m_hasBody = true;
    }

    const ReportTemplate &m_report;
    QList<QList<PlacedBand>> m_pages;
    qreal m_footerTop = 0;
    qreal m_y = 0;
    bool m_hasBody = false;
    int m_lines = 0;
};

} // namespace

QList<QList<PlacedBand>> PagePlanner::plan(const ReportTemplate &report, int dataRows, int minimumRows) {
    return Planner(report).run(dataRows, minimumRows);
}
