#pragma once

#include "ReportDocument.h"

#include <QString>
#include <QStringList>

// The report as JPEG images, one file per page: "name.jpg" for a single page, "name_1.jpg",
// "name_2.jpg", ... for more.
class ImageExport final {
public:
    ImageExport() = delete;

    static constexpr int Dpi = 150;

    static QStringList fileNames(const QString &path, int pageCount);
    static bool write(const ReportDocument &document, const QString &path, QString *error = nullptr);
};
