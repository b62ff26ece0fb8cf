// A helper for the crash tests: does one piece of work that replaces files in a program folder
// and kills itself (SIGKILL, as a power cut leaves things) when the work reaches the named step.
//
//   lumora-crashstep <home> <step> backup <account folder> <backup file>
//   lumora-crashstep <home> <step> restore <account folder> <backup file>
//   lumora-crashstep <home> <step> create <name> <folder>
//   lumora-crashstep <home> - count <database file> <select statement>
//
// Ends with 0 when the work finished without reaching the step, 1 when the work failed (the
// reason on stdout), and by the signal otherwise. With the step "-" nothing is killed. "count"
// prints the value a query reads: the full-disk test runs inside a mount namespace of its own,
// where only a process started there sees the small file system.
#include "AccountSetBackup.h"
#include "AccountSets.h"
#include "CrashPoint.h"
#include "DataModule.h"
#include "DialogService.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "ScriptedDialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdio>

namespace {

int usage() {
    std::fprintf(stderr, "usage: lumora-crashstep <home> <step> backup|restore|create <a> <b>\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return usage();
    const QString step = args[2];
    const QString work = args[3];
    initAppPaths({args[0], QStringLiteral("--home"), args[1]});
    CrashPoint::setHook([step](const char *reached) {
        std::fprintf(stdout, "step %s\n", reached);
        std::fflush(stdout);
        if (step == QLatin1String(reached))
            std::raise(SIGKILL);
    });

    QString logText;
    if (work == QLatin1String("backup")) {
        const bool ok = AccountSetBackup::write(appPaths().dataFolder + args[4], args[5], {}, &logText);
        std::fprintf(stdout, "%s\n", qPrintable(logText));
        return ok ? 0 : 1;
    }
    if (work == QLatin1String("restore")) {
        const bool ok = AccountSetBackup::restore(args[5], appPaths().dataFolder + args[4], {}, &logText);
        std::fprintf(stdout, "%s\n", qPrintable(logText));
        return ok ? 0 : 1;
    }
    if (work == QLatin1String("create")) {
        ScriptedDialogService dialogs;
        dialogs.queueInput(QStringLiteral("537"));
        DataModule dm;
        AccountSets sets(dm);
        const bool ok = sets.create([&args](NewAccountSet &details) {
            details.name = args[4];
            details.folder = args[5];
            return true;
        });
        for (const QString &text : dialogs.texts())
            std::fprintf(stdout, "%s\n", qPrintable(text));
        return ok ? 0 : 1;
    }
    if (work == QLatin1String("count")) {
        try {
            FirebirdConnection c;
            c.open(args[4]);
            FirebirdTransaction t(c, FirebirdTransaction::Mode::ReadOnly);
            std::fprintf(stdout, "%s\n", qPrintable(t.query(args[5]).value(0, 0).toString()));
        } catch (const FirebirdError &e) {
            std::fprintf(stdout, "%s\n", qPrintable(e.message()));
            return 1;
        }
        return 0;
    }
    return usage();
}
