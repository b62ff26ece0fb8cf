/*
 * Lays the pages of a ReportDocument one below the other, each centred horizontally inside a Gap
 * border, and maps the scroll bars to that column. Page sizes in millimetres become pixels at 96
 * dpi times the zoom, and pageTop and the content sizes are summed from them. For that reason
 * setDocument and setZoom refresh the scroll ranges before anything is painted. paintEvent draws
 * only the visible pages, taking each page's image from a small cache that is emptied whenever the
 * document or the zoom changes.
 */
#include "ReportPreview.h"

#include "ReportRenderer.h"

#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int Gap = 12;         // pixels around and between pages
constexpr qreal ScreenDpi = 96; // the zoom of 100 %: the paper's size at this resolution
constexpr int CachedPages = 12;

} // namespace

ReportPreview::ReportPreview(QWidget *parent) : QAbstractScrollArea(parent) {
    // The desk the pages lie on.
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    setFocusPolicy(Qt::StrongFocus);
}

void ReportPreview::setDocument(const ReportDocument *document) {
    m_document = document;
    m_images.clear();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void ReportPreview::setZoom(qreal zoom) {
    // The zoom is clamped to 5 %–1000 %, and an unchanged value keeps the cached images.
    zoom = qBound(0.05, zoom, 10.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // The scroll position is kept as a fraction of the old content height. At 500 of 2000 the
    // fraction is 0.25, so when the zoom doubles and the content grows to about 4000, the view
    // moves to 1000.
    const qreal relative = contentHeight() > 0 ? qreal(verticalScrollBar()->value()) / contentHeight() : 0;
    m_zoom = zoom;
    m_images.clear();
    // The ranges are updated before the value is set, so the new position is not clipped to the
    // old range.
    updateScrollBars();
    verticalScrollBar()->setValue(qRound(relative * contentHeight()));
    viewport()->update();
}

QSize ReportPreview::pageSize(int page) const {
    const QSizeF mm = m_document->pages[page].size;
    // Millimetres become pixels at 96 dpi: an A4 page (210 × 297 mm) at zoom 1 is 794 × 1123
    // pixels.
    const qreal dotsPerMm = ScreenDpi * m_zoom / 25.4;
    return QSize(qRound(mm.width() * dotsPerMm), qRound(mm.height() * dotsPerMm));
}

int ReportPreview::pageTop(int page) const {
    // Adds up the heights of all earlier pages, each followed by a Gap.
    int top = Gap;
    for (int p = 0; p < page; ++p)
        top += pageSize(p).height() + Gap;
    return top;
}

int ReportPreview::contentHeight() const {
    // This is the top of a page after the last one, so the height includes the bottom Gap. Two A4
    // pages at 100 % give 12 + 1123 + 12 + 1123 + 12 = 2282.
    return m_document ? pageTop(m_document->pageCount()) : 0;
}

int ReportPreview::contentWidth() const {
    int width = 0;
    if (m_document)
        for (int p = 0; p < m_document->pageCount(); ++p)
            width = qMax(width, pageSize(p).width());
    // The widest page sets the width, and narrower pages are centred within it.
    return width + 2 * Gap;
}

int ReportPreview::currentPage() const {
    if (!m_document || m_document->pageCount() == 0)
        return 0;
    // The current page is the last one whose top lies at or above the middle of the visible area.
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    int page = 0;
    for (int p = 0; p < m_document->pageCount(); ++p)
        if (pageTop(p) <= middle)
            page = p;
    return page;
}

void ReportPreview::updateScrollBars() {
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, qMax(0, contentWidth() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
}

void ReportPreview::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

QImage ReportPreview::pageImage(int page) {
    auto it = m_images.constFind(page);
    if (it != m_images.constEnd())
        return *it;
    // At most CachedPages images are kept. When the cache is full, all of it is dropped, not just
    // one entry.
    if (m_images.size() >= CachedPages)
        m_images.clear();
    // Drawn at the screen's real pixel density, so text stays sharp on scaled screens.
    const qreal ratio = devicePixelRatioF();
    // With a pixel ratio of 2 at zoom 1, the page is rendered at 192 dpi. Tagged with that ratio,
    // it still covers the 794 logical pixels that pageSize gives.
    QImage image = ReportRenderer::pageImage(m_document->pages[page], ScreenDpi * m_zoom * ratio);
    image.setDevicePixelRatio(ratio);
    m_images.insert(page, image);
    return image;
}

void ReportPreview::paintEvent(QPaintEvent *) {
    if (!m_document)
        return;
    QPainter painter(viewport());
    const int dy = verticalScrollBar()->value();
    const int width = contentWidth();
    // When the pages are narrower than the view, dx becomes negative and centres the column.
    // Content 800 wide in a view 1000 wide gives dx = -100, which moves every page 100 pixels
    // right.
    const int dx =
        width < viewport()->width() ? -(viewport()->width() - width) / 2 : horizontalScrollBar()->value();
    int top = Gap;
    for (int p = 0; p < m_document->pageCount(); ++p) {
        const QSize size = pageSize(p);
        const QRect target(Gap - dx + (width - 2 * Gap - size.width()) / 2, top - dy, size.width(),
                           size.height());
        top += size.height() + Gap;
        // Pages above the view are skipped. Since the tops only grow, the first page below the
        // view ends the loop.
        if (target.bottom() < 0)
            continue;
        if (target.top() > viewport()->height())
            break;
        // The shadow is offset by 3 pixels and painted first, so the page image covers all of it
        // except a strip along the right and bottom edges.
        painter.fillRect(target.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.drawImage(target, pageImage(p));
    }
}
