/*
 * Paints a one-line footer under a table view. It reads every position and width from the view's
 * horizontal header on each paint, so it follows moves, resizes and scrolling without storing any
 * layout itself. Cells are keyed by logical column; frozen columns are painted last, at fixed
 * positions from the left margin, over the scrolled ones.
 */
#include "GridFooter.h"

#include <QHeaderView>
#include <QPainter>

GridFooter::GridFooter(QHeaderView *header, QWidget *parent) : QWidget(parent), m_header(header) {
    setObjectName(QStringLiteral("LumGridFooter"));
    setAutoFillBackground(false);
}

void GridFooter::setCells(const QHash<int, Cell> &cells) {
    m_cells = cells;
    update();
}

void GridFooter::setFrozenColumns(const QList<int> &logicalColumns) {
    m_frozen = logicalColumns;
    update();
}

void GridFooter::setLeftMargin(int margin) {
    if (m_leftMargin == margin)
        return;
    m_leftMargin = margin;
    update();
}

int GridFooter::rowHeight() const {
    // A font 17 pixels high gives a 25-pixel row.
    return fontMetrics().height() + 8;
}

QSize GridFooter::sizeHint() const {
    return {100, rowHeight()};
}

void GridFooter::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPalette &pal = palette();
    painter.fillRect(rect(), pal.window());
    const QColor line = pal.color(QPalette::Mid);
    painter.setPen(line);
    painter.drawLine(0, 0, width(), 0);

    // Only visible frozen sections count, matching the space the frozen columns take on screen.
    int frozenWidth = 0;
    for (int logical : std::as_const(m_frozen))
        if (!m_header->isSectionHidden(logical))
            frozenWidth += m_header->sectionSize(logical);

    const auto drawCell = [&](int logical, int x) {
        const QRect cell(x, 0, m_header->sectionSize(logical), height());
        painter.setPen(line);
        painter.drawLine(cell.right(), 0, cell.right(), height());
        const auto it = m_cells.constFind(logical);
        // A cell without an entry or with empty text still gets its right border line.
        if (it == m_cells.cend() || it->text.isEmpty())
            return;
        const QRect textRect = cell.adjusted(4, 0, -5, 0);
        painter.setPen(pal.color(QPalette::WindowText));
        // Text is elided to the cell width less 4 pixels on the left and 5 on the right.
        const QString shown = fontMetrics().elidedText(it->text, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, int(it->alignment | Qt::AlignVCenter), shown);
    };

    // Scrolling columns first, clipped right of the frozen ones; then the frozen columns.
    painter.save();
    // Clipping starts at the frozen block's right edge, so scrolled cells never paint under the
    // frozen ones.
    painter.setClipRect(QRect(m_leftMargin + frozenWidth, 0, width(), height()));
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(logical) || m_frozen.contains(logical))
            continue;
        // sectionViewportPosition already includes horizontal scrolling; adding the margin
        // converts from viewport to footer coordinates.
        drawCell(logical, m_leftMargin + m_header->sectionViewportPosition(logical));
    }
    painter.restore();
    // Frozen cells are laid edge to edge from the margin in visual order, ignoring the scroll
    // offset.
    int x = m_leftMargin;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(logical) || !m_frozen.contains(logical))
            continue;
        drawCell(logical, x);
        x += m_header->sectionSize(logical);
    }
    // A separator at the margin's right edge closes off the row-indicator area.
    if (m_leftMargin > 0) {
        painter.setPen(line);
        painter.drawLine(m_leftMargin - 1, 0, m_leftMargin - 1, height());
    }
}
