// A program that keeps a folder to one running instance, for the single-instance tests.
//
//   lumora-test-instance FOLDER          prints how it started: "first", "activated", "no answer" or
//                                        "unguarded"; the first stays, printing "activate" for each
//                                        later start that asks, until its standard input closes
//   lumora-test-instance FOLDER --deaf   takes the lock and the folder's socket, and never answers;
//                                        prints "holding"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLockFile>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const char *text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Ends the program when its standard input closes.
void quitWithInput() {
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(input, &QSocketNotifier::activated, qApp, [] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[2] == QLatin1String("--deaf")) {
        QLockFile lock(SingleInstance::lockFileName(args[1]));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            return 1;
        QLocalServer hung;
        QLocalServer::removeServer(SingleInstance::serverName(args[1]));
        if (!hung.listen(SingleInstance::serverName(args[1])))
            return 1;
        say("holding");
        quitWithInput();
        return app.exec();
    }
    if (args.size() != 2)
        return 2;
    SingleInstance instance(args[1]);
    switch (instance.start(1500)) {
    case SingleInstance::Start::Activated:
        say("activated");
        return 0;
    case SingleInstance::Start::NoAnswer:
        say("no answer");
        return 1;
    case SingleInstance::Start::Unguarded:
        say("unguarded");
        return 0;
    case SingleInstance::Start::First:
        break;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, [] { say("activate"); });
    say("first");
    quitWithInput();
    return app.exec();
}
