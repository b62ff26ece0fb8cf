#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns the requests to end the process (SIGTERM, SIGINT, SIGHUP: a log-out, kill, Ctrl+C in a
// terminal) into a call on the main thread, so the program can close its databases in order.
//
// The database engine installs handlers for these signals itself the first time it is used,
// once per process, and then only shuts itself down: the program would run on without its
// databases. So the engine is made to install them first (by a call that fails at once), and
// these handlers replace them.
class TerminationSignalHandler final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignalHandler(std::function<void()> onSignal, QObject *parent = nullptr);
    ~TerminationSignalHandler() override;

private:
    static void handle(int signal);
    void readSignal();

    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};
