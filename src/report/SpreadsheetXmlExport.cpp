/*
 * Turns a report into one XML Spreadsheet worksheet built from the document's CellGrid. toXml
 * walks the grid's cells twice. The first pass registers each distinct look with Styles and
 * records, per cell, its style ID and whether it holds a number or a date. The second pass, run
 * after the Styles element is written, emits rows and cells in grid order and reads those records
 * by index. Grid lengths are converted from millimetres to points, spans become MergeAcross and
 * MergeDown, and the grid's page breaks become row breaks in the worksheet options.
 */
#include "SpreadsheetXmlExport.h"

#include "CellGrid.h"
#include "Money.h"
#include "ReportValue.h"

#include <QDate>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

// 72 points per inch divided by 25.4 millimetres per inch.
constexpr qreal PointsPerMm = 72.0 / 25.4;

const QString SpreadsheetNs = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
const QString ExcelNs = QStringLiteral("urn:schemas-microsoft-com:office:excel");

// Millimetres to points with two decimals: 25.4 mm gives "72.00" and 10 mm gives "28.35".
QString points(qreal mm) {
    return QString::number(mm * PointsPerMm, 'f', 2);
}

// An Excel number format that shows the given number of decimals: 2 gives "0.00", and 0 or any
// negative count gives "0".
QString numberFormat(int decimals) {
    return decimals <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
}

// One registered style: the first object that produced its key, read later for font, borders and
// fill, plus the number format of that cell.
struct Style {
    const ReportObject *object;
    QString numberFormat;
};

class Styles {
public:
    // Every object whose formatting matches gets the same ID, so those cells share one Style
    // element. The key joins the formatting fields with '|'. The three text flags are packed into
    // one number, so bold plus underline gives 1 | 4 = 5, and an invalid fill adds an empty part.
    // A new key gets the next ID and stores the object's address, so that object must still exist
    // when write runs.
    QString id(const ReportObject &o, const QString &numFormat) {
        const QString key =
            QStringList{o.fontFamily,
                        QString::number(o.fontSize),
                        QString::number(int(o.bold) | int(o.italic) << 1 | int(o.underline) << 2),
                        QString::number(int(o.alignment)),
                        QString::number(int(o.wordWrap)),
                        QString::number(int(o.frame)),
                        o.color.name(),
                        o.fill.isValid() ? o.fill.name() : QString(),
                        numFormat}
                .join(u'|');
        auto it = m_ids.constFind(key);
        if (it != m_ids.constEnd())
            return *it;
        // IDs run from s1 in registration order; write rebuilds them from the list index, so both
        // must stay in step.
        const QString id = QStringLiteral("s%1").arg(m_styles.size() + 1);
        m_ids.insert(key, id);
        m_styles << Style{&o, numFormat};
        return id;
    }

    // Each Style is rebuilt from the stored object alone. Any field written here must therefore
    // also be part of the key in id, or cells that differ only in that field would all take the
    // first object's value.
    void write(QXmlStreamWriter &w) const {
        w.writeStartElement(QStringLiteral("Styles"));
        for (int i = 0; i < m_styles.size(); ++i) {
            const ReportObject &o = *m_styles[i].object;
            w.writeStartElement(QStringLiteral("Style"));
            w.writeAttribute(QStringLiteral("ss:ID"), QStringLiteral("s%1").arg(i + 1));
            w.writeEmptyElement(QStringLiteral("Alignment"));
            // Horizontal centre is checked before right, and neither gives Left.
            w.writeAttribute(QStringLiteral("ss:Horizontal"),
                             (o.alignment & Qt::AlignHCenter) ? QStringLiteral("Center")
                             : (o.alignment & Qt::AlignRight) ? QStringLiteral("Right")
                                                              : QStringLiteral("Left"));
            // When neither top nor bottom is set, for example with AlignVCenter, the result is
            // Center.
            w.writeAttribute(QStringLiteral("ss:Vertical"),
                             (o.alignment & Qt::AlignTop)      ? QStringLiteral("Top")
                             : (o.alignment & Qt::AlignBottom) ? QStringLiteral("Bottom")
                                                               : QStringLiteral("Center"));
            if (o.wordWrap)
                w.writeAttribute(QStringLiteral("ss:WrapText"), QStringLiteral("1"));
            if (o.frame) {
                w.writeStartElement(QStringLiteral("Borders"));
                // The sides are checked in a fixed order, so the Border elements come out as Left,
                // Top, Right, Bottom for whichever sides are set.
                const std::pair<FrameSide, const char *> sides[] = {{FrameSide::Left, "Left"},
                                                                    {FrameSide::Top, "Top"},
                                                                    {FrameSide::Right, "Right"},
                                                                    {FrameSide::Bottom, "Bottom"}};
                for (const auto &[side, name] : sides)
                    if (o.frame & side) {
                        w.writeEmptyElement(QStringLiteral("Border"));
                        w.writeAttribute(QStringLiteral("ss:Position"), QLatin1String(name));
                        w.writeAttribute(QStringLiteral("ss:LineStyle"), QStringLiteral("Continuous"));
                        w.writeAttribute(QStringLiteral("ss:Weight"), QStringLiteral("1"));
                    }
                w.writeEndElement();
            }
            w.writeEmptyElement(QStringLiteral("Font"));
            w.writeAttribute(QStringLiteral("ss:FontName"), o.fontFamily);
            w.writeAttribute(QStringLiteral("ss:Size"), QString::number(o.fontSize));
            w.writeAttribute(QStringLiteral("ss:Color"), o.color.name());
            if (o.bold)
                w.writeAttribute(QStringLiteral("ss:Bold"), QStringLiteral("1"));
            if (o.italic)
                w.writeAttribute(QStringLiteral("ss:Italic"), QStringLiteral("1"));
            if (o.underline)
                w.writeAttribute(QStringLiteral("ss:Underline"), QStringLiteral("Single"));
            // An invalid fill means no background, so no Interior element is written.
            if (o.fill.isValid()) {
                w.writeEmptyElement(QStringLiteral("Interior"));
                w.writeAttribute(QStringLiteral("ss:Color"), o.fill.name());
                w.writeAttribute(QStringLiteral("ss:Pattern"), QStringLiteral("Solid"));
            }
            if (!m_styles[i].numberFormat.isEmpty()) {
                w.writeEmptyElement(QStringLiteral("NumberFormat"));
                w.writeAttribute(QStringLiteral("ss:Format"), m_styles[i].numberFormat);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }

private:
    QHash<QString, QString> m_ids;
    QList<Style> m_styles;
};

// A cell with empty text gets no Data element, so it stays blank but keeps its style and merge.
// Numbers are written through Money's plain string. Dates are written as that day at midnight, in
// the full timestamp form that the DateTime type expects. Anything else is written as the shown
// text.
void writeData(QXmlStreamWriter &w, const PageItem &item, bool number, bool date) {
    if (item.text.isEmpty())
        return;
    w.writeStartElement(QStringLiteral("Data"));
    if (number) {
        w.writeAttribute(QStringLiteral("ss:Type"), QStringLiteral("Number"));
        w.writeCharacters(item.value.value<Money>().toPlainString());
    } else if (date) {
        w.writeAttribute(QStringLiteral("ss:Type"), QStringLiteral("DateTime"));
        w.writeCharacters(item.value.toDate().toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral("T00:00:00.000"));
    } else {
        w.writeAttribute(QStringLiteral("ss:Type"), QStringLiteral("String"));
        w.writeCharacters(item.text);
    }
    w.writeEndElement();
}

} // namespace

QByteArray SpreadsheetXmlExport::toXml(const ReportDocument &document) {
    const CellGrid grid(document);
    // The styles precede the table in the file: find every cell's style first.
    Styles styles;
    // The result of the first pass for one cell, kept in cellStyles at the same index as the cell
    // in grid.cells().
    struct CellStyle {
        QString id;
        bool number = false;
        bool date = false;
    };
    QList<CellStyle> cellStyles;
    for (const CellGrid::Cell &cell : grid.cells()) {
        const PageItem &item = *cell.item;
        CellStyle s;
        // A value counts as a number only when it is also shown. A date is flagged even when its
        // text is empty, although writeData then writes no data for it.
        s.number = ReportValue::isNumber(item.value) && !item.text.isEmpty();
        s.date = item.value.metaType().id() == QMetaType::QDate;
        // The decimals come from the shown text through shownDecimals, so a text counted as having
        // two decimals gets the format "0.00".
        const QString numFormat = s.number ? numberFormat(CellGrid::shownDecimals(item.text))
                                  : s.date ? QStringLiteral("yyyy-mm-dd")
                                           : QString();
        s.id = styles.id(*item.object, numFormat);
        cellStyles << s;
    }

    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    w.writeStartElement(QStringLiteral("Workbook"));
    w.writeAttribute(QStringLiteral("xmlns"), SpreadsheetNs);
    w.writeAttribute(QStringLiteral("xmlns:ss"), SpreadsheetNs);
    w.writeAttribute(QStringLiteral("xmlns:x"), ExcelNs);
    styles.write(w);
    w.writeStartElement(QStringLiteral("Worksheet"));
    w.writeAttribute(QStringLiteral("ss:Name"), QStringLiteral("报表"));
    w.writeStartElement(QStringLiteral("Table"));
    for (qreal width : grid.columnWidths()) {
        w.writeEmptyElement(QStringLiteral("Column"));
        w.writeAttribute(QStringLiteral("ss:Width"), points(width));
    }
    // An index into grid.cells() that carries over from row to row. Each row consumes the run of
    // cells whose row equals it, so the grid must list its cells ordered by row. A row with no
    // cells still gets an empty Row element carrying its height.
    int next = 0;
    for (int r = 0; r < grid.rowHeights().size(); ++r) {
        w.writeStartElement(QStringLiteral("Row"));
        w.writeAttribute(QStringLiteral("ss:Index"), QString::number(r + 1));
        w.writeAttribute(QStringLiteral("ss:Height"), points(grid.rowHeights()[r]));
        for (; next < grid.cells().size() && grid.cells()[next].row == r; ++next) {
            const CellGrid::Cell &cell = grid.cells()[next];
            w.writeStartElement(QStringLiteral("Cell"));
            // Explicit column indexes let a row skip columns that are empty or covered by a merge.
            w.writeAttribute(QStringLiteral("ss:Index"), QString::number(cell.column + 1));
            if (cell.columnSpan > 1)
                w.writeAttribute(QStringLiteral("ss:MergeAcross"), QString::number(cell.columnSpan - 1));
            if (cell.rowSpan > 1)
                w.writeAttribute(QStringLiteral("ss:MergeDown"), QString::number(cell.rowSpan - 1));
            w.writeAttribute(QStringLiteral("ss:StyleID"), cellStyles[next].id);
            writeData(w, *cell.item, cellStyles[next].number, cellStyles[next].date);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement(); // Table
    // WorksheetOptions is written only when there is at least one break.
    if (!grid.pageBreaks().isEmpty()) {
        w.writeStartElement(QStringLiteral("x:WorksheetOptions"));
        w.writeStartElement(QStringLiteral("x:PageBreaks"));
        w.writeStartElement(QStringLiteral("x:RowBreaks"));
        // A break b is written as row b - 1, so b = 40 gives x:Row 39.
        for (int b : grid.pageBreaks()) {
            w.writeStartElement(QStringLiteral("x:RowBreak"));
            // The last row before the break, counted from 0.
            w.writeTextElement(QStringLiteral("x:Row"), QString::number(b - 1));
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement(); // Worksheet
    w.writeEndElement(); // Workbook
    w.writeEndDocument();
    return out;
}

// QSaveFile replaces the target only on commit, so a failed open, write or commit leaves any
// existing file unchanged. The error text names only the path, not the cause.
bool SpreadsheetXmlExport::write(const ReportDocument &document, const QString &path, QString *error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml(document)) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("不能写入文件“%1”").arg(path);
        return false;
    }
    return true;
}
