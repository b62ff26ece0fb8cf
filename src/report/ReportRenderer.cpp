/*
 * Paints built report pages through QPainter, converting each item's millimetre rectangle to
 * device pixels from the device's logical DPI. drawPage scales every item and hands it to
 * drawItem, which branches on the object's kind. Texts go through drawText, which uses the
 * builder's fitted size and lines when they are present or has TextFitter fit the text now.
 * pageImage and print both run drawPage, on a white image or on each page of a paged device. The
 * optional `drawn` list collects each text line with its font in painting order.
 */
#include "ReportRenderer.h"

#include "ReportValue.h"
#include "TextFitter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

// The object's font at `pointSize` on the painter's device, scaled to `dotsPerMm`: a point is
// 1/72 inch of the page, whatever resolution the device reports.
QFont fontOf(const ReportObject &o, qreal pointSize, const QPainter &painter, qreal dotsPerMm) {
    // The size given to TextFitter::font is rescaled by dotsPerMm * 25.4 / logicalDpiY. Drawing at
    // 300 dpi on a device that reports 96 logical dpi turns 10 pt into 10 * 300 / 96 = 31.25, so
    // the glyphs cover the page area a 10 pt font should.
    return TextFitter::font(o, pointSize * dotsPerMm * 25.4 / painter.device()->logicalDpiY());
}

QPen penOf(const ReportObject &o, qreal dotsPerMm) {
    QPen pen(o.color.isValid() ? o.color : QColor(Qt::black));
    // Width in mm converted to pixels, with a floor of one pixel: 0.2 mm at 96 dpi is about 0.76
    // px and is drawn 1 px wide.
    pen.setWidthF(qMax<qreal>(1.0, o.lineWidth * dotsPerMm));
    // Square caps extend each end by half the pen width, so frame sides that meet at a corner
    // close it fully.
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void drawText(QPainter &p, const PageItem &item, const QRectF &r, qreal dotsPerMm, QList<DrawnText> *drawn) {
    const ReportObject &o = *item.object;
    if (o.fill.isValid())
        p.fillRect(r, o.fill);
    if (!item.text.isEmpty()) {
        qreal size = item.fontSize;
        QStringList lines = item.lines;
        bool clip = item.overflows;
        // No stored lines: the text is fitted here to the rect in millimetres, telling the fitter
        // whether the value is a number. It is always clipped, because nothing records whether
        // this result fits.
        if (lines.isEmpty()) {
            const FittedText fitted = TextFitter::shared().fit(o, item.text, r.size() / dotsPerMm,
                                                               ReportValue::isNumber(item.value));
            size = fitted.fontSize;
            lines = fitted.lines;
            clip = true;
        }
        const QFont font = fontOf(o, size, p, dotsPerMm);
        // A text known to fit needs no clip (which is costly on every device).
        if (clip) {
            p.save();
            p.setClipRect(r);
        }
        p.setFont(font);
        p.setPen(o.color.isValid() ? o.color : QColor(Qt::black));
        // Padding is only horizontal (TextFitter::Padding mm each side); vertical placement uses
        // the full rect.
        const qreal pad = TextFitter::Padding * dotsPerMm;
        const QRectF inner = r.adjusted(pad, 0, -pad, 0);
        if (lines.size() == 1) {
            // Qt places one line as the fitter measured it.
            p.drawText(inner, int(o.alignment) | Qt::TextSingleLine | Qt::TextDontClip, lines.first());
            if (drawn)
                drawn->append(DrawnText{lines.first(), font});
        } else {
            const QFontMetricsF metrics(font, p.device());
            const qreal fontHeight = metrics.ascent() + metrics.descent();
            // Line spacing comes from TextFitter::lineHeight, using the font's pixel height and
            // the nominal size in pixels (points * dotsPerMm * 25.4 / 72). The block is then
            // centred vertically unless the alignment asks for top or bottom.
            const qreal lineHeight =
                TextFitter::lineHeight(fontHeight, size * dotsPerMm * 25.4 / 72, lines.size());
            const qreal block = lines.size() * lineHeight;
            qreal top = r.center().y() - block / 2;
            if (o.alignment & Qt::AlignTop)
                top = r.top();
            else if (o.alignment & Qt::AlignBottom)
                top = r.bottom() - block;
            const int flags = int(o.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                              Qt::TextSingleLine | Qt::TextDontClip;
            for (int i = 0; i < lines.size(); ++i) {
                // An empty line keeps its slot, because later lines still use index i, but it
                // draws nothing and is left out of `drawn`.
                if (lines[i].isEmpty())
                    continue;
                // Centres each line's glyph box within its slot: a 50 px slot and 40 px font
                // height put the text 5 px below the slot's top.
                const qreal lineTop = top + i * lineHeight + (lineHeight - fontHeight) / 2;
                p.drawText(QRectF(inner.left(), lineTop, inner.width(), fontHeight), flags, lines[i]);
                if (drawn)
                    drawn->append(DrawnText{lines[i], font});
            }
        }
        if (clip)
            p.restore();
    }
    // Frames are drawn after the fill and the text, so their lines lie on top.
    if (!o.frame)
        return;
    // One call for the sides: each call sets the paint device's state anew.
    QLineF sides[4];
    int count = 0;
    if (o.frame & FrameSide::Left)
        sides[count++] = QLineF(r.topLeft(), r.bottomLeft());
    if (o.frame & FrameSide::Top)
        sides[count++] = QLineF(r.topLeft(), r.topRight());
    if (o.frame & FrameSide::Right)
        sides[count++] = QLineF(r.topRight(), r.bottomRight());
    if (o.frame & FrameSide::Bottom)
        sides[count++] = QLineF(r.bottomLeft(), r.bottomRight());
    p.setPen(penOf(o, dotsPerMm));
    // Only the flagged sides are drawn: Left|Bottom gives two lines.
    p.drawLines(sides, count);
}

void drawPicture(QPainter &p, const ReportObject &o, const QRectF &r) {
    // The picture bytes are decoded again on every draw; bytes that do not decode draw nothing.
    const QImage image = QImage::fromData(o.picture);
    if (image.isNull())
        return;
    QRectF target = r;
    if (o.keepAspect) {
        // Scales the image to the largest size that fits the rect with its proportions, then
        // centres it: a 200x100 image in a 50x50 rect becomes 50x25, placed 12.5 below the rect's
        // top.
        const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        target = QRectF(r.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    p.drawImage(target, image);
}

} // namespace

void ReportRenderer::installFontSubstitutions() {
    TextFitter::installFontSubstitutions();
}

void ReportRenderer::drawItem(QPainter &painter, const PageItem &item, const QRectF &r, qreal dotsPerMm) {
    drawItem(painter, item, r, dotsPerMm, nullptr);
}

void ReportRenderer::drawItem(QPainter &painter, const PageItem &item, const QRectF &r, qreal dotsPerMm,
                              QList<DrawnText> *drawn) {
    // Runs before every item, so substitutions are in place whichever public entry point is called
    // first.
    installFontSubstitutions();
    const ReportObject &o = *item.object;
    switch (o.kind) {
    case ObjectKind::Text:
        drawText(painter, item, r, dotsPerMm, drawn);
        break;
    case ObjectKind::Line:
        painter.setPen(penOf(o, dotsPerMm));
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case ObjectKind::Rectangle:
        painter.setPen(penOf(o, dotsPerMm));
        painter.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(r);
        // The painter is shared with the items that follow, so the fill brush must not carry over
        // to them.
        painter.setBrush(Qt::NoBrush);
        break;
    case ObjectKind::Picture:
        drawPicture(painter, o, r);
        break;
    }
}

void ReportRenderer::drawPage(QPainter &painter, const ReportPage &page, QPointF origin,
                              QList<DrawnText> *drawn) {
    const qreal dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    // save/restore keeps the render hints, and any pen, brush or font the items set, from reaching
    // the caller's painter.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    for (const PageItem &item : page.items)
        drawItem(painter, item,
                 QRectF(origin + item.rect.topLeft() * dotsPerMm, item.rect.size() * dotsPerMm), dotsPerMm,
                 drawn);
    painter.restore();
}

QImage ReportRenderer::pageImage(const ReportPage &page, qreal dpi) {
    const qreal dotsPerMm = dpi / 25.4;
    // Rounded to whole pixels, at least 1 each way so a zero page size still gives a valid image:
    // A4 at 96 dpi gives 794 x 1123.
    QImage image(qMax(1, qRound(page.size.width() * dotsPerMm)),
                 qMax(1, qRound(page.size.height() * dotsPerMm)), QImage::Format_RGB32);
    // Storing the resolution makes the image's logical DPI match `dpi`, and drawPage reads it back
    // to get dotsPerMm.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, page);
    return image;
}

bool ReportRenderer::print(QPagedPaintDevice &device, const ReportDocument &document, QString *error,
                           QList<QList<DrawnText>> *drawn) {
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("无法开始打印");
        return false;
    }
    for (int i = 0; i < document.pageCount(); ++i) {
        // newPage is called only between pages, because the first page starts with begin.
        if (i > 0 && !device.newPage()) {
            if (error)
                *error = QStringLiteral("无法开始新的一页");
            return false;
        }
        // A list is appended for each page before drawing, so drawn->last() is this page's list
        // even when the page has no text.
        if (drawn)
            drawn->append(QList<DrawnText>());
        drawPage(painter, document.pages[i], {}, drawn ? &drawn->last() : nullptr);
    }
    return painter.end();
}
