#pragma once

#include "ReportTemplate.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QStringList>

// A text as it fills its object: the size it prints at and its lines, measured in millimetres
// once, so that the preview, the printer and the PDF break and shrink it alike.
struct FittedText {
    qreal fontSize = 0; // points
    QStringList lines;
    qreal lineHeight = 0; // millimetres from one line's top to the next
    qreal fontHeight = 0; // ascent and descent of the font, millimetres
    qreal ascent = 0;
    // False when even at the smallest size part of the text falls outside the object.
    bool whole = true;

    qreal height() const { return lines.size() * lineHeight; }
};

// Fits texts into their objects. A text that fits prints as it is. One that does not:
// - grows, when the object may grow: it wraps at its own size and the band takes its height;
// - shrinks, when it is a number or the object says so: first on one line, down to a readable
//   size, then on as many lines as the object's height holds at the largest size that fits;
// - otherwise it is cut at the object's edges, as it was designed.
class TextFitter final {
public:
    static constexpr qreal Padding = 0.8;         // millimetres between a text and its frame, left and right
    static constexpr qreal VerticalPadding = 0.5; // above and below a text that grew its band
    static constexpr qreal MinimumFontSize = 6;   // points: the smallest a text shrinks to

    TextFitter();
    // The fitter of the thread that owns the windows, whose measurements last from one report
    // to the next.
    static TextFitter &shared();

    // `size` is the object's (millimetres); `number` says the text shows a number.
    FittedText fit(const ReportObject &object, const QString &text, QSizeF size, bool number);
    // The height an object that may grow needs for the text at its width: at least its own.
    qreal grownHeight(const ReportObject &object, const QString &text, bool number);

    // The distance from one line's top to the next for a font of `fontHeight` (ascent and
    // descent) and `em` (its size), in the same unit: a wrapped text sits closer than the font's
    // own spacing (about 1.45 em for CJK fonts), so that a cell of a continuous form holds two
    // lines of a long name.
    static qreal lineHeight(qreal fontHeight, qreal em, qsizetype lines);
    // The object's font at `pointSize`, unhinted so that widths scale with the size.
    static QFont font(const ReportObject &object, qreal pointSize);
    // The width (millimetres) of one line of text in the object's font at `pointSize`.
    qreal textWidth(const ReportObject &object, const QString &text, qreal pointSize);

    // Maps the Chinese font names of templates (宋体, 黑体, 楷体, 仿宋) to the fonts that are
    // installed, once per program.
    static void installFontSubstitutions();

private:
    struct Layout {
        QStringList lines;
        qreal widest = 0; // millimetres
    };
    // A font at one size with what is measured of it, in millimetres.
    struct Font {
        QFont font;
        qreal ascent = 0;
        qreal height = 0; // ascent and descent
        QHash<char16_t, qreal> advances;
    };
    // Lines of the paragraphs at `pointSize`, wrapped at `wrapWidth` millimetres (0: unwrapped).
    Layout layout(const ReportObject &object, const QStringList &paragraphs, qreal pointSize,
                  qreal wrapWidth);
    // True when one line of `text` surely fits `width`: the sum of its characters' advances leaves
    // room for what shaping may change. Measuring so spares a text layout for most texts.
    bool surelyFits(Font &font, const QString &text, qreal width);
    FittedText result(const ReportObject &object, const Layout &layout, qreal pointSize);
    Font &cachedFont(const ReportObject &object, qreal pointSize);

    QImage m_device; // the resolution every length is measured at
    QHash<QString, Font> m_fonts;
};
