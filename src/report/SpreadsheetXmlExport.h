#pragma once

#include "ReportDocument.h"

#include <QString>

// The report as an XML Spreadsheet 2003 file (Excel opens it without any add-in): the same cell
// grid as the .xlsx export, with merged cells, styles, numbers as numbers and row breaks between
// pages, in one file.
class SpreadsheetXmlExport final {
public:
    SpreadsheetXmlExport() = delete;
    static QByteArray toXml(const ReportDocument &document);
    static bool write(const ReportDocument &document, const QString &path, QString *error = nullptr);
};
