#pragma once

#include <QDateTime>

class FirebirdConnection;

// The engine chooses its plans by the selectivity it keeps for every index, and computes it only
// when an index is made or restored, or when asked: the indexes of an account set made empty
// keep the selectivity of an empty table for ever, and plans over years of notes are chosen
// blind. This asks for it after bulk work and, at most once a day, when an account set is opened.
class IndexStatistics final {
public:
    IndexStatistics() = delete;

    // Recomputes the selectivity of every index of the account set's own tables, and notes `now`
    // as the time it was done. Throws FirebirdError.
    static void recompute(FirebirdConnection &connection, const QDateTime &now);
    // The same unless it was done on the day of `now` already; whether it ran. Throws FirebirdError.
    static bool recomputeIfDue(FirebirdConnection &connection, const QDateTime &now);
    // When it was last done; invalid: never.
    static QDateTime lastRecomputed(FirebirdConnection &connection);
};
