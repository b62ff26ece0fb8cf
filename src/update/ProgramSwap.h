#pragma once

#include <QString>

// Puts a new executable in the place of the running one. The new file waits beside the program
// as "app.tmp"; the previous executable stays as "app.tmp4" until the next start removes it.
//
// On Linux the previous file gets the second name "app.tmp4" (a hard link), and one atomic rename
// then puts "app.tmp" on the program's name: at no moment is there no program, and the running
// executable is never opened for writing (the running process keeps its old file).
class ProgramSwap final {
public:
    ProgramSwap() = delete;

    enum class Result {
        Done,
        // The previous executable could not be kept as "app.tmp4": nothing changed.
        KeepOldFailed,
        // The new file could not take the program's name: the program is unchanged.
        PutNewFailed,
    };

    // "app.tmp" beside `program`.
    static QString stagedFile(const QString &program);
    // "app.tmp4" beside `program`.
    static QString previousFile(const QString &program);

    // Replaces `program` by its staged file. On failure the staged file is removed and `error`
    // (if given) says why.
    static Result swap(const QString &program, QString *error = nullptr);

    // Removes the previous executable an update left beside `program`; quietly, as it is only
    // tidying up.
    static void removeLeftover(const QString &program);
};
