/*
 * Writes a report document as JPEG files, one per page, rendered at Dpi through
 * ReportRenderer::pageImage with quality 90, under the names fileNames gives; a failure removes
 * every file of this export written so far, the failed one included, and reports the failed name.
 */
#include "ImageExport.h"

#include "ReportRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

// One page or none keeps path as given; otherwise e.g. "/out/bill" with 2 pages gives
// "/out/bill_1.jpg" and "/out/bill_2.jpg", keeping a suffix when path has one.
QStringList ImageExport::fileNames(const QString &path, int pageCount) {
    if (pageCount <= 1)
        return {path};
    const QFileInfo info(path);
    const QString stem = info.path() + u'/' + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("jpg") : info.suffix();
    QStringList names;
    for (int i = 1; i <= pageCount; ++i)
        names << QStringLiteral("%1_%2.%3").arg(stem).arg(i).arg(suffix);
    return names;
}

bool ImageExport::write(const ReportDocument &document, const QString &path, QString *error) {
    const QStringList names = fileNames(path, document.pageCount());
    for (int i = 0; i < document.pageCount(); ++i) {
        QImageWriter writer(names[i], "jpeg");
        writer.setQuality(90);
        if (!writer.write(ReportRenderer::pageImage(document.pages[i], Dpi))) {
            for (int k = 0; k <= i; ++k)
                QFile::remove(names[k]);
            if (error)
                *error = QStringLiteral("不能写入文件“%1”").arg(names[i]);
            return false;
        }
    }
    return true;
}
