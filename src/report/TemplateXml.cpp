/*
 * Converts report templates to and from XML. The root, LumoraReport, carries a version and a type
 * and holds one Page element and one Band element per band; each band holds Text, Line, Rect and
 * Picture children. Writing leaves out object attributes that equal those of a default-constructed
 * ReportObject, and reading starts every field from the same defaults, so a saved template reads
 * back the same. Reader is strict: unknown elements or values, a repeated page or band, a bad
 * expression, bad picture data or a page that cannot hold its fixed bands all throw ReadError,
 * which read turns into false and a message.
 */
#include "TemplateXml.h"

#include "Expression.h"
#include "PaperSizes.h"
#include "TextTemplate.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <stdexcept>

namespace {

// The upper bound for every length that is read. Its negative is the lower bound for x and y, so a
// value such as 1e9 is refused.
constexpr qreal MaxLength = 5000; // millimetres: no paper is longer

// The defaults that writeObject compares against to leave attributes out; Reader gets the same
// values by starting from a new ReportObject.
const ReportObject DefaultObject;

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every read failure leaves through this throw and is caught only in TemplateXml::read, so Reader
// methods need no error returns.
[[noreturn]] void fail(const QString &message) {
    throw ReadError(message.toStdString());
}

QString number(qreal v) {
    // Hundredths of a millimetre, without trailing zeros.
    QString s = QString::number(std::round(v * 100) / 100, 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// These must be the same four names that readObject maps back; the rectangle is written as "Rect".
const char *objectElement(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Text:
        return "Text";
    case ObjectKind::Line:
        return "Line";
    case ObjectKind::Rectangle:
        return "Rect";
    case ObjectKind::Picture:
        return "Picture";
    }
    return "";
}

// Horizontal centre is checked before right. The names must be the ones that readAlignment
// accepts.
QString alignName(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

QString valignName(Qt::Alignment a) {
    if (a & Qt::AlignTop)
        return QStringLiteral("top");
    if (a & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("center");
}

// numbers is the fallback. readShrink looks names up through this function, so renaming one here
// changes both writing and reading.
QString shrinkName(TextShrink s) {
    switch (s) {
    case TextShrink::Always:
        return QStringLiteral("always");
    case TextShrink::Never:
        return QStringLiteral("never");
    case TextShrink::Numbers:
        break;
    }
    return QStringLiteral("numbers");
}

// Sides are joined in a fixed order with commas and no spaces, for example "left,bottom", because
// readFrame splits on ',' and does not trim.
QString frameNames(FrameSides f) {
    QStringList names;
    if (f & FrameSide::Left)
        names << QStringLiteral("left");
    if (f & FrameSide::Top)
        names << QStringLiteral("top");
    if (f & FrameSide::Right)
        names << QStringLiteral("right");
    if (f & FrameSide::Bottom)
        names << QStringLiteral("bottom");
    return names.join(u',');
}

// The rectangle is always written. Other attributes are written only when they differ from
// DefaultObject, and only for the kinds that use them: text attributes for Text, line width and
// colour for all kinds except Picture, fill for Text and Rect, and keepAspect for Picture. Text is
// written as element content and pictures as base64.
void writeObject(QXmlStreamWriter &w, const ReportObject &o) {
    w.writeStartElement(QLatin1String(objectElement(o.kind)));
    w.writeAttribute(QStringLiteral("x"), number(o.rect.x()));
    w.writeAttribute(QStringLiteral("y"), number(o.rect.y()));
    w.writeAttribute(QStringLiteral("width"), number(o.rect.width()));
    w.writeAttribute(QStringLiteral("height"), number(o.rect.height()));
    const auto attr = [&](const char *name, const QString &value, const QString &defaultValue) {
        if (value != defaultValue)
            w.writeAttribute(QLatin1String(name), value);
    };
    const auto flag = [&](const char *name, bool value, bool defaultValue) {
        if (value != defaultValue)
            w.writeAttribute(QLatin1String(name), value ? QStringLiteral("true") : QStringLiteral("false"));
    };
    const ReportObject &d = DefaultObject;
    if (o.kind == ObjectKind::Text) {
        attr("font", o.fontFamily, d.fontFamily);
        // Sizes are compared after formatting, so a size within rounding of the default is not
        // written.
        attr("size", number(o.fontSize), number(d.fontSize));
        flag("bold", o.bold, d.bold);
        flag("italic", o.italic, d.italic);
        flag("underline", o.underline, d.underline);
        attr("align", alignName(o.alignment), alignName(d.alignment));
        attr("valign", valignName(o.alignment), valignName(d.alignment));
        flag("wrap", o.wordWrap, d.wordWrap);
        attr("shrink", shrinkName(o.shrink), shrinkName(d.shrink));
        flag("grow", o.canGrow, d.canGrow);
        attr("frame", frameNames(o.frame), frameNames(d.frame));
        attr("format", o.format, d.format);
    }
    if (o.kind != ObjectKind::Picture) {
        attr("lineWidth", number(o.lineWidth), number(d.lineWidth));
        attr("color", o.color.name(), d.color.name());
    }
    if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Rectangle)
        attr("fill", o.fill.isValid() ? o.fill.name() : QString(), QString());
    if (o.kind == ObjectKind::Picture)
        flag("keepAspect", o.keepAspect, d.keepAspect);
    if (o.kind == ObjectKind::Text)
        w.writeCharacters(o.text);
    else if (o.kind == ObjectKind::Picture)
        w.writeCharacters(QString::fromLatin1(o.picture.toBase64()));
    w.writeEndElement();
}

// Reading ---------------------------------------------------------------------------------------

class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_xml(bytes) {}

    // The checks run in this order: root name, exact version, children, stream errors, presence of
    // a page, then checkFits. The first failure is the one reported.
    ReportTemplate run() {
        ReportTemplate report;
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("LumoraReport"))
            fail(QStringLiteral("不是打印模板文件"));
        const QString version = m_xml.attributes().value(QLatin1String("version")).toString();
        if (version != QString::number(TemplateXml::Version))
            fail(QStringLiteral("不支持的模板版本“%1”").arg(version));
        report.type = m_xml.attributes().value(QLatin1String("type")).toString();
        bool hasPage = false;
        // readNextStartElement also stops on a parse error, which is why hasError is checked after
        // the loop.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Page")) {
                if (hasPage)
                    fail(QStringLiteral("页面设置重复"));
                report.page = readPage();
                hasPage = true;
            } else if (m_xml.name() == QLatin1String("Band")) {
                readBand(report);
            } else {
                fail(QStringLiteral("不认识的元素“%1”").arg(m_xml.name()));
            }
        }
        if (m_xml.hasError())
            fail(QStringLiteral("XML 格式错误（第 %1 行）：%2")
                     .arg(m_xml.lineNumber())
                     .arg(m_xml.errorString()));
        if (!hasPage)
            fail(QStringLiteral("缺少页面设置"));
        checkFits(report);
        return report;
    }

private:
    // Returns defaultValue, which is null unless given, when the attribute is absent. The helpers
    // below treat a null result as absent.
    QString attribute(const char *name, const QString &defaultValue = {}) const {
        const QXmlStreamAttributes a = m_xml.attributes();
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : defaultValue;
    }

    // An absent attribute gives defaultValue. A present one must parse as a finite number between
    // min and MaxLength, so "abc", "inf" or a width of -1 all fail, and the message names the
    // element, the attribute and the text.
    qreal length(const char *name, qreal defaultValue, qreal min = 0) const {
        const QString text = attribute(name);
        if (text.isNull())
            return defaultValue;
        bool ok = false;
        const qreal v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < min || v > MaxLength)
            fail(QStringLiteral("%1 的 %2 值“%3”不正确").arg(m_xml.name(), QLatin1String(name), text));
        return v;
    }

    // Only the exact lowercase words true and false are accepted, so "1" or "True" fail.
    bool flag(const char *name, bool defaultValue) const {
        const QString text = attribute(name);
        if (text.isNull())
            return defaultValue;
        if (text != QLatin1String("true") && text != QLatin1String("false"))
            fail(QStringLiteral("%1 的 %2 值“%3”不正确").arg(m_xml.name(), QLatin1String(name), text));
        return text == QLatin1String("true");
    }

    // Accepts any string that QColor::fromString parses, such as "#ff0000"; any other string
    // fails.
    QColor color(const char *name, const QColor &defaultValue) const {
        const QString text = attribute(name);
        if (text.isNull())
            return defaultValue;
        const QColor c = QColor::fromString(text);
        if (!c.isValid())
            fail(QStringLiteral("颜色“%1”不正确").arg(text));
        return c;
    }

    // Starts from the PageSetup defaults, so absent attributes keep them. Width and height must be
    // at least 1 mm, and margins at least 0.
    PageSetup readPage() {
        PageSetup page;
        page.paper = attribute("paper", page.paper);
        if (page.paper != PaperSizes::customKey() && !PaperSizes::find(page.paper))
            fail(QStringLiteral("不认识的纸张“%1”").arg(page.paper));
        page.width = length("width", page.width, 1);
        page.height = length("height", page.height, 1);
        const QString orientation = attribute("orientation", QStringLiteral("portrait"));
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            fail(QStringLiteral("不认识的纸张方向“%1”").arg(orientation));
        page.landscape = orientation == QLatin1String("landscape");
        page.leftMargin = length("left", page.leftMargin);
        page.topMargin = length("top", page.topMargin);
        page.rightMargin = length("right", page.rightMargin);
        page.bottomMargin = length("bottom", page.bottomMargin);
        // Consumes the rest of Page, including any children, so the next readNextStartElement
        // continues at the following sibling.
        m_xml.skipCurrentElement();
        return page;
    }

    // The type name must be known and not already present, so a template holds each band type at
    // most once.
    void readBand(ReportTemplate &report) {
        ReportBand band;
        if (!ReportTemplate::bandType(attribute("type"), band.type))
            fail(QStringLiteral("不认识的区域类型“%1”").arg(attribute("type")));
        if (report.band(band.type))
            fail(QStringLiteral("区域“%1”重复").arg(attribute("type")));
        band.height = length("height", band.height);
        band.dataSet = attribute("dataSet");
        band.minimumRows = attribute("minimumRows");
        // The expression is parsed only to reject bad text now; the band keeps the source string.
        if (!band.minimumRows.isEmpty()) {
            Expression e;
            QString message;
            if (!Expression::parse(band.minimumRows, e, &message))
                fail(QStringLiteral("最少行数表达式有错：%1").arg(message));
        }
        // Every child element must be an object, and readObject consumes each one up to its end
        // tag.
        while (m_xml.readNextStartElement())
            band.objects << readObject();
        report.setBand(band);
    }

    // Every attribute is read whatever the kind, so a Line that carries font attributes is
    // accepted and keeps them. Only x and y may be negative, down to -MaxLength.
    ReportObject readObject() {
        ReportObject o;
        const QStringView element = m_xml.name();
        if (element == QLatin1String("Text"))
            o.kind = ObjectKind::Text;
        else if (element == QLatin1String("Line"))
            o.kind = ObjectKind::Line;
        else if (element == QLatin1String("Rect"))
            o.kind = ObjectKind::Rectangle;
        else if (element == QLatin1String("Picture"))
            o.kind = ObjectKind::Picture;
        else
            fail(QStringLiteral("不认识的对象“%1”").arg(element));
        o.rect = QRectF(length("x", 0, -MaxLength), length("y", 0, -MaxLength), length("width", 0),
                        length("height", 0));
        o.fontFamily = attribute("font", o.fontFamily);
        o.fontSize = length("size", o.fontSize, 1);
        o.bold = flag("bold", o.bold);
        o.italic = flag("italic", o.italic);
        o.underline = flag("underline", o.underline);
        o.alignment = readAlignment();
        o.wordWrap = flag("wrap", o.wordWrap);
        o.shrink = readShrink();
        o.canGrow = flag("grow", o.canGrow);
        o.frame = readFrame();
        o.lineWidth = length("lineWidth", o.lineWidth);
        o.color = color("color", o.color);
        o.fill = color("fill", QColor());
        o.format = attribute("format");
        o.keepAspect = flag("keepAspect", o.keepAspect);
        // ErrorOnUnexpectedElement turns a child element inside an object into a parse error,
        // which the check below reports.
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            fail(QStringLiteral("XML 格式错误（第 %1 行）：%2")
                     .arg(m_xml.lineNumber())
                     .arg(m_xml.errorString()));
        if (o.kind == ObjectKind::Text) {
            o.text = content;
            TextTemplate t;
            QString message;
            // The text is parsed only to reject a bad template; the raw text is what gets stored.
            if (!TextTemplate::parse(o.text, t, &message))
                fail(message);
        } else if (o.kind == ObjectKind::Picture) {
            // An empty picture is allowed, but non-empty bytes must decode as an image that QImage
            // can read.
            o.picture = QByteArray::fromBase64(content.toLatin1());
            if (!o.picture.isEmpty() && QImage::fromData(o.picture).isNull())
                fail(QStringLiteral("图片数据不正确"));
        }
        return o;
    }

    // An absent align means left and an absent valign means center, matching what alignName and
    // valignName give for a default object.
    Qt::Alignment readAlignment() const {
        Qt::Alignment a;
        const QString h = attribute("align", QStringLiteral("left"));
        if (h == QLatin1String("left"))
            a |= Qt::AlignLeft;
        else if (h == QLatin1String("center"))
            a |= Qt::AlignHCenter;
        else if (h == QLatin1String("right"))
            a |= Qt::AlignRight;
        else
            fail(QStringLiteral("不认识的对齐方式“%1”").arg(h));
        const QString v = attribute("valign", QStringLiteral("center"));
        if (v == QLatin1String("top"))
            a |= Qt::AlignTop;
        else if (v == QLatin1String("center"))
            a |= Qt::AlignVCenter;
        else if (v == QLatin1String("bottom"))
            a |= Qt::AlignBottom;
        else
            fail(QStringLiteral("不认识的对齐方式“%1”").arg(v));
        return a;
    }

    // An absent attribute means numbers. fail never returns, so no return is needed after the
    // loop.
    TextShrink readShrink() const {
        const QString text = attribute("shrink", QStringLiteral("numbers"));
        for (TextShrink s : {TextShrink::Numbers, TextShrink::Always, TextShrink::Never})
            if (text == shrinkName(s))
                return s;
        fail(QStringLiteral("不认识的缩小方式“%1”").arg(text));
    }

    // An absent or empty attribute means no frame. Parts are not trimmed, so "left, top" fails on
    // " top".
    FrameSides readFrame() const {
        FrameSides f;
        const QString text = attribute("frame");
        if (text.isEmpty())
            return f;
        for (const QString &side : text.split(u',')) {
            if (side == QLatin1String("left"))
                f |= FrameSide::Left;
            else if (side == QLatin1String("top"))
                f |= FrameSide::Top;
            else if (side == QLatin1String("right"))
                f |= FrameSide::Right;
            else if (side == QLatin1String("bottom"))
                f |= FrameSide::Bottom;
            else
                fail(QStringLiteral("不认识的边框“%1”").arg(side));
        }
        return f;
    }

    // The margins leave room to print in, and the fixed bands fit one page.
    static void checkFits(const ReportTemplate &report) {
        const QSizeF size = report.page.size();
        const PageSetup &p = report.page;
        // For example, margins of 100 and 110 mm on a 210 mm wide page leave no room, so the
        // template is refused.
        if (p.leftMargin + p.rightMargin >= size.width() || p.topMargin + p.bottomMargin >= size.height())
            fail(QStringLiteral("页边距超出纸张"));
        qreal fixed = 0;
        for (BandType t : {BandType::ReportTitle, BandType::PageHeader, BandType::PageFooter})
            if (const ReportBand *b = report.band(t))
                fixed += b->height;
        // Only the title, page header and page footer count. For example, a 297 mm page with 10 mm
        // margins leaves 277 mm, so bands of 30, 20 and 15 mm fit. The 1e-6 lets a sum that equals
        // the space within rounding pass.
        if (fixed > size.height() - p.topMargin - p.bottomMargin + 1e-6)
            fail(QStringLiteral("页眉、页脚和报表标题的高度超出纸张"));
    }

    QXmlStreamReader m_xml;
};

} // namespace

// report is assigned only after run succeeds, so on failure the caller's template is left
// unchanged.
bool TemplateXml::read(const QByteArray &bytes, ReportTemplate &report, QString *error) {
    try {
        report = Reader(bytes).run();
        return true;
    } catch (const ReadError &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

// Bands are written in the order report.bands() gives. Orientation is written only for landscape,
// because the reader defaults to portrait. dataSet and minimumRows are left out when empty and
// read back as empty.
QByteArray TemplateXml::write(const ReportTemplate &report) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("LumoraReport"));
    w.writeAttribute(QStringLiteral("version"), QString::number(Version));
    w.writeAttribute(QStringLiteral("type"), report.type);

    const PageSetup &p = report.page;
    w.writeStartElement(QStringLiteral("Page"));
    w.writeAttribute(QStringLiteral("paper"), p.paper);
    w.writeAttribute(QStringLiteral("width"), number(p.width));
    w.writeAttribute(QStringLiteral("height"), number(p.height));
    if (p.landscape)
        w.writeAttribute(QStringLiteral("orientation"), QStringLiteral("landscape"));
    w.writeAttribute(QStringLiteral("left"), number(p.leftMargin));
    w.writeAttribute(QStringLiteral("top"), number(p.topMargin));
    w.writeAttribute(QStringLiteral("right"), number(p.rightMargin));
    w.writeAttribute(QStringLiteral("bottom"), number(p.bottomMargin));
    w.writeEndElement();

    for (const ReportBand &band : report.bands()) {
        w.writeStartElement(QStringLiteral("Band"));
        w.writeAttribute(QStringLiteral("type"), ReportTemplate::bandName(band.type));
        w.writeAttribute(QStringLiteral("height"), number(band.height));
        if (!band.dataSet.isEmpty())
            w.writeAttribute(QStringLiteral("dataSet"), band.dataSet);
        if (!band.minimumRows.isEmpty())
            w.writeAttribute(QStringLiteral("minimumRows"), band.minimumRows);
        for (const ReportObject &o : band.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

// A failure to open reports the file's error string; parse failures come from read.
bool TemplateXml::readFile(const QString &path, ReportTemplate &report, QString *error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return read(f.readAll(), report, error);
}

// QSaveFile replaces the target only on commit, so any failure leaves an existing file unchanged,
// and error receives QSaveFile's errorString.
bool TemplateXml::writeFile(const QString &path, const ReportTemplate &report, QString *error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(write(report)) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
