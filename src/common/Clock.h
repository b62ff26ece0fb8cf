#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "now" for the whole program: serial keys, document numbers, default dates,
// quick periods and the error log all read it, so a test can stand on any day it likes.
// By default it follows the system clock (local time). When fixed, every read returns the same
// instant until the test moves it, so keys made in a row are predictable.
class Clock final {
public:
    Clock() = delete;

    // The current local date and time.
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Stops the clock at `moment` (a local time).
    static void setFixed(const QDateTime &moment);
    // Moves the clock by `ms` milliseconds (negative moves it back). On the system clock this
    // keeps an offset, so time still passes.
    static void advance(qint64 ms);
    // Back to the system clock, without offset.
    static void useSystem();
    static bool isFixed();
};
