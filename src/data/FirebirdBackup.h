#pragma once

#include <QString>

#include <functional>

// Backup and restore of one database file through the engine's services manager, in this
// process (embedded: "service_mgr" without a host). The backup format is the engine's own, so a
// backup made here restores with any tool of the same engine and the other way round.
//
// Both calls block until the service has finished; the engine reports each step as a line of
// verbose output, which is handed to `progress` (may be empty) as it arrives, so a caller can
// show how far the work is; an empty line follows when the service has ended, however it ended.
// Failures are thrown as FirebirdError with the engine's text.
class FirebirdBackup final {
public:
    using Progress = std::function<void(const QString &line)>;

    FirebirdBackup() = delete;

    // Writes a backup of `databaseFile` (which may be in use) to `backupFile`.
    static void backup(const QString &databaseFile, const QString &backupFile, const Progress &progress = {});
    // Builds `databaseFile` from `backupFile` with the given page size. The target must not be
    // attached by anyone; an existing file is replaced only when `replace` is set.
    static void restore(const QString &backupFile, const QString &databaseFile, bool replace, int pageSize,
                        const Progress &progress = {});
};
