// The real main window on the demonstration account set, logged in as 默认员工, with a few
// clicks played on it, for looking at the master-data windows as a user would (not a test, not
// installed):
//   demo_masterdata --home DIR STEP...
// Each step runs 0.8 s after the one before: "name" triggers the action or clicks the button of
// that objectName (in the dialog on top, else anywhere), "name=text" types text into that box,
// "key:Return" presses a key in the focused control.
#include "DataModule.h"
#include "FormOpening.h"
#include "GlobalInfo.h"
#include "MainWindow.h"
#include "MasterDataForms.h"
#include "PasswordDigest.h"
#include "QtDialogService.h"
#include "TerminationSignalHandler.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

QWidget *topWindow() {
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void play(const QString &step) {
    QWidget *top = topWindow();
    if (step.startsWith(QLatin1String("choose:"))) {
        chooseRecord(step.mid(7), top);
        return;
    }
    if (step.startsWith(QLatin1String("key:"))) {
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, QKeySequence(step.mid(4))[0].key());
        return;
    }
    const QString name = step.section(u'=', 0, 0);
    QList<QWidget *> scopes{top};
    scopes << QApplication::topLevelWidgets();
    for (QWidget *scope : std::as_const(scopes)) {
        if (!scope)
            continue;
        if (step.contains(u'=')) {
            if (auto *edit = scope->findChild<QLineEdit *>(name)) {
                edit->setFocus();
                edit->setText(step.section(u'=', 1));
                return;
            }
        } else if (auto *button = scope->findChild<QAbstractButton *>(name)) {
            button->click();
            return;
        } else if (auto *action = scope->findChild<QAction *>(name)) {
            action->trigger();
            return;
        }
    }
    std::fprintf(stderr, "demo_masterdata: no %s\n", qPrintable(step));
}

} // namespace

int main(int argc, char *argv[]) {
    TerminationSignalHandler::blockTerminationSignals();
    QApplication app(argc, argv);
    QtDialogService dialogs;
    setDialogService(&dialogs);
    registerMasterDataForms();
    initAppPaths(app.arguments());
    setCurrentAccountSet(QStringLiteral("演示账套"), QStringLiteral("demo"));

    auto *dm = new DataModule(&app);
    MainWindow window(*dm, MainWindow::StartUp::Skip);
    QString error;
    if (!dm->logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error) ||
        !window.loadSystemSettings()) {
        std::fprintf(stderr, "demo_masterdata: %s\n", qPrintable(error));
        return 1;
    }
    window.updateStatusBar();
    window.showMaximized();
    // The screenshot tool ends the program with a signal: quit without the close question.
    TerminationSignalHandler onTermination([] {
        setAskOnClose(false);
        QApplication::closeAllWindows();
        QApplication::quit();
    });

    QStringList steps = app.arguments().mid(1);
    for (int i = 0; i < steps.size(); ++i)
        if (steps[i] == QLatin1String("--home")) {
            steps.remove(i, 2);
            break;
        }
    for (int i = 0; i < steps.size(); ++i)
        QTimer::singleShot(800 * (i + 1), &app, [step = steps[i]] { play(step); });
    const int result = app.exec();
    setDialogService(nullptr);
    return result;
}
