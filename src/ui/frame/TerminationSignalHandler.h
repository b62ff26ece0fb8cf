#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

// Turns the requests to end the process (SIGTERM, SIGINT, SIGHUP: a log-out, kill, Ctrl+C in a
// terminal) into a call on the main thread, so the program can close its databases in order.
//
// The signals are blocked in every thread and taken by one waiting thread of our own. A signal
// handler would run on whatever thread the kernel picks: inside the embedded database engine it
// interrupts the engine's own waits (and the engine installs handlers of its own that only shut
// the engine down), after which detaching a database can spin for ever.
class TerminationSignalHandler final : public QObject {
    Q_OBJECT

public:
    // Call first thing in main(), before any thread exists: every thread made later inherits
    // the block, so no signal lands on a thread of the toolkit or of the engine.
    static void blockTerminationSignals();

    explicit TerminationSignalHandler(std::function<void()> onSignal, QObject *parent = nullptr);
    ~TerminationSignalHandler() override;

private:
    std::function<void()> m_onSignal;
    std::atomic<bool> m_stop{false};
    std::thread m_waiter;
};
