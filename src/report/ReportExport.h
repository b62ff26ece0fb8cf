#pragma once

#include "ReportDocument.h"

#include <QString>
#include <QStringList>

// Writes a built report to a file in one of the export formats. Each format lives in a class of
// its own; this is the one door the print windows use.
class ReportExport final {
public:
    enum class Format { Xlsx, SpreadsheetXml, Pdf, Jpeg, Html, Rtf };

    ReportExport() = delete;

    // The menu item text, the file dialog filter and the extension of a format.
    static QString menuText(Format format);
    static QString filter(Format format);
    static QString extension(Format format);
    static QList<Format> formats();

    // The files an export to `path` writes: one, or for JPEG one per page (name_1.jpg, ...).
    static QStringList targetFiles(Format format, const QString &path, int pageCount);
    // Writes them, replacing existing files; false and a message when a file cannot be written
    // (files of an export that failed halfway are removed).
    static bool write(Format format, const ReportDocument &document, const QString &path,
                      QString *error = nullptr);
};
