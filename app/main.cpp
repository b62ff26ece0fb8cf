// The program: the data module, the main window and the message loop. The main window runs the
// start-up (account set, login, settings) on its first timer tick, so that it is already on the
// screen behind the dialogs.
//
//   lumora [--home DIR]      the program, on the program folder DIR (default: its own folder,
//                            or the user's data folder, see ProgramFolder)
//   lumora --build-number    prints the build's number and ends, touching no file: the online
//                            update asks a new executable this before it puts it in place
#include "BuildInfo.h"
#include "DataModule.h"
#include "DeliveryForms.h"
#include "DeliveryNoteListForms.h"
#include "DemoMaker.h"
#include "DialogService.h"
#include "FirebirdConfig.h"
#include "GlobalInfo.h"
#include "MainWindow.h"
#include "MasterDataForms.h"
#include "PrintingForms.h"
#include "ProgramFolder.h"
#include "QtDialogService.h"
#include "QtTranslations.h"
#include "SettingsForms.h"
#include "SingleInstance.h"
#include "StartPage.h"
#include "StatisticsForms.h"
#include "TerminationSignalHandler.h"
#include "UpdateForms.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Makes the demonstration account set on a thread of its own, so that meanwhile the window
// paints its message and a second start of the program still finds this one answering.
bool makeDemoInBackground(const QString &folder, QString *error) {
    bool made = false;
    QString why;
    const QString templateFolder = appPaths().programFolder + QStringLiteral("defzt");
    std::unique_ptr<QThread> worker(QThread::create(
        [&] { made = DemoMaker::make(folder, templateFolder, QDateTime::currentDateTime(), &why); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Also when a request to end left the loop early: the account set is finished, not cut off.
    worker->wait();
    if (error)
        *error = why;
    return made;
}

} // namespace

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
    QApplication::setDesktopFileName(QStringLiteral(LUMORA_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lumora.svg")));
    // Before any window: Qt's own buttons, dialogs and menus in Chinese like the rest.
    installQtTranslations(app);

    QtDialogService dialogs;
    setDialogService(&dialogs);
    FirebirdConfig::useOwnLockFolder();

    // One running instance per program folder, settled before any of its files is touched: a
    // second start brings the running one to the front and ends.
    initAppPaths(QCoreApplication::arguments());
    QDir().mkpath(appPaths().programFolder);
    SingleInstance instance(appPaths().programFolder);
    switch (instance.start()) {
    case SingleInstance::Start::Activated:
        setDialogService(nullptr);
        return 0;
    case SingleInstance::Start::NoAnswer:
        showInfo(SingleInstance::alreadyRunningText());
        setDialogService(nullptr);
        return 1;
    case SingleInstance::Start::First:
    case SingleInstance::Start::Unguarded:
        break;
    }
    // The first start in the user's data folder makes it from the installed files.
    if (QString error;
        !appPaths().sharedFolder.isEmpty() &&
        !ProgramFolder::makeFromShared(appPaths().sharedFolder, appPaths().programFolder, &error)) {
        showInfo(QStringLiteral("写入文件失败，请查看软件是否具有当前目录读写权限！\r\n") + error);
        setDialogService(nullptr);
        return 1;
    }

    registerDeliveryForms();
    registerSettingsForms();
    registerStartPage();
    registerMasterDataForms();
    registerPrintingForms();
    registerDeliveryNoteListForms();
    registerStatisticsForms();
    registerUpdateForms();

    auto *dataModule = new DataModule(&app);
    int result = 0;
    {
        MainWindow window(*dataModule);
        window.makeDemoAccountSet = makeDemoInBackground;
        QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::bringToFront);
        // Asked to end from outside: no question, every window and database closed in order.
        TerminationSignalHandler onTermination([] {
            setAskOnClose(false);
            QApplication::closeAllWindows();
            QApplication::quit();
        });
        window.showAtLastPlace();
        result = app.exec();
    }
    // Every database is closed before the lock lets another instance in.
    delete dataModule;
    setDialogService(nullptr);
    return result;
}
