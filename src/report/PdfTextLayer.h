#pragma once

#include "ReportRenderer.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Mends the text layer of a PDF that Qt's PDF engine wrote, so that copying and searching give
// the printed text. The engine maps each glyph back to a character through the font's character
// map: a glyph the font shares between characters reads as the first of them (广 as the radical
// ⼴, 金 as ⾦) and a glyph that only shaping reaches (a digit right after Latin letters in CJK
// fonts) reads as nothing. The engine writes one glyph after the other in drawing order, so the
// lines the renderer drew on a page, shaped as the engine shaped them, name the characters of
// each glyph; the fonts get character maps (ToUnicode) made from them.
class PdfTextLayer final {
public:
    PdfTextLayer() = delete;

    // `drawn`: the lines drawn, page by page. A page whose glyphs do not match its lines keeps
    // the engine's map. False and `pdf` untouched when the file cannot be read or written.
    static bool mend(QByteArray &pdf, const QList<QList<DrawnText>> &drawn, QString *error = nullptr);
};
