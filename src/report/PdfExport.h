#pragma once

#include "ReportDocument.h"

#include <QString>

// The report as a PDF file: every page at its exact paper size, fonts embedded.
class PdfExport final {
public:
    PdfExport() = delete;
    static bool write(const ReportDocument &document, const QString &path, QString *error = nullptr);
};
