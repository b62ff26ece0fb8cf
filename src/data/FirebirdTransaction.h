#pragma once

#include "DataTable.h"
#include "FirebirdConnection.h"

#include <QVariantList>

// A transaction on one attachment: read committed (sees what others committed, reads never
// block) unless it is a snapshot, waiting on locks held by other transactions. Started by the constructor; rolled back
// by the destructor unless commit() was reached, so that any early exit - an error, an early
// return - leaves nothing half written.
//
// The wait on locks is bounded: everything runs on one thread, so a transaction waiting for
// another transaction of this same thread would otherwise wait for ever; after LockTimeoutSeconds
// the statement fails with a lock conflict instead.
class FirebirdTransaction final {
public:
    // Snapshot: reads and writes, and every statement sees the database as it was when the
    // transaction started (with its own changes), so that work that reads rows and then deletes
    // them deletes exactly the rows it read.
    enum class Mode { ReadWrite, ReadOnly, Snapshot };
    static constexpr int LockTimeoutSeconds = 30;

    // Starts the transaction. Throws FirebirdError (also when the connection is not open).
    explicit FirebirdTransaction(FirebirdConnection &connection, Mode mode = Mode::ReadWrite);
    ~FirebirdTransaction();
    FirebirdTransaction(const FirebirdTransaction &) = delete;
    FirebirdTransaction &operator=(const FirebirdTransaction &) = delete;

    // Throws FirebirdError; the transaction is over either way (a failed commit is rolled back).
    void commit();
    // Never throws.
    void rollback() noexcept;
    bool isActive() const { return m_handle != 0; }

    FirebirdConnection &connection() const { return *m_connection; }
    FirebirdHandle *handle() { return &m_handle; }

    // Prepares and runs one statement with optional parameters (see FirebirdStatement);
    // returns the number of rows it inserted, updated or deleted.
    int execute(const QString &sql, const QVariantList &parameters = {});
    // Prepares and runs one query; every row of its result.
    DataTable query(const QString &sql, const QVariantList &parameters = {});

private:
    void forget() noexcept;

    FirebirdConnection *m_connection;
    FirebirdHandle m_handle = 0;
};
