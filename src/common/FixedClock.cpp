/*
 * Saves whether the global Clock was fixed and at which moment, fixes it for the guard's lifetime,
 * and restores the saved state in the destructor.
 */
#include "FixedClock.h"

#include "Clock.h"

FixedClock::FixedClock(const QDateTime &moment) : m_wasFixed(Clock::isFixed()) {
    if (m_wasFixed)
        m_previousMoment = Clock::now();
    Clock::setFixed(moment);
}

FixedClock::~FixedClock() {
    if (m_wasFixed)
        Clock::setFixed(m_previousMoment);
    else
        Clock::useSystem();
}

void FixedClock::advance(qint64 ms) {
    Clock::advance(ms);
}

void FixedClock::set(const QDateTime &moment) {
    Clock::setFixed(moment);
}
