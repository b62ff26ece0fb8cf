/*
 * A PrinterService backend that writes each print job to a PDF file in a folder and records every
 * job, cancelled and failed ones included. Constructing one installs it as the global backend and
 * keeps the one it replaced, which the destructor puts back, so instances must be destroyed in
 * reverse order of construction. Each print with a dialog consumes one queued answer.
 */
#include "PdfPrinterService.h"

#include "ReportDocument.h"
#include "ReportRenderer.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

PdfPrinterService::PdfPrinterService(const QStringList &printers, const QString &folder)
    : m_previous(setPrinterService(this)), m_printers(printers), m_folder(folder) {}

PdfPrinterService::~PdfPrinterService() {
    setPrinterService(m_previous);
}

PrinterService::Result PdfPrinterService::print(const ReportDocument &document, const QString &printer,
                                                bool withDialog, QWidget *, QString *error) {
    Job job;
    job.printer = printer;
    job.withDialog = withDialog;
    // Only prints with a dialog take an answer; a false answer records the job with an empty file
    // and writes nothing, while true or an empty queue goes on to print.
    if (withDialog && !m_answers.isEmpty() && !m_answers.takeFirst()) {
        m_jobs << job;
        return Result::Cancelled;
    }
    const QString file =
        QDir(m_folder).filePath(QStringLiteral("%1-%2.pdf").arg(printer).arg(m_jobs.size() + 1));
    bool ok = false;
    {
        QPdfWriter writer(file);
        writer.setResolution(600);
        // The page layout comes from the first page, or 210 × 297 mm for a document without pages,
        // with no margins.
        const QSizeF size = document.pages.isEmpty() ? QSizeF(210, 297) : document.pages.first().size;
        writer.setPageLayout(
            QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        ok = ReportRenderer::print(writer, document, nullptr);
    }
    // Only a successful job records its file and page count; the error text is set only when the
    // caller passed a pointer.
    if (ok) {
        job.file = file;
        job.pages = document.pageCount();
    } else if (error) {
        *error = cannotStartMessage(printer);
    }
    m_jobs << job;
    return ok ? Result::Printed : Result::Failed;
}
