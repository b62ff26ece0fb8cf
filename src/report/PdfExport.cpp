#include "PdfExport.h"

#include "ReportRenderer.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

bool PdfExport::write(const ReportDocument &document, const QString &path, QString *error) {
    const QString partial = path + QStringLiteral(".part");
    {
        QPdfWriter writer(partial);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Lumora送货单管理助手"));
        const QSizeF size = document.pages.isEmpty() ? QSizeF(210, 297) : document.pages.first().size;
        writer.setPageLayout(
            QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        if (!ReportRenderer::print(writer, document, error)) {
            QFile::remove(partial);
            if (error)
                *error = QStringLiteral("不能写入文件“%1”").arg(path);
            return false;
        }
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        if (error)
            *error = QStringLiteral("不能写入文件“%1”").arg(path);
        return false;
    }
    return true;
}
