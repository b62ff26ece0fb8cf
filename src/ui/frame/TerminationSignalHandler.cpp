/*
 * Blocks SIGTERM, SIGINT and SIGHUP and runs one thread that takes them with sigtimedwait,
 * queueing m_onSignal onto this object's thread for each one. The destructor sets m_stop and
 * joins, so it waits at most about one 250 ms tick.
 */
#include "TerminationSignalHandler.h"

#include <csignal>
#include <ctime>

namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

} // namespace

void TerminationSignalHandler::blockTerminationSignals() {
    const sigset_t set = terminationSignals();
    // Changes only the calling thread's mask; threads started afterwards inherit it.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignalHandler::TerminationSignalHandler(std::function<void()> onSignal, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    blockTerminationSignals(); // in case main() did not
    m_waiter = std::thread([this] {
        const sigset_t set = terminationSignals();
        // Wakes up now and then to see whether it should stop.
        const timespec tick{0, 250 * 1000 * 1000};
        while (!m_stop) {
            // A positive result is the signal taken; timeout or interruption gives -1 and just
            // loops.
            if (sigtimedwait(&set, nullptr, &tick) > 0)
                QMetaObject::invokeMethod(
                    this, [this] { m_onSignal(); }, Qt::QueuedConnection);
        }
    });
}

TerminationSignalHandler::~TerminationSignalHandler() {
    m_stop = true;
    if (m_waiter.joinable())
        m_waiter.join();
}
