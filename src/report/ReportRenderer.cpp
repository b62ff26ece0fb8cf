#include "ReportRenderer.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>

#include <mutex>

namespace {

constexpr qreal TextPadding = 0.8; // millimetres between a text and its frame

// The object's font at a scale of `dotsPerMm` on the painter's device: a point is 1/72 inch of
// the page, whatever resolution the device reports.
QFont fontOf(const ReportObject &o, const QPainter &painter, qreal dotsPerMm) {
    QFont f(o.fontFamily);
    f.setPointSizeF(o.fontSize * dotsPerMm * 25.4 / painter.device()->logicalDpiY());
    f.setBold(o.bold);
    f.setItalic(o.italic);
    f.setUnderline(o.underline);
    // The same glyph widths at every resolution: the preview wraps where the paper does.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPen penOf(const ReportObject &o, qreal dotsPerMm) {
    QPen pen(o.color.isValid() ? o.color : QColor(Qt::black));
    pen.setWidthF(qMax<qreal>(1.0, o.lineWidth * dotsPerMm));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void drawText(QPainter &p, const PageItem &item, const QRectF &r, qreal dotsPerMm) {
    const ReportObject &o = *item.object;
    if (o.fill.isValid())
        p.fillRect(r, o.fill);
    if (!item.text.isEmpty()) {
        p.save();
        p.setClipRect(r);
        p.setFont(fontOf(o, p, dotsPerMm));
        p.setPen(o.color.isValid() ? o.color : QColor(Qt::black));
        QTextOption option(o.alignment);
        option.setWrapMode(o.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        const qreal pad = TextPadding * dotsPerMm;
        p.drawText(r.adjusted(pad, 0, -pad, 0), item.text, option);
        p.restore();
    }
    if (!o.frame)
        return;
    p.setPen(penOf(o, dotsPerMm));
    if (o.frame & FrameSide::Left)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (o.frame & FrameSide::Top)
        p.drawLine(r.topLeft(), r.topRight());
    if (o.frame & FrameSide::Right)
        p.drawLine(r.topRight(), r.bottomRight());
    if (o.frame & FrameSide::Bottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawPicture(QPainter &p, const ReportObject &o, const QRectF &r) {
    const QImage image = QImage::fromData(o.picture);
    if (image.isNull())
        return;
    QRectF target = r;
    if (o.keepAspect) {
        const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        target = QRectF(r.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    p.drawImage(target, image);
}

} // namespace

void ReportRenderer::installFontSubstitutions() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitutions(QStringLiteral("宋体"),
                                   {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")});
        QFont::insertSubstitutions(QStringLiteral("仿宋"),
                                   {QStringLiteral("FangSong"), QStringLiteral("Noto Serif CJK SC")});
        QFont::insertSubstitutions(QStringLiteral("楷体"),
                                   {QStringLiteral("KaiTi"), QStringLiteral("Noto Serif CJK SC")});
        QFont::insertSubstitutions(QStringLiteral("黑体"),
                                   {QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")});
        QFont::insertSubstitutions(QStringLiteral("微软雅黑"),
                                   {QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
    });
}

void ReportRenderer::drawItem(QPainter &painter, const PageItem &item, const QRectF &r, qreal dotsPerMm) {
    installFontSubstitutions();
    const ReportObject &o = *item.object;
    switch (o.kind) {
    case ObjectKind::Text:
        drawText(painter, item, r, dotsPerMm);
        break;
    case ObjectKind::Line:
        painter.setPen(penOf(o, dotsPerMm));
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case ObjectKind::Rectangle:
        painter.setPen(penOf(o, dotsPerMm));
        painter.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(r);
        painter.setBrush(Qt::NoBrush);
        break;
    case ObjectKind::Picture:
        drawPicture(painter, o, r);
        break;
    }
}

void ReportRenderer::drawPage(QPainter &painter, const ReportPage &page, QPointF origin) {
    const qreal dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const PageItem &item : page.items)
        drawItem(painter, item, QRectF(origin + item.rect.topLeft() * dotsPerMm, item.rect.size() * dotsPerMm),
                 dotsPerMm);
    painter.restore();
}

QImage ReportRenderer::pageImage(const ReportPage &page, qreal dpi) {
    const qreal dotsPerMm = dpi / 25.4;
    QImage image(qMax(1, qRound(page.size.width() * dotsPerMm)),
                 qMax(1, qRound(page.size.height() * dotsPerMm)), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, page);
    return image;
}

bool ReportRenderer::print(QPagedPaintDevice &device, const ReportDocument &document, QString *error) {
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("无法开始打印");
        return false;
    }
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0 && !device.newPage()) {
            if (error)
                *error = QStringLiteral("无法开始新的一页");
            return false;
        }
        drawPage(painter, document.pages[i]);
    }
    return painter.end();
}
