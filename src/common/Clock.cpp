#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct ClockState {
    bool fixed = false;
    QDateTime fixedMoment;
    qint64 offsetMs = 0;
};

// Reads come from the user-interface thread in the program, but tests and worker code may read
// too; a lock costs nothing next to building a QDateTime.
QMutex &clockMutex() {
    static QMutex mutex;
    return mutex;
}

ClockState &clockState() {
    static ClockState state;
    return state;
}

} // namespace

QDateTime Clock::now() {
    QMutexLocker lock(&clockMutex());
    const ClockState &state = clockState();
    if (state.fixed)
        return state.fixedMoment;
    const QDateTime system = QDateTime::currentDateTime();
    return state.offsetMs == 0 ? system : system.addMSecs(state.offsetMs);
}

void Clock::setFixed(const QDateTime &moment) {
    QMutexLocker lock(&clockMutex());
    ClockState &state = clockState();
    state.fixed = true;
    state.fixedMoment = moment;
    state.offsetMs = 0;
}

void Clock::advance(qint64 ms) {
    QMutexLocker lock(&clockMutex());
    ClockState &state = clockState();
    if (state.fixed)
        state.fixedMoment = state.fixedMoment.addMSecs(ms);
    else
        state.offsetMs += ms;
}

void Clock::useSystem() {
    QMutexLocker lock(&clockMutex());
    clockState() = ClockState();
}

bool Clock::isFixed() {
    QMutexLocker lock(&clockMutex());
    return clockState().fixed;
}
