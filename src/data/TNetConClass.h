#pragma once

#include "TNetCon.h"

#include <QMutex>

#include <memory>
#include <vector>

// The pool of read connections: clones of the account-set connection, created on demand and
// kept until the pool is freed (it never shrinks), so that reads neither open a connection per
// query nor run inside a write transaction of the account-set connection.
class TNetConClass final {
public:
    // Gives a borrowed connection back when it goes out of scope.
    class Lease final {
    public:
        Lease() = default;
        ~Lease() { release(); }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;

        TNetCon *get() const { return m_netCon; }
        void reset(TNetCon *netCon) {
            release();
            m_netCon = netCon;
        }

    private:
        void release() {
            if (m_netCon)
                m_netCon->OnUse = false;
            m_netCon = nullptr;
        }
        TNetCon *m_netCon = nullptr;
    };

    // `sourceCon` (the account-set connection) must outlive the pool.
    explicit TNetConClass(const FirebirdConnection &sourceCon);
    TNetConClass(const TNetConClass &) = delete;
    TNetConClass &operator=(const TNetConClass &) = delete;

    // Lends the first free connection, or a new clone when all are lent; false when the clone
    // cannot be opened (the error is logged under 201110061024).
    bool GetCon(TNetCon *&netCon);
    // Connections made so far.
    int count() const;

private:
    const FirebirdConnection &m_sourceCon;
    mutable QMutex m_lock;
    std::vector<std::unique_ptr<TNetCon>> m_netCons;
};
