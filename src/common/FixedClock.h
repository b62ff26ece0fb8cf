#pragma once

#include <QDateTime>

// For tests: stops the clock at a moment for the guard's lifetime and puts back what was there
// before (an outer fixed moment, or the system clock).
//
//     FixedClock clock(QDateTime(QDate(2011, 11, 7), QTime(9, 44)));
class FixedClock final {
public:
    explicit FixedClock(const QDateTime &moment);
    ~FixedClock();
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    // Same as Clock::advance, for readability in tests.
    void advance(qint64 ms);
    void set(const QDateTime &moment);

private:
    bool m_wasFixed;
    QDateTime m_previousMoment;
};
