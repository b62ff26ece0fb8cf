/*
 * Turns a built report into one RTF document. Text items become absolutely positioned paragraph
 * frames, lines and rectangles become drawing objects, pictures become PNG pictures, and pages are
 * separated by page breaks. Fonts and colours are collected in a Tables object while the body is
 * generated, so the header with both tables is built last and placed in front of the body. Paper
 * size and orientation come from the first page, with zero margins, so item positions measured
 * from the paper's corner land where they print. write goes through QSaveFile, so a failed export
 * leaves an existing file as it was.
 */
#include "RtfExport.h"

#include <QBuffer>
#include <QImage>
#include <QSaveFile>
#include <QStringList>

namespace {

int twips(qreal mm) {
    // RTF measures in twips, 1440 per inch: 10 mm is 10 * 1440 / 25.4, about 567.
    return qRound(mm * 1440.0 / 25.4);
}

QByteArray n(int v) {
    return QByteArray::number(v);
}

class Tables {
public:
    int font(const QString &family) {
        // A family seen before keeps its number, so every item with that family uses the same \fN.
        int i = int(m_fonts.indexOf(family));
        if (i < 0) {
            i = int(m_fonts.size());
            m_fonts << family;
        }
        return i;
    }
    int color(const QColor &c) {
        // An invalid colour is entered as black.
        const QRgb rgb = c.isValid() ? c.rgb() : qRgb(0, 0, 0);
        int i = int(m_colors.indexOf(rgb));
        if (i < 0) {
            i = int(m_colors.size());
            m_colors << rgb;
        }
        return i + 1; // 0 is the automatic colour
    }
    QByteArray header() const {
        QByteArray out = "{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + n(i) + "\\fnil\\fcharset134 " + RtfExport::escape(m_fonts[i]) + ";}";
        // The empty entry before the first ';' is colour 0, the automatic colour, which is why
        // color() returns index + 1.
        out += "}\n{\\colortbl;";
        for (QRgb c : m_colors)
            out += "\\red" + n(qRed(c)) + "\\green" + n(qGreen(c)) + "\\blue" + n(qBlue(c)) + ";";
        return out + "}\n";
    }

private:
    QStringList m_fonts;
    QList<QRgb> m_colors;
};

QByteArray frame(const QRectF &r) {
    // Positions are relative to the page on both axes. A negative \absh makes the height exact
    // rather than a minimum, and the floor of 1 twip avoids \absh0, which means automatic height.
    return "\\pvpg\\phpg\\posx" + n(twips(r.x())) + "\\posy" + n(twips(r.y())) + "\\absw" +
           n(twips(r.width())) + "\\absh-" + n(qMax(1, twips(r.height())));
}

QByteArray text(const PageItem &item, Tables &tables) {
    const ReportObject &o = *item.object;
    QByteArray out = "{\\pard\\plain" + frame(item.rect);
    const int border = qMax(1, twips(o.lineWidth));
    const std::pair<FrameSide, const char *> sides[] = {{FrameSide::Top, "\\brdrt"},
                                                        {FrameSide::Left, "\\brdrl"},
                                                        {FrameSide::Bottom, "\\brdrb"},
                                                        {FrameSide::Right, "\\brdrr"}};
    for (const auto &[side, word] : sides)
        if (o.frame & side)
            out += QByteArray(word) + "\\brdrs\\brdrw" + n(border) + "\\brdrcf" + n(tables.color(o.color));
    if (o.fill.isValid())
        out += "\\cbpat" + n(tables.color(o.fill));
    // AlignHCenter is tested first; every other alignment, justify included, falls back to left.
    out += (o.alignment & Qt::AlignHCenter) ? "\\qc" : (o.alignment & Qt::AlignRight) ? "\\qr" : "\\ql";
    // Uses the builder's fitted size when it has one, else the template's size.
    const qreal fontSize = item.fontSize > 0 ? item.fontSize : o.fontSize;
    const qsizetype lines = qMax<qsizetype>(1, item.lines.size());
    if (!o.wordWrap && !(o.alignment & Qt::AlignTop)) {
        // Frames have no vertical alignment: the space above the lines stands in for it.
        const int line = qRound(fontSize * 20 * 1.2);
        const int room = qMax(0, twips(item.rect.height()) - int(lines) * line);
        out += "\\sb" + n((o.alignment & Qt::AlignBottom) ? room : room / 2);
    }
    // Indents of 0.8 mm (45 twips) on the left and right.
    out += "\\li" + n(twips(0.8)) + "\\ri" + n(twips(0.8));
    // \fs counts half points, so 10.5 pt is written as 21.
    out += "\\f" + n(tables.font(o.fontFamily)) + "\\fs" + n(qRound(fontSize * 2)) + "\\cf" +
           n(tables.color(o.color));
    if (o.bold)
        out += "\\b";
    if (o.italic)
        out += "\\i";
    if (o.underline)
        out += "\\ul";
    // Fitted lines are joined with newlines, which escape turns into \line breaks. With one fitted
    // line or none, the item's text is printed as it is.
    return out + " " + RtfExport::escape(lines > 1 ? item.lines.join(u'\n') : item.text) + "\\par}\n";
}

QByteArray shape(const PageItem &item, Tables &tables) {
    const ReportObject &o = *item.object;
    const QRectF &r = item.rect;
    const QColor c = o.color.isValid() ? o.color : QColor(Qt::black);
    QByteArray out = "{\\*\\do\\dobxpage\\dobypage";
    if (o.kind == ObjectKind::Line)
        out += "\\dpline\\dpptx0\\dppty0\\dpptx" + n(twips(r.width())) + "\\dppty" + n(twips(r.height()));
    else
        out += "\\dprect";
    out += "\\dpx" + n(twips(r.x())) + "\\dpy" + n(twips(r.y())) + "\\dpxsize" + n(twips(r.width())) +
           "\\dpysize" + n(twips(r.height())) + "\\dplinew" + n(qMax(1, twips(o.lineWidth))) + "\\dplinecor" +
           n(c.red()) + "\\dplinecog" + n(c.green()) + "\\dplinecob" + n(c.blue()) + "\\dplinesolid";
    if (o.kind == ObjectKind::Rectangle && o.fill.isValid())
        out += "\\dpfillfgcr" + n(o.fill.red()) + "\\dpfillfgcg" + n(o.fill.green()) + "\\dpfillfgcb" +
               n(o.fill.blue()) + "\\dpfillpat1";
    else if (o.kind == ObjectKind::Rectangle)
        out += "\\dpfillpat0";
    Q_UNUSED(tables);
    return out + "}\n";
}

QByteArray picture(const PageItem &item) {
    const QImage image = QImage::fromData(item.object->picture);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Whatever format the picture bytes hold is re-encoded as PNG, because \pngblip is written for
    // every picture. Bytes that do not decode produce no output.
    image.save(&buffer, "PNG");
    return "{\\pard\\plain" + frame(item.rect) + "\\qc{\\pict\\pngblip\\picw" + n(image.width()) + "\\pich" +
           n(image.height()) + "\\picwgoal" + n(twips(item.rect.width())) + "\\pichgoal" +
           n(twips(item.rect.height())) + "\n" + png.toHex() + "}\\par}\n";
}

} // namespace

QByteArray RtfExport::escape(const QString &text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF control characters, so they are escaped with a backslash.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x80) {
            out += "\\u" + n(u > 32767 ? int(u) - 65536 : int(u)) + "?";
        }
    }
    return out;
}

QByteArray RtfExport::toRtf(const ReportDocument &document) {
    Tables tables;
    QByteArray body;
    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0)
            body += "\\page\n";
        for (const PageItem &item : document.pages[p].items) {
            switch (item.object->kind) {
            case ObjectKind::Text:
                body += text(item, tables);
                break;
            case ObjectKind::Line:
            case ObjectKind::Rectangle:
                body += shape(item, tables);
                break;
            case ObjectKind::Picture:
                body += picture(item);
                break;
            }
        }
    }
    // An empty document still gets A4 portrait paper. The one section uses the first page's size
    // for every page.
    const QSizeF size = document.pages.isEmpty() ? QSizeF(210, 297) : document.pages.first().size;
    // Ensures the font table is never empty for \deff0. With no text items the default family
    // becomes font 0; otherwise font 0 is the family of the first text item.
    tables.font(ReportObject::defaultFontFamily());
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0\n" + tables.header();
    out += "\\paperw" + n(twips(size.width())) + "\\paperh" + n(twips(size.height())) +
           "\\margl0\\margr0\\margt0\\margb0";
    // The page size already has width and height swapped, so wider than tall marks the page
    // landscape.
    if (size.width() > size.height())
        out += "\\landscape";
    out += "\n\\sectd\\pgwsxn" + n(twips(size.width())) + "\\pghsxn" + n(twips(size.height())) +
           "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
    return out + body + "}\n";
}

bool RtfExport::write(const ReportDocument &document, const QString &path, QString *error) {
    QSaveFile f(path);
    // A failure at open, write or commit gives the same message. An uncommitted QSaveFile discards
    // its temporary file, so an existing file stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(toRtf(document)) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("不能写入文件“%1”").arg(path);
        return false;
    }
    return true;
}
