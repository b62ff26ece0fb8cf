// The program: the data module, the main window and the message loop. The main window runs the
// start-up (account set, login, settings) on its first timer tick, so that it is already on the
// screen behind the dialogs.
//
//   lumora [--home DIR]      the program, on the program folder DIR (default: its own folder)
//   lumora --build-number    prints the build's number and ends, touching no file: the online
//                            update asks a new executable this before it puts it in place
#include "BuildInfo.h"
#include "DataModule.h"
#include "DeliveryForms.h"
#include "DeliveryNoteListForms.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "MainWindow.h"
#include "MasterDataForms.h"
#include "PrintingForms.h"
#include "QtDialogService.h"
#include "SettingsForms.h"
#include "StartPage.h"
#include "TerminationSignalHandler.h"
#include "UpdateForms.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--build-number") == 0) {
        std::printf("%lld\n", static_cast<long long>(BuildInfo::buildNumber()));
        return 0;
    }
    TerminationSignalHandler::blockTerminationSignals();
    // The program reads nothing from a console. The engine's restore service asks on standard
    // input for the next volume of a backup that ends early; with nothing to read there, it gives
    // up at once instead of waiting on a terminal the operator never sees.
    if (!std::freopen("/dev/null", "r", stdin))
        std::fclose(stdin);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumora"));
    QApplication::setApplicationDisplayName(ProductName);

    QtDialogService dialogs;
    setDialogService(&dialogs);
    registerDeliveryForms();
    registerSettingsForms();
    registerStartPage();
    registerMasterDataForms();
    registerPrintingForms();
    registerDeliveryNoteListForms();
    registerUpdateForms();

    MainWindow window(*new DataModule(&app));
    // Asked to end from outside: no question, every window and database closed in order.
    TerminationSignalHandler onTermination([] {
        setAskOnClose(false);
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    window.showMaximized();
    const int result = app.exec();
    setDialogService(nullptr);
    return result;
}
