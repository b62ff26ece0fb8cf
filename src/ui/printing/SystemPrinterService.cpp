/*
 * Implements PrinterService with Qt's printer classes. print sets up a high-resolution QPrinter
 * with the document's own paper and no margins, then optionally lets the user choose the printer
 * and page range in Qt's print dialog. Finally it hands the chosen pages to ReportRenderer.
 */
#include "SystemPrinterService.h"

#include "ReportDocument.h"
#include "ReportRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

QStringList SystemPrinterService::printerNames() const {
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinterService::defaultPrinter() const {
    return QPrinterInfo::defaultPrinterName();
}

PrinterService::Result SystemPrinterService::print(const ReportDocument &document, const QString &printerName,
                                                   bool withDialog, QWidget *parent, QString *error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    // Full-page mode puts the origin at the paper's corner, so the report's positions are measured
    // from the paper edge.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Lumora送货单管理助手"));
    // The exact paper of the template, never rounded to a standard size: continuous forms
    // must advance by exactly one form.
    const QSizeF size = document.pages.isEmpty() ? QSizeF(210, 297) : document.pages.first().size;
    printer.setPageLayout(
        QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    // The copy is what gets trimmed to the page range; the caller's document stays whole.
    ReportDocument chosen = document;
    if (withDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, qMax(1, document.pageCount()));
        if (dialog.exec() != QDialog::Accepted)
            return Result::Cancelled;
        // The dialog numbers pages from 1: pages 2 to 4 give mid(1, 3), the second to fourth
        // pages.
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
            chosen.pages =
                document.pages.mid(printer.fromPage() - 1, printer.toPage() - printer.fromPage() + 1);
    }
    if (!ReportRenderer::print(printer, chosen, error)) {
        // Whatever the renderer wrote into error is replaced by the message naming the printer.
        if (error)
            *error = cannotStartMessage(printer.printerName());
        return Result::Failed;
    }
    return Result::Printed;
}
