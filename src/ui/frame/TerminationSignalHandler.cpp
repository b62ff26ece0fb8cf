#include "TerminationSignalHandler.h"

#include "FirebirdConnection.h"
#include "FirebirdError.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe from the signal handler (which may only write) to the main thread.
int g_pipe[2] = {-1, -1};

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

TerminationSignalHandler::TerminationSignalHandler(std::function<void()> onSignal, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignal)) {
    if (::pipe(g_pipe) != 0)
        return;
    for (int fd : g_pipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);

    try {
        FirebirdConnection probe;
        probe.open(QString());
    } catch (const FirebirdError &) {
        // Expected: only the engine's start-up was wanted.
    }

    struct sigaction action = {};
    action.sa_handler = &TerminationSignalHandler::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : Signals)
        ::sigaction(signal, &action, nullptr);

    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalHandler::readSignal);
}

TerminationSignalHandler::~TerminationSignalHandler() {
    for (int signal : Signals)
        ::signal(signal, SIG_DFL);
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignalHandler::handle(int signal) {
    const char byte = char(signal);
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}

void TerminationSignalHandler::readSignal() {
    char byte = 0;
    [[maybe_unused]] const auto read = ::read(g_pipe[0], &byte, 1);
    if (m_onSignal)
        m_onSignal();
}
