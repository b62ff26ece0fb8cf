#pragma once

#include "PrinterService.h"

// The system's printers (CUPS on Linux) through QPrinterInfo and QPrinter; the print dialog is
// Qt's.
class SystemPrinterService final : public PrinterService {
public:
    QStringList printerNames() const override;
    QString defaultPrinter() const override;
    Result print(const ReportDocument &document, const QString &printer, bool withDialog, QWidget *parent,
                 QString *error) override;
};
