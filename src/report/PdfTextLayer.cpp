#include "PdfTextLayer.h"

#include <QGlyphRun>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QTextLayout>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <map>

namespace {

// What a page shows, glyph by glyph in drawing order: the font and its glyph code (a CID of
// Qt's Identity-H fonts).
struct ShownGlyph {
    QPDFObjGen font;
    int code = 0;
};

// Collects the glyphs of the text-showing operators of a content stream.
class GlyphCollector final : public QPDFObjectHandle::ParserCallbacks {
public:
    GlyphCollector(QPDFObjectHandle fonts, std::map<QPDFObjGen, QPDFObjectHandle> &fontObjects)
        : m_fonts(fonts), m_fontObjects(fontObjects) {}

    QList<ShownGlyph> glyphs;

    void handleObject(QPDFObjectHandle object) override {
        if (!object.isOperator()) {
            m_operands.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "Tf" && !m_operands.empty() && m_operands.front().isName()) {
            m_font = m_fonts.isDictionary() ? m_fonts.getKey(m_operands.front().getName())
                                            : QPDFObjectHandle::newNull();
            if (m_font.isDictionary())
                m_fontObjects[m_font.getObjGen()] = m_font;
        } else if ((op == "Tj" || op == "'" || op == "\"") && !m_operands.empty()) {
            show(m_operands.back());
        } else if (op == "TJ" && !m_operands.empty() && m_operands.back().isArray()) {
            for (QPDFObjectHandle &item : m_operands.back().getArrayAsVector())
                show(item);
        }
        m_operands.clear();
    }

    void handleEOF() override {}

private:
    void show(QPDFObjectHandle text) {
        if (!text.isString())
            return;
        const std::string bytes = text.getStringValue();
        const QPDFObjGen font = m_font.isDictionary() ? m_font.getObjGen() : QPDFObjGen();
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            glyphs << ShownGlyph{font, (static_cast<unsigned char>(bytes[i]) << 8) |
                                           static_cast<unsigned char>(bytes[i + 1])};
    }

    QPDFObjectHandle m_fonts;
    std::map<QPDFObjGen, QPDFObjectHandle> &m_fontObjects;
    QPDFObjectHandle m_font = QPDFObjectHandle::newNull();
    std::vector<QPDFObjectHandle> m_operands;
};

// The characters each glyph of a line stands for, in the order the engine writes the glyphs;
// an empty string where it cannot be told. Every character is one glyph unless shaping says
// otherwise (ligatures, marks joined to their letter, characters that print nothing).
QStringList glyphTexts(const DrawnText &line, bool shape) {
    QStringList oneEach;
    const QString &t = line.text;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const bool pair = t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate();
        oneEach << t.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    if (!shape)
        return oneEach;

    QTextLayout layout(t, line.font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e9);
    layout.endLayout();
    qsizetype count = 0;
    for (const QGlyphRun &run : layout.glyphRuns())
        count += run.glyphIndexes().size();
    if (count == oneEach.size())
        return oneEach;

    // Group the characters by the glyphs they give; a group's first glyph stands for them all.
    QStringList texts;
    QList<QPointF> previous;
    int position = 0;
    for (const QString &character : std::as_const(oneEach)) {
        QList<QPointF> glyphs;
        for (const QGlyphRun &run : layout.glyphRuns(position, int(character.size())))
            glyphs << run.positions();
        position += int(character.size());
        if (!glyphs.isEmpty() && glyphs == previous) {
            texts[texts.size() - glyphs.size()] += character;
            continue;
        }
        for (int g = 0; g < glyphs.size(); ++g)
            texts << (g == 0 ? character : QString());
        previous = glyphs;
    }
    if (texts.size() != count)
        return QStringList(int(count), QString());
    return texts;
}

QStringList pageGlyphTexts(const QList<DrawnText> &lines, bool shape) {
    QStringList texts;
    for (const DrawnText &line : lines)
        texts << glyphTexts(line, shape);
    return texts;
}

QString utf16(const QByteArray &hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString s;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        s += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    return s;
}

// The mappings of a ToUnicode CMap as Qt writes it (bfrange with arrays or a start code, bfchar).
QMap<int, QString> readCMap(const QByteArray &cmap) {
    QMap<int, QString> map;
    static const QRegularExpression section(QStringLiteral("begin(bfrange|bfchar)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]"));
    auto sections = section.globalMatch(QString::fromLatin1(cmap));
    while (sections.hasNext()) {
        const QRegularExpressionMatch s = sections.next();
        const bool range = s.captured(1) == QLatin1String("bfrange");
        QStringList tokens;
        auto it = token.globalMatch(s.captured(2));
        while (it.hasNext())
            tokens << it.next().captured(0);
        for (qsizetype i = 0; i < tokens.size();) {
            const auto hex = [&](qsizetype k) { return tokens.value(k).mid(1, tokens.value(k).size() - 2); };
            if (!range) {
                map[hex(i).toInt(nullptr, 16)] = utf16(hex(i + 1).toLatin1());
                i += 2;
                continue;
            }
            const int low = hex(i).toInt(nullptr, 16);
            const int high = hex(i + 1).toInt(nullptr, 16);
            i += 2;
            if (tokens.value(i) == QLatin1String("[")) {
                ++i;
                for (int code = low; i < tokens.size() && tokens[i] != QLatin1String("]"); ++i, ++code)
                    map[code] = utf16(hex(i).toLatin1());
                ++i;
            } else {
                QString first = utf16(hex(i).toLatin1());
                ++i;
                for (int code = low; code <= high && !first.isEmpty(); ++code) {
                    map[code] = first;
                    first.back() = QChar(char16_t(first.back().unicode() + 1));
                }
            }
        }
    }
    return map;
}

std::string writeCMap(const QMap<int, QString> &map) {
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n"
                     "<0000> <FFFF>\n"
                     "endcodespacerange\n";
    QList<QByteArray> entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QByteArray target;
        for (QChar c : it.value())
            target += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
        entries << "<" + QByteArray::number(it.key(), 16).rightJustified(4, '0') + "> <" + target + ">\n";
    }
    // At most 100 entries a block.
    for (qsizetype i = 0; i < entries.size(); i += 100) {
        const QList<QByteArray> block = entries.mid(i, 100);
        out += QByteArray::number(block.size()) + " beginbfchar\n";
        for (const QByteArray &e : block)
            out += e;
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out.toStdString();
}

} // namespace

bool PdfTextLayer::mend(QByteArray &pdf, const QList<QList<DrawnText>> &drawn, QString *error) {
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("report.pdf", pdf.constData(), size_t(pdf.size()));
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
        if (pages.size() != size_t(drawn.size()))
            return true; // not the drawing we know: leave it

        std::map<QPDFObjGen, QPDFObjectHandle> fonts;
        std::map<QPDFObjGen, QMap<int, QString>> found;
        for (size_t p = 0; p < pages.size(); ++p) {
            QPDFObjectHandle resources = pages[p].getAttribute("/Resources", false);
            GlyphCollector collector(
                resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull(), fonts);
            pages[p].parseContents(&collector);
            // Counting characters is enough almost always; shaping settles the rest.
            QStringList texts = pageGlyphTexts(drawn[int(p)], false);
            if (texts.size() != collector.glyphs.size())
                texts = pageGlyphTexts(drawn[int(p)], true);
            if (texts.size() != collector.glyphs.size())
                continue;
            for (qsizetype g = 0; g < texts.size(); ++g) {
                const ShownGlyph &shown = collector.glyphs[g];
                QMap<int, QString> &codes = found[shown.font];
                if (!texts[g].isEmpty() && shown.code != 0 && !codes.contains(shown.code))
                    codes.insert(shown.code, texts[g]);
            }
        }
        if (found.empty())
            return true;

        for (auto &[objGen, codes] : found) {
            QPDFObjectHandle font = fonts[objGen];
            QMap<int, QString> map;
            QPDFObjectHandle old = font.getKey("/ToUnicode");
            if (old.isStream()) {
                const std::shared_ptr<Buffer> data = old.getStreamData(qpdf_dl_generalized);
                map = readCMap(QByteArray(reinterpret_cast<const char *>(data->getBuffer()),
                                          qsizetype(data->getSize())));
            }
            for (auto it = codes.cbegin(); it != codes.cend(); ++it)
                map[it.key()] = it.value();
            font.replaceKey("/ToUnicode", document.makeIndirectObject(
                                              QPDFObjectHandle::newStream(&document, writeCMap(map))));
        }

        QPDFWriter writer(document);
        writer.setOutputMemory();
        // The engine's streams go over as they are; only the new maps are compressed.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(true);
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        pdf = QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}
