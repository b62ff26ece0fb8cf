#pragma once

#include <QList>
#include <QString>

// The program's own access to Firebird database files, through the engine's C API (ibase.h)
// in embedded mode.
//
// Why not QtSql: Qt 6.4's QIBASE driver reads NUMERIC(18,4) through double even with
// QSql::HighPrecision (-99999999999999.9999 comes back as "-1e+14", 12345678901234.5678 as
// "12345678901234.568"), and amounts must stay exact to the last 1/10000. So every
// connection of the data module goes through this thin layer instead, and every result lands
// in a DataTable with exact Money cells. QtSql remains usable where no money is read, but the
// data layer itself uses one access path only.
//
// Layer: FirebirdConnection (an attachment), FirebirdTransaction (RAII: rolls back unless
// committed), FirebirdStatement (a prepared statement with optional parameters and its rows).
// Every failure is thrown as FirebirdError.

// The engine's handle type (FB_API_HANDLE on 64-bit platforms); checked against ibase.h.
using FirebirdHandle = unsigned int;

class FirebirdTransaction;

// One attachment to a database file: a plain file path (no host, so the engine runs inside
// this process), user "sysdba", connection character set UTF8, SQL dialect 3. The embedded
// engine holds the file exclusively for this process: another process that opens it is
// refused, which is what keeps a second instance of the program away from an account set.
class FirebirdConnection final {
public:
    FirebirdConnection() = default;
    ~FirebirdConnection();
    FirebirdConnection(const FirebirdConnection &) = delete;
    FirebirdConnection &operator=(const FirebirdConnection &) = delete;

    // Closes an open attachment first, then attaches to `path`. Throws FirebirdError.
    void open(const QString &path);
    // Rolls back the transactions still running on it and detaches; never throws (an error
    // while detaching only drops the handle).
    void close() noexcept;
    bool isOpen() const { return m_handle != 0; }
    // The file of the last open(), also after close().
    const QString &path() const { return m_path; }

    // A new attachment to the same file with the same parameters. Throws FirebirdError.
    void openCloneOf(const FirebirdConnection &source);

    FirebirdHandle *handle() { return &m_handle; }

    // Asks the engine to stop what this attachment is running now, from any thread: the running
    // call fails with the engine's "operation was cancelled" (isc_cancelled).
    // Never throws; false when the engine refused (nothing running, no attachment). A cancel
    // that reaches a call just as it ends stays pending and would fail the attachment's next
    // call, so the thread that ran the work calls clearCancel() once it is done.
    bool cancelOperation() noexcept;
    // Drops a cancel still pending on the attachment. Call it on the thread that uses the
    // attachment, while it runs nothing.
    void clearCancel() noexcept;

private:
    friend class FirebirdTransaction;

    FirebirdHandle m_handle = 0;
    QString m_path;
    QList<FirebirdTransaction *> m_transactions; // running on this attachment
};
