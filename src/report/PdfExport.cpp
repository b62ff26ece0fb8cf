#include "PdfExport.h"

#include "PdfTextLayer.h"
#include "ReportRenderer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

bool PdfExport::write(const ReportDocument &document, const QString &path, QString *error) {
    const auto fail = [&] {
        if (error)
            *error = QStringLiteral("不能写入文件“%1”").arg(path);
        return false;
    };
    QByteArray pdf;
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return fail();
    return true;
}
