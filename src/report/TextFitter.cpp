/*
 * Measures report texts in millimetres on a 1200 dpi image and decides, per object, whether a text
 * prints as is, wrapped, shrunk onto one line, or wrapped at a smaller size. fit tries a cheap sum
 * of cached character advances first, then a full layout at the object's size, then a few sizes
 * just below the proportional shrink, then a binary search over tenths of a point. Each font, with
 * its metrics and character advances, is cached by family, style and size in m_fonts, so
 * measurements persist from one call to the next. grownHeight reuses fit to size growing objects.
 */
#include "TextFitter.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <mutex>

namespace {

// Lengths are measured at printer resolution, where unhinted widths are exact to far below a
// hundredth of a millimetre.
constexpr qreal ReferenceDpi = 1200;
// About 47.24 device pixels per millimetre; every device measurement is divided by it to get
// millimetres.
constexpr qreal DotsPerMm = ReferenceDpi / 25.4;
// About 0.3528 mm per point, turning a point size into the em that lineHeight expects.
constexpr qreal MmPerPoint = 25.4 / 72;
constexpr qreal WrappedLineSpacing = 1.15; // em
// Lets a width or height that matches its limit up to layout rounding still count as fitting in
// fit.
constexpr qreal Tolerance = 0.01;          // millimetres

} // namespace

// The image only serves as a paint device whose resolution QFontMetricsF and QTextLayout measure
// at; its one pixel is never drawn.
TextFitter::TextFitter() : m_device(1, 1, QImage::Format_RGB32) {
    installFontSubstitutions();
    // 1200 / 0.0254 = 47244.09, stored as 47244 dots per metre on both axes.
    m_device.setDotsPerMeterX(qRound(ReferenceDpi / 0.0254));
    m_device.setDotsPerMeterY(qRound(ReferenceDpi / 0.0254));
}

// A function-local static is initialised once, on the first call, even when several threads call
// at once.
TextFitter &TextFitter::shared() {
    // Never destroyed: fonts must not outlive the application object.
    static TextFitter *fitter = new TextFitter;
    return *fitter;
}

// call_once keeps every later construction from inserting the same substitutions again; each name
// lists a named font first and a CJK fallback second.
void TextFitter::installFontSubstitutions() {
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

// For 10 pt (em 3.53 mm) with a 5 mm font height, two lines sit min(5, 4.06) = 4.06 mm apart; a
// single line keeps the font's own height.
qreal TextFitter::lineHeight(qreal fontHeight, qreal em, qsizetype lines) {
    return lines > 1 ? qMin(fontHeight, em * WrappedLineSpacing) : fontHeight;
}

QFont TextFitter::font(const ReportObject &object, qreal pointSize) {
    QFont f(object.fontFamily);
    f.setPointSizeF(pointSize);
    f.setBold(object.bold);
    f.setItalic(object.italic);
    f.setUnderline(object.underline);
    // The same glyph widths at every resolution: the preview wraps where the paper does.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// For 10.5 pt the size is 1050 hundredths, giving the characters 1050 and 0; bold with italic
// gives style 3. The returned reference points into m_fonts.
TextFitter::Font &TextFitter::cachedFont(const ReportObject &object, qreal pointSize) {
    // The family, then the style and the size in hundredths of a point as two characters.
    const int hundredths = qRound(pointSize * 100);
    QString key;
    key.reserve(object.fontFamily.size() + 3);
    key += object.fontFamily;
    key += QChar(char16_t((object.bold ? 1 : 0) | (object.italic ? 2 : 0) | (object.underline ? 4 : 0)));
    key += QChar(char16_t(hundredths & 0xffff));
    key += QChar(char16_t(hundredths >> 16));
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        Font f;
        f.font = font(object, pointSize);
        const QFontMetricsF metrics(f.font, &m_device);
        f.ascent = metrics.ascent() / DotsPerMm;
        f.height = (metrics.ascent() + metrics.descent()) / DotsPerMm;
        it = m_fonts.insert(key, f);
    }
    return *it;
}

// Surrogates and control characters return false so the caller falls back to a real layout. With a
// 20 mm width the loop gives up once the sum passes 19.4 mm, without measuring the rest.
bool TextFitter::surelyFits(Font &font, const QString &text, qreal width) {
    constexpr qreal ShapingRoom = 0.97; // kerning, alternates
    qreal sum = 0;
    for (const QChar c : text) {
        if (c.isSurrogate() || c.unicode() < 0x20)
            return false;
        auto it = font.advances.constFind(c.unicode());
        if (it == font.advances.constEnd())
            it = font.advances.insert(c.unicode(),
                                      QFontMetricsF(font.font, &m_device).horizontalAdvance(c) / DotsPerMm);
        sum += *it;
        if (sum > width * ShapingRoom)
            return false;
    }
    return true;
}

qreal TextFitter::textWidth(const ReportObject &object, const QString &text, qreal pointSize) {
    return QFontMetricsF(cachedFont(object, pointSize).font, &m_device).horizontalAdvance(text) / DotsPerMm;
}

// An empty paragraph still yields one empty line, so blank lines keep their height. Without a wrap
// width the line width is 1e9 device units, so a paragraph stays on one line.
TextFitter::Layout TextFitter::layout(const ReportObject &object, const QStringList &paragraphs,
                                      qreal pointSize, qreal wrapWidth) {
    Layout out;
    const QFont &f = cachedFont(object, pointSize).font;
    QTextOption option;
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    for (const QString &paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            out.lines << QString();
            continue;
        }
        QTextLayout text(paragraph, f, &m_device);
        text.setTextOption(option);
        text.beginLayout();
        for (QTextLine line = text.createLine(); line.isValid(); line = text.createLine()) {
            line.setLineWidth(wrapWidth > 0 ? wrapWidth * DotsPerMm : 1e9);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            if (wrapWidth > 0) // the blanks a line broke at print nothing
                while (!part.isEmpty() && part.back().isSpace())
                    part.chop(1);
            out.lines << part;
            out.widest = qMax(out.widest, line.naturalTextWidth() / DotsPerMm);
        }
        text.endLayout();
    }
    return out;
}

// The em passed to lineHeight is the size in millimetres: 9 pt gives 3.175 mm.
FittedText TextFitter::result(const ReportObject &object, const Layout &layout, qreal pointSize) {
    const Font &f = cachedFont(object, pointSize);
    FittedText r;
    r.fontSize = pointSize;
    r.lines = layout.lines;
    r.ascent = f.ascent;
    r.fontHeight = f.height;
    r.lineHeight = lineHeight(r.fontHeight, pointSize * MmPerPoint, r.lines.size());
    return r;
}

// Empty text returns no lines, and so a height of 0, at the object's own font size.
FittedText TextFitter::fit(const ReportObject &object, const QString &text, QSizeF size, bool number) {
    if (text.isEmpty()) {
        FittedText empty;
        empty.fontSize = object.fontSize;
        return empty;
    }
    // A 20 mm object leaves 18.4 mm for its text.
    const qreal width = size.width() - 2 * Padding;
    // A growing object is limited only by its width.
    const qreal height = object.canGrow ? std::numeric_limits<qreal>::infinity() : size.height();
    const bool wrap = object.wordWrap || object.canGrow;
    const QStringList paragraphs = text.split(u'\n');
    const qreal base = object.fontSize;
    // One line is never too tall: a single line in a low band prints as it always did.
    const auto fits = [&](const Layout &l, const FittedText &r) {
        return l.widest <= width + Tolerance && (r.lines.size() == 1 || r.height() <= height + Tolerance);
    };

    // Most texts fit on one line at their size: no layout needed for them.
    if (paragraphs.size() == 1 && surelyFits(cachedFont(object, base), text, width)) {
        Layout one;
        one.lines = paragraphs;
        return result(object, one, base);
    }
    // The width is held at 0.1 mm or more so that a zero or negative width still wraps, since 0
    // means unwrapped to layout.
    const Layout natural = layout(object, paragraphs, base, wrap ? qMax<qreal>(width, 0.1) : 0);
    FittedText best = result(object, natural, base);
    if (fits(natural, best))
        return best;
    const bool shrink =
        object.shrink == TextShrink::Always || (object.shrink == TextShrink::Numbers && number);
    // Without shrinking, the base-size layout is returned and marked as not whole.
    if (!shrink || width <= 0) {
        best.whole = false;
        return best;
    }

    // Smaller, still one line a paragraph.
    const Layout unwrapped = wrap ? layout(object, paragraphs, base, 0) : natural;
    if (unwrapped.widest > 0) {
        const qreal scaled = std::floor(base * width / unwrapped.widest * 10) / 10;
        for (qreal s = qMin(scaled, base); s >= MinimumFontSize && s > scaled - 0.25; s -= 0.1) {
            const Layout l = layout(object, paragraphs, s, 0);
            const FittedText r = result(object, l, s);
            if (fits(l, r))
                return r;
        }
    }

    // Wrapped within the object's height: the largest size, in tenths of a point, that fits.
    int low = int(std::ceil(MinimumFontSize * 10));
    int high = int(std::floor(base * 10)) + 1; // exclusive
    Layout l = layout(object, paragraphs, low / 10.0, width);
    best = result(object, l, low / 10.0);
    if (!fits(l, best)) {
        best.whole = false;
        return best;
    }
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        l = layout(object, paragraphs, middle / 10.0, width);
        const FittedText r = result(object, l, middle / 10.0);
        if (fits(l, r)) {
            low = middle;
            best = r;
        } else {
            high = middle;
        }
    }
    return best;
}

// Only a text of several lines grows its object, padded above and below: three lines of 4.06 mm
// need 12.18 + 1 = 13.18 mm.
qreal TextFitter::grownHeight(const ReportObject &object, const QString &text, bool number) {
    const FittedText f = fit(object, text, object.rect.size(), number);
    return qMax(object.rect.height(), f.lines.size() > 1 ? f.height() + 2 * VerticalPadding : 0);
}
