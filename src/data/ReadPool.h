#pragma once

#include "PooledConnection.h"

#include <QMutex>

#include <memory>
#include <vector>

// The pool of read connections: clones of the account-set connection, created on demand and
// kept until the pool is freed (it never shrinks), so that reads neither open a connection per
// query nor run inside a write transaction of the account-set connection.
class ReadPool final {
public:
    // Gives a borrowed connection back when it goes out of scope.
    class Lease final {
    public:
        Lease() = default;
        ~Lease() { release(); }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;

        PooledConnection *get() const { return m_connection; }
        void reset(PooledConnection *pooled) {
            release();
            m_connection = pooled;
        }

    private:
        void release() {
            if (m_connection)
                m_connection->inUse = false;
            m_connection = nullptr;
        }
        PooledConnection *m_connection = nullptr;
    };

    // `source` (the account-set connection) must outlive the pool.
    explicit ReadPool(const FirebirdConnection &source);
    // Waits for the connections lent to other threads (a count off the UI thread) to come back
    // before it closes them.
    ~ReadPool();
    ReadPool(const ReadPool &) = delete;
    ReadPool &operator=(const ReadPool &) = delete;

    // Lends the first free connection, or a new clone when all are lent; false when the clone
    // cannot be opened (the error is logged under 201110061024).
    bool acquire(PooledConnection *&pooled);
    // Connections made so far.
    int count() const;

private:
    const FirebirdConnection &m_source;
    mutable QMutex m_lock;
    std::vector<std::unique_ptr<PooledConnection>> m_connections;
};
