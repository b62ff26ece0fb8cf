#pragma once

#include <QDate>
#include <QList>

#include <functional>

class FirebirdConnection;

// The sums the sales statistics read instead of years of notes: by day (rhz) and by month and
// customer, handler or product (khyhz, jsryhz, spyhz). The notes' triggers never touch them;
// they append every change of a valid note or line to hzbd, and fold() adds those changes in.
// A statistic folds before it reads the sums, a batch settlement after it ran:
//
//     SalesSummaries::tryFold(dm.accountSetConnection());   // false (and logged) on a conflict
//
// rebuild() makes every sum anew from the notes (an upgraded account set, the generated data of
// the benchmarks, checks in the tests).
class SalesSummaries final {
public:
    SalesSummaries() = delete;

    // Adds the changes appended since the last fold into the sums and removes them, in one short
    // snapshot transaction. Throws FirebirdError (another fold holding the same sums, a lost
    // connection): then nothing changed and the changes wait for the next fold.
    static void fold(FirebirdConnection &connection);
    // The same, with a failure written to the error log (201111221000) instead of thrown: the
    // changes then wait for the next fold. Whether it folded.
    static bool tryFold(FirebirdConnection &connection);

    // Called after each month with the months done and the months in all.
    using Progress = std::function<void(int done, int total)>;
    // Makes every sum anew from the valid notes and lines, month by month, in one transaction,
    // and drops the changes waiting to be folded, which the notes already hold. Nothing else may
    // write notes meanwhile. Throws FirebirdError; nothing changed then.
    static void rebuild(FirebirdConnection &connection, const Progress &progress = {});

    // The first day of every month from the earliest to the latest business date of a note.
    static QList<QDate> monthsOfNotes(FirebirdConnection &connection);
};
