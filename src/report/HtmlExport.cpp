/*
 * Builds one standalone HTML page from a laid-out report document. toHtml writes a stylesheet,
 * then one div of paper size per page. Into each page div the helpers put a single SVG layer
 * holding all of that page's lines and rectangles, then absolutely placed divs for texts and img
 * elements for pictures, all in millimetres taken from the item rects. write saves the result
 * through QSaveFile, using the file's base name as the page title.
 */
#include "HtmlExport.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// CSS length with two decimals, e.g. 12.5 gives "12.50mm".
QString mm(qreal v) {
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

// Unitless form for SVG attributes; the viewBox set in shapes makes one user unit one millimetre,
// so these numbers need no unit.
QString num(qreal v) {
    return QString::number(v, 'f', 2);
}

// One CSS border declaration when the frame has this side set, otherwise nothing; its width is the
// object's line width and its colour the object's colour, e.g. "border-left:0.30mm solid
// #000000;".
QString border(const ReportObject &o, FrameSide side, const char *name) {
    if (!(o.frame & side))
        return {};
    return QStringLiteral("border-%1:%2 solid %3;").arg(QLatin1String(name), mm(o.lineWidth), o.color.name());
}

// One text box. The .t class makes it a flex box, so justify-content places the span horizontally
// and align-items vertically, while text-align aligns the lines inside a span that breaks.
QString textItem(const PageItem &item) {
    const ReportObject &o = *item.object;
    QString style =
        QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
            .arg(mm(item.rect.x()), mm(item.rect.y()), mm(item.rect.width()), mm(item.rect.height()));
    // Quotes and '<' are stripped from the family so the name cannot close the quoted value or the
    // style attribute. A positive item.fontSize, the size the layout chose, overrides the object's
    // own size.
    style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                 .arg(QString(o.fontFamily).remove(u'\'').remove(u'"').remove(u'<'),
                      num(item.fontSize > 0 ? item.fontSize : o.fontSize), o.color.name());
    if (o.bold)
        style += QStringLiteral("font-weight:bold;");
    if (o.italic)
        style += QStringLiteral("font-style:italic;");
    if (o.underline)
        style += QStringLiteral("text-decoration:underline;");
    if (o.fill.isValid())
        style += QStringLiteral("background:%1;").arg(o.fill.name());
    // Horizontal centring is tested before right, so a text with both flags is centred; with
    // neither it goes to the left.
    style += QStringLiteral("justify-content:%1;")
                 .arg((o.alignment & Qt::AlignHCenter) ? QStringLiteral("center")
                      : (o.alignment & Qt::AlignRight) ? QStringLiteral("flex-end")
                                                       : QStringLiteral("flex-start"));
    style += QStringLiteral("text-align:%1;")
                 .arg((o.alignment & Qt::AlignHCenter) ? QStringLiteral("center")
                      : (o.alignment & Qt::AlignRight) ? QStringLiteral("right")
                                                       : QStringLiteral("left"));
    // Vertically only an explicit top or bottom flag moves the text; with neither it is centred,
    // unlike the horizontal default of left.
    style += QStringLiteral("align-items:%1;")
                 .arg((o.alignment & Qt::AlignTop)      ? QStringLiteral("flex-start")
                      : (o.alignment & Qt::AlignBottom) ? QStringLiteral("flex-end")
                                                        : QStringLiteral("center"));
    // The .t class sets white-space:pre, which keeps spaces and never wraps; pre-wrap keeps the
    // spaces but lets long lines break.
    if (o.wordWrap)
        style += QStringLiteral("white-space:pre-wrap;");
    style += border(o, FrameSide::Left, "left") + border(o, FrameSide::Top, "top") +
             border(o, FrameSide::Right, "right") + border(o, FrameSide::Bottom, "bottom");
    // Broken and sized as on paper.
    const QString text = item.lines.size() > 1 ? item.lines.join(u'\n') : item.text;
    // Escaping runs before newlines become <br>, so the inserted tags stay markup. When the layout
    // broke the text into several lines, those lines are joined so the browser breaks at the same
    // places as the paper.
    return QStringLiteral("<div class=\"t\" style=\"%1\"><span>%2</span></div>\n")
        .arg(style, text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
}

// All lines and rectangles of a page go into one SVG covering the whole page, whose viewBox in
// millimetres matches its CSS size, so item rects are used unchanged as coordinates.
QString shapes(const ReportPage &page) {
    QString svg;
    for (const PageItem &item : page.items) {
        const ReportObject &o = *item.object;
        const QRectF &r = item.rect;
        // A line runs from the rect's top-left to its bottom-right corner, so a rect of zero
        // height gives a horizontal line.
        if (o.kind == ObjectKind::Line)
            svg += QStringLiteral(
                       "<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
                       .arg(num(r.left()), num(r.top()), num(r.right()), num(r.bottom()), o.color.name(),
                            num(o.lineWidth));
        else if (o.kind == ObjectKind::Rectangle)
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" stroke=\"%5\" "
                                  "stroke-width=\"%6\" fill=\"%7\"/>\n")
                       .arg(num(r.left()), num(r.top()), num(r.width()), num(r.height()), o.color.name(),
                            num(o.lineWidth), o.fill.isValid() ? o.fill.name() : QStringLiteral("none"));
    }
    // No shapes on the page means no svg element at all.
    if (svg.isEmpty())
        return {};
    return QStringLiteral("<svg class=\"s\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">\n%5</svg>\n")
        .arg(mm(page.size.width()), mm(page.size.height()), num(page.size.width()), num(page.size.height()),
             svg);
}

// The picture bytes go inline as a base64 data URL; object-fit contain keeps the aspect ratio
// inside the box, fill stretches the picture to it.
QString picture(const PageItem &item) {
    const ReportObject &o = *item.object;
    return QStringLiteral("<img class=\"p\" style=\"left:%1;top:%2;width:%3;height:%4;object-fit:%5\" "
                          "src=\"data:image;base64,%6\">\n")
        .arg(mm(item.rect.x()), mm(item.rect.y()), mm(item.rect.width()), mm(item.rect.height()),
             o.keepAspect ? QStringLiteral("contain") : QStringLiteral("fill"),
             QString::fromLatin1(o.picture.toBase64()));
}

} // namespace

// Page divs are position:relative, so their absolutely placed children are measured from the
// page's top-left corner; for print, borders and margins go away and each page ends with a page
// break.
QString HtmlExport::toHtml(const ReportDocument &document, const QString &title) {
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
            "<style>\n"
            "body{margin:0;padding:5mm 0}\n"
            ".page{position:relative;overflow:hidden;margin:0 auto 5mm;border:1px solid #999}\n"
            ".t{position:absolute;box-sizing:border-box;overflow:hidden;display:flex;"
            "white-space:pre;padding:0 0.8mm;line-height:1.2}\n"
            ".s{position:absolute;left:0;top:0}\n"
            ".p{position:absolute}\n"
            "@media print{body{padding:0}.page{border:none;margin:0;page-break-after:always}}\n"
            "</style>\n</head>\n<body>\n")
            .arg(title.toHtmlEscaped());
    // Per page the SVG layer is written first, so texts and pictures come later in the markup and
    // stack above the lines and rectangles. Pictures without data are left out.
    for (const ReportPage &page : document.pages) {
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(page.size.width()), mm(page.size.height()));
        html += shapes(page);
        for (const PageItem &item : page.items) {
            if (item.object->kind == ObjectKind::Text)
                html += textItem(item);
            else if (item.object->kind == ObjectKind::Picture && !item.object->picture.isEmpty())
                html += picture(item);
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed open, write
// or commit leaves any earlier file in place; each of the three gives the same message.
bool HtmlExport::write(const ReportDocument &document, const QString &path, QString *error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(toHtml(document, QFileInfo(path).completeBaseName()).toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("不能写入文件“%1”").arg(path);
        return false;
    }
    return true;
}
