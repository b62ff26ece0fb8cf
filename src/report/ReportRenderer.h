#pragma once

#include "ReportDocument.h"

#include <QImage>
#include <QString>

#include <QFont>
#include <QList>

class QPainter;
class QPagedPaintDevice;

// One line of text as the renderer handed it to the paint device, in drawing order.
struct DrawnText {
    QString text;
    QFont font;
};

// Draws built pages: the one drawing code behind the preview, the printer, PDF and images, so
// that what the preview shows is what the paper gets.
//
// Lengths are millimetres; fonts are in points and take the paint device's resolution, so a
// page drawn on a 96 dpi image, a 1200 dpi PDF or a printer keeps its proportions.
class ReportRenderer final {
public:
    ReportRenderer() = delete;

    // Draws the page with its top left corner at `origin` (device pixels); `drawn` receives
    // every line of text drawn.
    static void drawPage(QPainter &painter, const ReportPage &page, QPointF origin = {},
                         QList<DrawnText> *drawn = nullptr);
    // One item in `rect` (device pixels) at `dotsPerMm`: the designer draws its objects so.
    static void drawItem(QPainter &painter, const PageItem &item, const QRectF &rect, qreal dotsPerMm);
    // The page on white, at `dpi` dots per inch.
    static QImage pageImage(const ReportPage &page, qreal dpi);
    // Every page onto a paged device (printer, PDF writer) whose page layout the caller set: the
    // full paper, no margins. False and a message when the device cannot start printing.
    // `drawn` receives the lines of text drawn, page by page.
    static bool print(QPagedPaintDevice &device, const ReportDocument &document, QString *error = nullptr,
                      QList<QList<DrawnText>> *drawn = nullptr);

    // Maps the Chinese font names of templates (宋体, 黑体, 楷体, 仿宋) to the fonts that are
    // installed, once per program.
    static void installFontSubstitutions();

private:
    static void drawItem(QPainter &painter, const PageItem &item, const QRectF &rect, qreal dotsPerMm,
                         QList<DrawnText> *drawn);
};
