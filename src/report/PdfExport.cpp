#include "PdfExport.h"

#include "PdfTextLayer.h"
#include "ReportRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

bool PdfExport::write(const ReportDocument &document, const QString &path, QString *error) {
    const auto fail = [&] {
        if (error)
            *error = QStringLiteral("不能写入文件“%1”").arg(path);
        return false;
    };
    QByteArray pdf;
    pdf.reserve(256 * 1024);
    QList<QList<DrawnText>> drawn;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Lumora送货单管理助手"));
        const QSizeF size = document.pages.isEmpty() ? QSizeF(210, 297) : document.pages.first().size;
        writer.setPageLayout(
            QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        if (!ReportRenderer::print(writer, document, error, &drawn))
            return fail();
    }
    // A text layer that could not be mended still leaves a correct page to print.
    PdfTextLayer::mend(pdf, drawn);
    // Written beside the target and renamed over it: a failed export leaves no half file.
    const QString partial = path + QStringLiteral(".part");
    QFile file(partial);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
    file.close();
    if (!written || (QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        return fail();
    }
    return true;
}
