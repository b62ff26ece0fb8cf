/*
 * Collects columns and rows in memory and, on save, writes them through libxlsxwriter to one
 * worksheet: bold titles in row 0, data from row 1, then an optional bold footer. Writer turns
 * each QVariant into a number, date or text cell and keeps one workbook format per number-format
 * and bold pair, so equal styles share a format. save checks the folder, writes a temporary
 * workbook beside the target, closes it and renames it onto the target; if closing or renaming
 * fails, the temporary file is removed and false comes back with a message.
 */
#include "XlsxExport.h"

#include "Money.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <xlsxwriter.h>

#include <filesystem>
#include <system_error>

namespace {

// Excel keeps at most this many characters in a cell.
constexpr int MaxCellText = 32767;

// The number format of a column with this many decimals; empty for Excel's general format.
QByteArray numberFormat(int decimals) {
    // A negative count means no number format (Excel's general format); 0 gives "0" and 2 gives
    // "0.00".
    if (decimals < 0)
        return {};
    if (decimals == 0)
        return "0";
    return "0." + QByteArray(decimals, '0');
}

// The layouts write minutes as "nn"; Excel reads "mm" after hours as minutes.
QByteArray excelDateFormat(const DisplayFormat &format, bool withTime) {
    // A pattern is used only when the column has no decimals. It is lowered and every 'n' becomes
    // 'm', so "YYYY-MM-DD HH:NN" becomes "yyyy-mm-dd hh:mm".
    if (format.decimals() < 0 && !format.pattern().isEmpty())
        return format.pattern().toLower().replace(u'n', u'm').toUtf8();
    return withTime ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd";
}

// Only an exact Money meta type matches. Any other type goes to the switch in cell().
bool isMoney(const QVariant &value) {
    return value.metaType() == QMetaType::fromType<Money>();
}

// Excel keeps 15 significant digits; a longer amount goes as its text so no digit is lost.
bool fitsExcelNumber(const Money &money) {
    // Counts significant digits by dropping the sign, the point and leading zeros: "-0.0125"
    // leaves "125", which is 3 digits. Trailing zeros still count, so "1000.00" is 6 digits.
    QString digits = money.toPlainString();
    digits.remove(u'-');
    digits.remove(u'.');
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits.size() <= 15;
}

double exactDecimal(const Money &money) {
    // The nearest double to the exact decimal text (not locale dependent): what Excel itself
    // stores when the number is typed.
    return money.toPlainString().toDouble();
}

class Writer {
public:
    Writer(lxw_workbook *book, lxw_worksheet *sheet) : m_book(book), m_sheet(sheet) {}

    // Null for a plain, non-bold cell, so the default format applies. The key joins both parts,
    // e.g. "0.00|b" or "|b".
    lxw_format *format(const QByteArray &numFormat, bool bold) {
        if (numFormat.isEmpty() && !bold)
            return nullptr;
        const QByteArray key = numFormat + (bold ? "|b" : "|");
        if (lxw_format *existing = m_formats.value(key))
            return existing;
        // The workbook owns each format; the cache keeps a new format from being added for every
        // cell.
        lxw_format *f = workbook_add_format(m_book);
        if (!numFormat.isEmpty())
            format_set_num_format(f, numFormat.constData());
        if (bold)
            format_set_bold(f);
        m_formats.insert(key, f);
        return f;
    }

    void text(int row, int col, const QString &value, bool bold) {
        // Cut to MaxCellText UTF-16 units before encoding. It is written as a string cell, so text
        // starting with '=' stays text.
        const QByteArray utf8 = value.left(MaxCellText).toUtf8();
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), utf8.constData(), format({}, bold));
    }

    void cell(int row, int col, const QVariant &value, const DisplayFormat &columnFormat, bool bold) {
        // An invalid or null value leaves the cell empty.
        if (!value.isValid() || value.isNull())
            return;
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(col);
        // A Money value with more than 15 digits falls through the switch's default to the text
        // path.
        if (isMoney(value) && fitsExcelNumber(value.value<Money>())) {
            worksheet_write_number(m_sheet, r, c, exactDecimal(value.value<Money>()),
                                   format(numberFormat(columnFormat.decimals()), bold));
            return;
        }
        // Integer types go through toLongLong and then double. Types not listed here, such as
        // ULongLong, are written as text.
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
            worksheet_write_number(m_sheet, r, c, double(value.toLongLong()),
                                   format(numberFormat(columnFormat.decimals()), bold));
            return;
        case QMetaType::Double:
            worksheet_write_number(m_sheet, r, c, value.toDouble(),
                                   format(numberFormat(columnFormat.decimals()), bold));
            return;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const bool withTime = value.metaType().id() == QMetaType::QDateTime;
            // A plain date becomes midnight of that day.
            const QDateTime when = withTime ? value.toDateTime() : QDateTime(value.toDate(), QTime(0, 0));
            // Excel has no dates before 1900: such values go as their text.
            if (!when.isValid() || when.date().year() < 1900)
                break;
            lxw_datetime dt{};
            dt.year = when.date().year();
            dt.month = when.date().month();
            dt.day = when.date().day();
            dt.hour = when.time().hour();
            dt.min = when.time().minute();
            // Milliseconds become fractional seconds, e.g. 12 s and 500 ms give 12.5.
            dt.sec = when.time().second() + when.time().msec() / 1000.0;
            worksheet_write_datetime(m_sheet, r, c, &dt,
                                     format(excelDateFormat(columnFormat, withTime), bold));
            return;
        }
        default:
            break;
        }
        // Reached by strings, dates before 1900, invalid dates, overlong Money and any other type;
        // the column's format makes the text.
        text(row, col, columnFormat.apply(value), bold);
    }

private:
    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    QHash<QByteArray, lxw_format *> m_formats;
};

} // namespace

void XlsxExport::addColumn(const QString &title, int widthPixels, const DisplayFormat &format) {
    m_columns.append({title, widthPixels, format});
}

// Cells are matched by position. values.value(c) gives an invalid QVariant past the end, so a
// short row leaves its last cells empty, and values beyond the column count are ignored.
void XlsxExport::addRow(const QVariantList &values) {
    m_rows.append(values);
}

bool XlsxExport::save(const QString &path, QString *errorMessage) const {
    const auto fail = [errorMessage](const QString &message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // The folder is checked first so the message can name it rather than a library error.
    if (!QFileInfo(folder).isDir())
        return fail(
            QStringLiteral("保存Excel文件失败：文件夹“%1”不存在。").arg(QDir::toNativeSeparators(folder)));
    if (target.isDir())
        return fail(
            QStringLiteral("保存Excel文件失败：“%1”是一个文件夹。").arg(QDir::toNativeSeparators(path)));

    // The temporary file sits in the target's folder, so the rename stays within one file system.
    // A fresh UUID keeps two exports from sharing a file.
    const QString temp =
        folder + QStringLiteral("/.~") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".xlsx");
    // The same local 8-bit bytes name the file for libxlsxwriter and for the rename.
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook *book = workbook_new(tempName.constData());
    // A null workbook is reported as lack of memory.
    if (!book)
        return fail(QStringLiteral("保存Excel文件失败：内存不足。"));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    Writer writer(book, sheet);

    for (int c = 0; c < m_columns.size(); ++c) {
        const Column &col = m_columns[c];
        // Excel measures widths in characters of about 7 pixels.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMax(col.widthPixels, 0) / 7.0, nullptr);
        writer.text(0, c, col.title, true);
    }
    int row = 1;
    for (const QVariantList &values : m_rows) {
        for (int c = 0; c < m_columns.size(); ++c)
            writer.cell(row, c, values.value(c), m_columns[c].format, false);
        ++row;
    }
    // The footer goes directly below the last data row, bold, with each value formatted by its
    // column.
    if (!m_footer.isEmpty())
        for (int c = 0; c < m_columns.size(); ++c)
            writer.cell(row, c, m_footer.value(c), m_columns[c].format, true);

    // The file is written only here, so write errors show up here with the library's own text.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temp);
        return fail(
            QStringLiteral("保存Excel文件失败：无法写入文件夹“%1”，请检查文件夹是否只读或磁盘已满。（%2）")
                .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(lxw_strerror(result))));
    }
    std::error_code error;
    // Replaces an existing target. The error_code overload reports failure instead of throwing.
    std::filesystem::rename(std::filesystem::path(tempName.toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error) {
        QFile::remove(temp);
        return fail(QStringLiteral("保存Excel文件失败：无法写入文件“%1”，文件可能正被其他程序使用或为只读。")
                        .arg(QDir::toNativeSeparators(path)));
    }
    return true;
}
