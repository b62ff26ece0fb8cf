#pragma once

#include "ReportDocument.h"

#include <QString>

// The report as an Excel workbook (.xlsx, through libxlsxwriter): the cell grid of CellGrid
// with merged ranges, fonts, alignment and borders; numbers and dates as real numbers and dates
// with the decimals the page shows; a page break between pages.
class XlsxReportExport final {
public:
    XlsxReportExport() = delete;
    static bool write(const ReportDocument &document, const QString &path, QString *error = nullptr);
};
