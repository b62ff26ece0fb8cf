/*
 * Writes a report document as a single-sheet xlsx workbook. CellGrid lays the pages' items out as
 * rows, columns and merged ranges, and writeCell puts each cell's value into the sheet. Formats
 * shares one libxlsxwriter format among cells of equal style. The workbook goes to a hidden
 * temporary file beside the target, and it replaces the target only after libxlsxwriter has closed
 * it without error.
 */
#include "XlsxReportExport.h"

#include "CellGrid.h"
#include "Money.h"
#include "ReportValue.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <xlsxwriter.h>

namespace {

// Millimetres to points and to pixels at 96 per inch: 25.4 mm is 72 points or 96 pixels.
constexpr qreal PointsPerMm = 72.0 / 25.4;
constexpr qreal PixelsPerMm = 96.0 / 25.4;

// An Excel number format with the given decimals: 2 gives "0.00", and 0 or less gives "0".
QByteArray numberFormat(int decimals) {
    return decimals <= 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
}

// Caches formats by style so that cells of equal appearance share one format. The workbook creates
// each format; this class keeps only the pointers.
class Formats {
public:
    explicit Formats(lxw_workbook *book) : m_book(book) {}

    lxw_format *get(const ReportObject &o, const QByteArray &numFormat) {
        // The key joins every property the format below sets, the number format included, so the
        // same object style with a different decimal count gets its own format.
        const QStringList parts{o.fontFamily,
                                QString::number(o.fontSize),
                                QString::number(int(o.bold) | int(o.italic) << 1 | int(o.underline) << 2),
                                QString::number(int(o.alignment)),
                                QString::number(int(o.wordWrap)),
                                QString::number(int(o.frame)),
                                o.color.name(),
                                o.fill.isValid() ? o.fill.name() : QString(),
                                QString::fromLatin1(numFormat)};
        const QByteArray key = parts.join(u'|').toUtf8();
        if (lxw_format *f = m_formats.value(key))
            return f;
        lxw_format *f = workbook_add_format(m_book);
        format_set_font_name(f, o.fontFamily.toUtf8().constData());
        format_set_font_size(f, o.fontSize);
        if (o.bold)
            format_set_bold(f);
        if (o.italic)
            format_set_italic(f);
        if (o.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        // The mask drops the alpha byte and keeps only red, green and blue.
        format_set_font_color(f, lxw_color_t(o.color.rgb() & 0xFFFFFF));
        if (o.fill.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(o.fill.rgb() & 0xFFFFFF));
        }
        // Horizontal centre is tested before right, and any other alignment becomes left.
        format_set_align(f, (o.alignment & Qt::AlignHCenter) ? LXW_ALIGN_CENTER
                            : (o.alignment & Qt::AlignRight) ? LXW_ALIGN_RIGHT
                                                             : LXW_ALIGN_LEFT);
        // Vertical alignment falls back to centre when neither top nor bottom is set.
        format_set_align(f, (o.alignment & Qt::AlignTop)      ? LXW_ALIGN_VERTICAL_TOP
                            : (o.alignment & Qt::AlignBottom) ? LXW_ALIGN_VERTICAL_BOTTOM
                                                              : LXW_ALIGN_VERTICAL_CENTER);
        if (o.wordWrap)
            format_set_text_wrap(f);
        if (o.frame & FrameSide::Left)
            format_set_left(f, LXW_BORDER_THIN);
        if (o.frame & FrameSide::Top)
            format_set_top(f, LXW_BORDER_THIN);
        if (o.frame & FrameSide::Right)
            format_set_right(f, LXW_BORDER_THIN);
        if (o.frame & FrameSide::Bottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.constData());
        m_formats.insert(key, f);
        return f;
    }

private:
    lxw_workbook *m_book;
    QHash<QByteArray, lxw_format *> m_formats;
};

// Excel keeps 15 significant digits: a longer amount stays text so no digit is lost.
bool fitsExcelNumber(const Money &m) {
    // Counts the significant digits of the plain amount: "-0.0012" becomes "00012" once the sign
    // and point are removed, then "12" once the leading zeros go, which is two digits. Trailing
    // zeros still count.
    QString digits = m.toPlainString();
    digits.remove(u'-');
    digits.remove(u'.');
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits.size() <= 15;
}

void writeCell(lxw_worksheet *sheet, Formats &formats, const CellGrid::Cell &cell) {
    const PageItem &item = *cell.item;
    const ReportObject &o = *item.object;
    const auto r = lxw_row_t(cell.row);
    const auto c = lxw_col_t(cell.column);
    // A value goes in as a number only when it is numeric, fits in 15 digits and the page prints
    // something for it. An empty printed text falls through to the blank branch instead.
    const bool number = ReportValue::isNumber(item.value) && fitsExcelNumber(item.value.value<Money>()) &&
                        !item.text.isEmpty();
    // Excel's date serials start in 1900, so an earlier date goes in as its printed text.
    const bool date = item.value.metaType().id() == QMetaType::QDate && item.value.toDate().year() >= 1900;
    // The decimals are counted from the printed text, so the cell shows as many as the page does.
    const QByteArray numFormat = number ? numberFormat(CellGrid::shownDecimals(item.text))
                                 : date ? QByteArray("yyyy-mm-dd")
                                        : QByteArray();
    lxw_format *format = formats.get(o, numFormat);
    // The merge writes an empty string with the format across the whole range, and the value below
    // then goes into its top-left cell.
    if (cell.rowSpan > 1 || cell.columnSpan > 1)
        worksheet_merge_range(sheet, r, c, lxw_row_t(cell.row + cell.rowSpan - 1),
                              lxw_col_t(cell.column + cell.columnSpan - 1), "", format);
    if (number) {
        worksheet_write_number(sheet, r, c, item.value.value<Money>().toPlainString().toDouble(), format);
    } else if (date) {
        const QDate d = item.value.toDate();
        lxw_datetime dt{};
        dt.year = d.year();
        dt.month = d.month();
        dt.day = d.day();
        worksheet_write_datetime(sheet, r, c, &dt, format);
    } else if (!item.text.isEmpty()) {
        // An Excel cell holds at most 32767 characters, so longer text is cut.
        worksheet_write_string(sheet, r, c, item.text.left(32767).toUtf8().constData(), format);
    } else if (cell.rowSpan == 1 && cell.columnSpan == 1) {
        worksheet_write_blank(sheet, r, c, format);
    }
}

} // namespace

bool XlsxReportExport::write(const ReportDocument &document, const QString &path, QString *error) {
    const QString folder = QFileInfo(path).absolutePath();
    // A hidden name with a fresh UUID, in the target's folder, so it clashes neither with the
    // target nor with another export.
    const QString temp =
        folder + QStringLiteral("/.~") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".xlsx");
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook *book = workbook_new(tempName.constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("不能写入文件“%1”").arg(path);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, "报表");
    worksheet_set_margins(sheet, 0.2, 0.2, 0.2, 0.2);
    // The orientation follows the first page only, and an empty document stays portrait.
    if (!document.pages.isEmpty() &&
        document.pages.first().size.width() > document.pages.first().size.height())
        worksheet_set_landscape(sheet);

    const CellGrid grid(document);
    // Widths are rounded to whole pixels, with at least 1, so no column disappears. Row heights
    // below become points.
    for (int c = 0; c < grid.columnWidths().size(); ++c)
        worksheet_set_column_pixels(sheet, lxw_col_t(c), lxw_col_t(c),
                                    uint32_t(qMax(1, qRound(grid.columnWidths()[c] * PixelsPerMm))), nullptr);
    for (int r = 0; r < grid.rowHeights().size(); ++r)
        worksheet_set_row(sheet, lxw_row_t(r), grid.rowHeights()[r] * PointsPerMm, nullptr);
    Formats formats(book);
    for (const CellGrid::Cell &cell : grid.cells())
        writeCell(sheet, formats, cell);
    // Breaks at row 0 or above it are skipped. libxlsxwriter reads the list up to a terminating 0,
    // so the call is made only when at least one real break precedes it.
    QList<lxw_row_t> breaks;
    for (int b : grid.pageBreaks())
        if (b > 0)
            breaks << lxw_row_t(b);
    breaks << 0;
    if (breaks.size() > 1)
        worksheet_set_h_pagebreaks(sheet, breaks.data());

    // The file is written at close, so only this result tells whether the export succeeded; on
    // failure the temporary file is removed.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temp);
        if (error)
            *error =
                QStringLiteral("不能写入文件“%1”：%2").arg(path, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    // QFile::rename does not replace an existing file, so the old target is removed first.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("不能写入文件“%1”").arg(path);
        return false;
    }
    return true;
}
