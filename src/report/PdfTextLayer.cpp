/*
 * Rebuilds the ToUnicode maps of a PDF the renderer wrote, so that copying or searching its text
 * gives the characters that were drawn. mend loads the bytes with qpdf and scans each page's
 * content for the glyph codes the text operators show and the font of each. It pairs those codes
 * in order with the characters of that page's DrawnText lines, then gives each font a new CMap
 * that merges its old map with the codes found, and writes the document back into the buffer. A
 * page whose glyph count does not match its text adds nothing; a qpdf exception makes mend return
 * false with the buffer unchanged.
 */
#include "PdfTextLayer.h"

#include <QGlyphRun>
#include <QMap>
#include <QRegularExpression>
#include <QTextLayout>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <array>
#include <exception>
#include <map>
#include <string_view>

namespace {

// What a page shows, glyph by glyph in drawing order: the font and its glyph code (a CID of
// Qt's Identity-H fonts).
struct ShownGlyph {
    // Object id of the font dictionary the last Tf selected; an empty QPDFObjGen when none was
    // found.
    QPDFObjGen font;
    // Two bytes, high byte first.
    int code = 0;
};

// The classes of the bytes of content syntax: white space, delimiters, and the rest.
enum class ByteClass : unsigned char { Regular, Space, Delimiter };

// Built once by the lambda on first call; every byte not listed keeps the zero value, Regular.
const std::array<ByteClass, 256> &byteClasses() {
    static const std::array<ByteClass, 256> classes = [] {
        std::array<ByteClass, 256> c{};
        for (unsigned char s : {' ', '\n', '\r', '\t', '\f', '\0'})
            c[s] = ByteClass::Space;
        for (unsigned char d : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
            c[d] = ByteClass::Delimiter;
        return c;
    }();
    return classes;
}

// Space counts too, so a name ends at white space or at any delimiter.
bool isPdfDelimiter(char c) {
    return byteClasses()[static_cast<unsigned char>(c)] != ByteClass::Regular;
}

// The glyphs the text-showing operators of a page's content show, in order. A small scanner of
// the content syntax: the engine writes one Tj a glyph, and qpdf's general tokenizer takes
// several times as long over them.
class GlyphScanner final {
public:
    // fonts is the page's /Font resource dictionary or null; fontObjects is shared by the scanners
    // of all pages and receives each font dictionary a Tf selects, keyed by object id, for mend to
    // edit later.
    GlyphScanner(QPDFObjectHandle fonts, std::map<QPDFObjGen, QPDFObjectHandle> &fontObjects)
        : m_fonts(fonts), m_fontObjects(fontObjects) {}

    // Filled by scan in drawing order.
    QList<ShownGlyph> glyphs;

    // Dispatches on the first byte of each token. Only the operands a later operator needs are
    // kept: the last name, the last string and the strings inside an array. Other tokens are
    // skipped, and each keyword goes to operate. Scanning stops at the end of the content or after
    // BI.
    void scan(const std::string &content) {
        glyphs.reserve(qsizetype(content.size() / 24)); // the engine writes about 25 bytes a glyph
        const std::array<ByteClass, 256> &classes = byteClasses();
        const char *p = content.data();
        const char *end = p + content.size();
        while (p < end && !m_inlineImage) {
            const char c = *p;
            if (classes[static_cast<unsigned char>(c)] == ByteClass::Space) {
                ++p;
            } else if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+') {
                // A number, the most frequent token: an operand nothing here needs.
                while (p < end && classes[static_cast<unsigned char>(*p)] == ByteClass::Regular)
                    ++p;
            } else if (c == '%') {
                // A comment runs to the end of its line.
                while (p < end && *p != '\n' && *p != '\r')
                    ++p;
            } else if (c == '/') {
                // The name is kept with its leading slash, the form getKey looks up.
                const char *start = p++;
                while (p < end && !isPdfDelimiter(*p))
                    ++p;
                m_name.assign(start, p);
            } else if ((c == '<' || c == '>') && p + 1 < end && p[1] == c) {
                // Dictionary brackets are skipped without tracking what they hold.
                p += 2; // a dictionary's brackets
            } else if (c == '<') {
                p = hexString(p + 1, end);
            } else if (c == '(') {
                p = literalString(p + 1, end);
            } else if (c == '[' || c == ']') {
                // Brackets only switch m_array, and the numeric offsets inside a TJ array are
                // skipped as numbers.
                m_array = c == '[';
                ++p;
            } else {
                const char *start = p++;
                while (p < end && classes[static_cast<unsigned char>(*p)] == ByteClass::Regular)
                    ++p;
                operate(std::string_view(start, size_t(p - start)));
            }
        }
    }

private:
    // -1 for any byte that is no hex digit.
    static int hexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // After the opening bracket; returns where the string ends.
    const char *hexString(const char *p, const char *end) {
        std::string bytes;
        int high = -1;
        // Bytes that are not hex digits, such as white space, are skipped; two digits make one
        // byte, e.g. "<0A1F>" gives 0x0A, 0x1F.
        for (; p < end && *p != '>'; ++p) {
            const int v = hexValue(*p);
            if (v < 0)
                continue;
            if (high < 0) {
                high = v;
            } else {
                bytes += char(high * 16 + v);
                high = -1;
            }
        }
        // An odd last digit counts as followed by 0, e.g. "<0A1>" gives 0x0A, 0x10.
        if (high >= 0)
            bytes += char(high * 16);
        string(std::move(bytes));
        // Steps over the closing '>'.
        return p + 1;
    }

    const char *literalString(const char *p, const char *end) {
        std::string bytes;
        // depth counts unescaped parentheses, so a balanced pair inside stays part of the string;
        // the string ends at the ')' that brings depth to 0.
        int depth = 1;
        for (; p < end; ++p) {
            if (*p == '\\' && p + 1 < end) {
                ++p;
                // Up to three octal digits make one byte, e.g. "\101" gives 65; the --p undoes one
                // step because the outer loop steps again.
                if (*p >= '0' && *p <= '7') {
                    int v = 0;
                    for (int i = 0; i < 3 && p < end && *p >= '0' && *p <= '7'; ++i, ++p)
                        v = v * 8 + (*p - '0');
                    bytes += char(v);
                    --p;
                    continue;
                }
                switch (*p) {
                case 'n':
                    bytes += '\n';
                    break;
                case 'r':
                    bytes += '\r';
                    break;
                case 't':
                    bytes += '\t';
                    break;
                case 'b':
                    bytes += '\b';
                    break;
                case 'f':
                    bytes += '\f';
                    break;
                case '\n':
                case '\r':
                    break; // a line continued
                default:
                    // Any other escaped byte stands for itself, which covers \\, \( and \).
                    bytes += *p;
                    break;
                }
                continue;
            }
            if (*p == '(')
                ++depth;
            else if (*p == ')' && --depth == 0)
                break;
            bytes += *p;
        }
        string(std::move(bytes));
        // Steps over the closing ')'.
        return p + 1;
    }

    // Inside an array the strings collect for TJ; otherwise each string replaces the one before,
    // for Tj, ' and ".
    void string(std::string bytes) {
        if (m_array)
            m_arrayStrings.push_back(std::move(bytes));
        else
            m_string = std::move(bytes);
    }

    // Operands are cleared after every keyword, so a name or string reaches only the operator that
    // directly follows it.
    void operate(std::string_view op) {
        if (op == "Td" || op == "Tm") {
            // the engine's most frequent operators, before each glyph: nothing to collect
        } else if (op == "Tf") {
            // The last name is looked up in the page's font dictionary; without resources or under
            // an unknown name the font is null, and later glyphs get an empty font id.
            m_font = m_fonts.isDictionary() && !m_name.empty() ? m_fonts.getKey(m_name)
                                                               : QPDFObjectHandle::newNull();
            if (m_font.isDictionary())
                m_fontObjects[m_font.getObjGen()] = m_font;
        } else if (op == "Tj" || op == "'" || op == "\"") {
            // ' and " show their string the same way as Tj.
            show(m_string);
        } else if (op == "TJ") {
            for (const std::string &s : m_arrayStrings)
                show(s);
        } else if (op == "BI") {
            // Inline image data is no syntax to scan; the engine writes none, so stop here.
            m_inlineImage = true;
        }
        m_name.clear();
        m_string.clear();
        m_arrayStrings.clear();
    }

    // Two bytes a glyph, high byte first, as Identity-H codes; an odd byte at the end is dropped.
    // E.g. 0x01 0x2C gives code 300.
    void show(const std::string &bytes) {
        const QPDFObjGen font = m_font.isDictionary() ? m_font.getObjGen() : QPDFObjGen();
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            glyphs << ShownGlyph{font, (static_cast<unsigned char>(bytes[i]) << 8) |
                                           static_cast<unsigned char>(bytes[i + 1])};
    }

    QPDFObjectHandle m_fonts;
    std::map<QPDFObjGen, QPDFObjectHandle> &m_fontObjects;
    QPDFObjectHandle m_font = QPDFObjectHandle::newNull();
    std::string m_name;
    std::string m_string;
    std::vector<std::string> m_arrayStrings;
    bool m_array = false;
    bool m_inlineImage = false;
};

// The characters each glyph of a line stands for, in the order the engine writes the glyphs,
// appended to `out`; an empty view where it cannot be told. Every character is one glyph unless
// shaping says otherwise (ligatures, marks joined to their letter, characters that print nothing).
void glyphTexts(const DrawnText &line, bool shape, QList<QStringView> &out) {
    // One view per character at first, a surrogate pair counting as one character.
    const QStringView t(line.text);
    const qsizetype first = out.size();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const bool pair = t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate();
        out << t.mid(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    // Without shaping, the one-to-one split is the answer.
    if (!shape)
        return;

    // The text is laid out on a single very wide line so it never wraps, and the glyphs of all
    // runs are counted; when the count equals the characters, the one-to-one split stands.
    QTextLayout layout(line.text, line.font);
    layout.beginLayout();
    layout.createLine().setLineWidth(1e9);
    layout.endLayout();
    qsizetype count = 0;
    for (const QGlyphRun &run : layout.glyphRuns())
        count += run.glyphIndexes().size();
    if (count == out.size() - first)
        return;

    // Group the characters by the glyphs they give; a group's first glyph stands for them all.
    const QList<QStringView> characters = out.mid(first);
    // The views are kept in characters and rebuilt from first on.
    out.resize(first);
    QList<QPointF> previous;
    qsizetype groupStart = -1;
    // A character whose glyph positions equal those of the one before shares its glyph and widens
    // that group's view; a character with several glyphs gets its view on the first and empty
    // views on the rest; a character with no glyph adds nothing.
    for (const QStringView character : characters) {
        const int position = int(character.data() - t.data());
        QList<QPointF> glyphs;
        for (const QGlyphRun &run : layout.glyphRuns(position, int(character.size())))
            glyphs << run.positions();
        // E.g. "fi" drawn as one ligature: both characters give the same positions, so the view
        // "f" grows to "fi".
        if (!glyphs.isEmpty() && glyphs == previous) {
            QStringView &group = out[groupStart];
            group = QStringView(group.data(), character.data() + character.size());
            continue;
        }
        groupStart = out.size();
        for (int g = 0; g < glyphs.size(); ++g)
            out << (g == 0 ? character : QStringView());
        previous = glyphs;
    }
    // When the groups do not add up to the shaped count, every glyph of the line gets an empty
    // view, so the line still takes its share of glyphs and the lines after it stay paired
    // correctly.
    if (out.size() - first != count) {
        out.resize(first);
        out.insert(first, count, QStringView());
    }
}

// The views point into the DrawnText texts, which must outlive the result.
QList<QStringView> pageGlyphTexts(const QList<DrawnText> &lines, bool shape) {
    QList<QStringView> texts;
    for (const DrawnText &line : lines)
        glyphTexts(line, shape, texts);
    return texts;
}

// Hex digits to UTF-16 units, two bytes a unit, high byte first; e.g. "00410042" gives "AB". An
// odd last byte is dropped.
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
    // Sections are matched from each begin keyword to its own end keyword, non-greedily; within
    // them only hex strings and brackets are tokens.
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
            // bfchar holds pairs of a source code and its target.
            if (!range) {
                map[hex(i).toInt(nullptr, 16)] = utf16(hex(i + 1).toLatin1());
                i += 2;
                continue;
            }
            // bfrange holds a low and a high code, then either an array of targets, one per code
            // from low, or one start target whose last unit grows by one per code; e.g. <0003>
            // <0005> <0041> maps 3, 4 and 5 to "A", "B" and "C".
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

// Every mapping is written as bfchar with a two-byte codespace, in key order because QMap is
// sorted; e.g. code 300 to "A" gives "<012c> <0041>".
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
        // A block of at most 100 mappings, its count stated before beginbfchar.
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

// mend works on a copy the PDF bytes are parsed into and replaces pdf only after the new document
// is fully written.
bool PdfTextLayer::mend(QByteArray &pdf, const QList<QList<DrawnText>> &drawn, QString *error) {
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("report.pdf", pdf.constData(), size_t(pdf.size()));
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
        // A page count that differs from drawn leaves pdf untouched, yet counts as success.
        if (pages.size() != size_t(drawn.size()))
            return true; // not the drawing we know: leave it

        std::map<QPDFObjGen, QPDFObjectHandle> fonts;
        // Per font, by glyph code: the characters first seen for it (views of `drawn`).
        std::map<QPDFObjGen, QList<QStringView>> found;
        // Each page gets its own scanner for its own font resources, while fonts and found gather
        // results across all pages.
        for (size_t p = 0; p < pages.size(); ++p) {
            QPDFObjectHandle resources = pages[p].getAttribute("/Resources", false);
            GlyphScanner collector(
                resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull(), fonts);
            std::string content;
            // The content streams are decoded and joined, with a newline after each so tokens at a
            // stream's edge do not run together.
            for (QPDFObjectHandle &stream : pages[p].getPageContents()) {
                const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
                content.append(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
                content += '\n';
            }
            collector.scan(content);
            // Counting characters is enough almost always; shaping settles the rest.
            QList<QStringView> texts = pageGlyphTexts(drawn[int(p)], false);
            if (texts.size() != collector.glyphs.size())
                texts = pageGlyphTexts(drawn[int(p)], true);
            // A page that still does not match contributes nothing.
            if (texts.size() != collector.glyphs.size())
                continue;
            QList<QStringView> *codes = nullptr;
            QPDFObjGen codesFont;
            for (qsizetype g = 0; g < texts.size(); ++g) {
                const ShownGlyph &shown = collector.glyphs[g];
                // The pointer is looked up again only when the font changes; found is a std::map,
                // so its values keep their addresses while new fonts are inserted.
                if (!codes || !(shown.font == codesFont)) {
                    codes = &found[shown.font];
                    codesFont = shown.font;
                }
                // Each font's table grows to the highest code seen, holding empty views for codes
                // not seen.
                if (shown.code >= codes->size())
                    codes->resize(shown.code + 1);
                QStringView &known = (*codes)[shown.code];
                // The first text seen for a code wins; later texts for the same code are ignored.
                if (known.isEmpty())
                    known = texts[g];
            }
        }
        // No page matched, so nothing changes and pdf stays as it was.
        if (found.empty())
            return true;

        for (auto &[objGen, codes] : found) {
            QPDFObjectHandle font = fonts[objGen];
            QMap<int, QString> map;
            QPDFObjectHandle old = font.getKey("/ToUnicode");
            // The old map is read first, so codes not seen on any page keep their old characters
            // while codes found replace theirs.
            if (old.isStream()) {
                const std::shared_ptr<Buffer> data = old.getStreamData(qpdf_dl_generalized);
                map = readCMap(QByteArray(reinterpret_cast<const char *>(data->getBuffer()),
                                          qsizetype(data->getSize())));
            }
            // Starts at 1, so code 0 never gets a mapping from the glyphs found.
            for (int code = 1; code < codes.size(); ++code)
                if (!codes[code].isEmpty())
                    map[code] = codes[code].toString();
            // The new CMap goes into an indirect stream object that takes the place of the font's
            // /ToUnicode.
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
        // The written document is copied into pdf only here, after a successful write.
        pdf = QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}
