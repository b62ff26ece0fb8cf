/*
 * Maps each export format to its menu text, file dialog filter, extension and writer, so callers
 * choose a value from formats() and pass it to write() without touching the format classes.
 * targetFiles gives the file names an export will create before write runs. Only JPEG writes more
 * than one file, and its names come from ImageExport::fileNames.
 */
#include "ReportExport.h"

#include "HtmlExport.h"
#include "ImageExport.h"
#include "PdfExport.h"
#include "RtfExport.h"
#include "SpreadsheetXmlExport.h"
#include "XlsxReportExport.h"

QList<ReportExport::Format> ReportExport::formats() {
    // Returns all six Format values; callers receive the formats in this order.
    return {Format::Xlsx, Format::SpreadsheetXml, Format::Pdf, Format::Jpeg, Format::Html, Format::Rtf};
}

QString ReportExport::menuText(Format format) {
    switch (format) {
    case Format::Xlsx:
        return QStringLiteral("保存Xls格式(需要安装Excel)");
    case Format::SpreadsheetXml:
        return QStringLiteral("保存XML格式(无需安装Excel)");
    case Format::Pdf:
        return QStringLiteral("保存PDF格式");
    case Format::Jpeg:
        return QStringLiteral("保存JPG图像格式");
    case Format::Html:
        return QStringLiteral("保存HTML网页格式");
    case Format::Rtf:
        return QStringLiteral("保存RTF富文本格式");
    }
    // Reached only for a value outside the enum, since every case returns; the result is then an
    // empty string.
    return {};
}

QString ReportExport::filter(Format format) {
    switch (format) {
    case Format::Xlsx:
        return QStringLiteral("Excel文件(*.xlsx)");
    case Format::SpreadsheetXml:
        return QStringLiteral("Excel XML文件(*.xml)");
    case Format::Pdf:
        return QStringLiteral("PDF文件(*.pdf)");
    case Format::Jpeg:
        return QStringLiteral("JPG图像(*.jpg)");
    case Format::Html:
        return QStringLiteral("HTML网页(*.html)");
    case Format::Rtf:
        return QStringLiteral("RTF文档(*.rtf)");
    }
    return {};
}

QString ReportExport::extension(Format format) {
    switch (format) {
    case Format::Xlsx:
        return QStringLiteral("xlsx");
    case Format::SpreadsheetXml:
        return QStringLiteral("xml");
    case Format::Pdf:
        return QStringLiteral("pdf");
    case Format::Jpeg:
        return QStringLiteral("jpg");
    case Format::Html:
        return QStringLiteral("html");
    case Format::Rtf:
        return QStringLiteral("rtf");
    }
    return {};
}

QStringList ReportExport::targetFiles(Format format, const QString &path, int pageCount) {
    // Only JPEG splits by page: with 3 pages the names are ImageExport::fileNames(path, 3). Every
    // other format writes exactly `path`, whatever the page count.
    return format == Format::Jpeg ? ImageExport::fileNames(path, pageCount) : QStringList{path};
}

bool ReportExport::write(Format format, const ReportDocument &document, const QString &path, QString *error) {
    // Hands the document to the format's own writer and passes `error` through unchanged, so that
    // writer sets the message.
    switch (format) {
    case Format::Xlsx:
        return XlsxReportExport::write(document, path, error);
    case Format::SpreadsheetXml:
        return SpreadsheetXmlExport::write(document, path, error);
    case Format::Pdf:
        return PdfExport::write(document, path, error);
    case Format::Jpeg:
        return ImageExport::write(document, path, error);
    case Format::Html:
        return HtmlExport::write(document, path, error);
    case Format::Rtf:
        return RtfExport::write(document, path, error);
    }
    // A value outside the enum writes nothing and returns false without setting `error`.
    return false;
}
