#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class ReportDocument;

// The printers as the program sees them, behind one replaceable backend like the dialog
// service: the program uses the system's printers (SystemPrinterService), tests install one
// that prints to PDF files (PdfPrinterService).
class PrinterService {
public:
    enum class Result { Printed, Cancelled, Failed };

    virtual ~PrinterService() = default;

    virtual QStringList printerNames() const = 0;
    // The system's default printer; empty when there is none.
    virtual QString defaultPrinter() const = 0;
    // Prints every page on `printer` at the pages' exact paper size, the whole paper (no
    // printer margins). With `withDialog` the operator confirms first and may cancel, choose
    // another printer, pages or copies. Failed: `error` says why.
    virtual Result print(const ReportDocument &document, const QString &printer, bool withDialog,
                         QWidget *parent, QString *error) = 0;

    // The program's current printer: the one the template chooser picked last, the system's
    // default until then.
    QString currentPrinter() const;
    void setCurrentPrinter(const QString &name) { m_current = name; }

    // "打印机“X”无法开始打印，请检查打印机是否可用！"
    static QString cannotStartMessage(const QString &printer);

private:
    QString m_current;
};

// The installed backend; never null (the system's printers until another is installed).
PrinterService *printerService();
// Installs a backend (not owned) and returns the previous one; null puts back the system's.
PrinterService *setPrinterService(PrinterService *service);
