#pragma once

#include "ReportDocument.h"

#include <QString>

// The report as one HTML page: every report page a box of its paper size, every object placed
// absolutely in millimetres, texts escaped, lines and rectangles drawn in SVG, pictures inline.
class HtmlExport final {
public:
    HtmlExport() = delete;
    static QString toHtml(const ReportDocument &document, const QString &title);
    static bool write(const ReportDocument &document, const QString &path, QString *error = nullptr);
};
