/*
 * Holds the shared current-printer logic and the single global backend slot. printerService()
 * returns the installed backend, or else a function-local SystemPrinterService.
 */
#include "PrinterService.h"

#include "SystemPrinterService.h"

namespace {

PrinterService *g_installed = nullptr;

} // namespace

QString PrinterService::currentPrinter() const {
    // A remembered name is used only while the backend still lists it; otherwise the default is
    // used, which may be empty.
    if (!m_current.isEmpty() && printerNames().contains(m_current))
        return m_current;
    return defaultPrinter();
}

QString PrinterService::cannotStartMessage(const QString &printer) {
    return QStringLiteral("打印机“%1”无法开始打印，请检查打印机是否可用！").arg(printer);
}

PrinterService *printerService() {
    // The system service is constructed on the first call to printerService(), even when another
    // backend is installed.
    static SystemPrinterService system;
    return g_installed ? g_installed : &system;
}

PrinterService *setPrinterService(PrinterService *service) {
    PrinterService *previous = g_installed;
    g_installed = service;
    return previous;
}
