#pragma once

#include "PrinterService.h"

#include <QList>

// The printers for tests and for machines without one: named printers that write each print
// job as a PDF file into a folder ("<printer>-<n>.pdf"), and remember every job. Constructing
// one installs it; destroying it puts back the backend that was there before.
//
//     PdfPrinterService printers({"测试打印机"}, tempDir.path());
//     printers.queueDialogAnswer(false);          // the next print dialog is cancelled
class PdfPrinterService final : public PrinterService {
public:
    struct Job {
        QString printer;
        bool withDialog = false;
        QString file; // empty when the job failed or was cancelled
        int pages = 0;
    };

    PdfPrinterService(const QStringList &printers, const QString &folder);
    ~PdfPrinterService() override;
    PdfPrinterService(const PdfPrinterService &) = delete;
    PdfPrinterService &operator=(const PdfPrinterService &) = delete;

    void setPrinters(const QStringList &printers) { m_printers = printers; }
    // Jobs go to this folder; one that cannot be written makes the print fail to start.
    void setFolder(const QString &folder) { m_folder = folder; }
    // Answers of the print dialog, in order; with none queued the dialog is confirmed.
    void queueDialogAnswer(bool accept) { m_answers << accept; }

    const QList<Job> &jobs() const { return m_jobs; }

    QStringList printerNames() const override { return m_printers; }
    QString defaultPrinter() const override { return m_printers.value(0); }
    Result print(const ReportDocument &document, const QString &printer, bool withDialog, QWidget *parent,
                 QString *error) override;

private:
    PrinterService *m_previous;
    QStringList m_printers;
    QString m_folder;
    QList<bool> m_answers;
    QList<Job> m_jobs;
};
