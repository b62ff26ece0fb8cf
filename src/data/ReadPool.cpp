/*
 * Lends pooled read connections under a mutex, cloning a new one from the source connection when
 * all are lent. Giving a connection back only clears its inUse flag, which is why the destructor
 * polls that flag.
 */
#include "ReadPool.h"

#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FirebirdError.h"
#include "GlobalInfo.h"

#include <QMutexLocker>
#include <QThread>

ReadPool::ReadPool(const FirebirdConnection &source) : m_source(source) {}

ReadPool::~ReadPool() {
    for (const auto &pooled : m_connections)
        while (pooled->inUse)
            QThread::msleep(2);
}

bool ReadPool::acquire(PooledConnection *&pooled) {
    QMutexLocker lock(&m_lock);
    for (const auto &candidate : m_connections)
        if (!candidate->inUse) {
            // The flag is set under the lock, so two threads never take the same free connection.
            candidate->inUse = true;
            pooled = candidate.get();
            return true;
        }
    auto clone = std::make_unique<PooledConnection>();
    try {
        // A failed clone is dropped with its unique_ptr and never joins the pool.
        clone->connection.openCloneOf(m_source);
    } catch (const FirebirdError &e) {
        writeErrorLog(e.message(), appPaths().logFile, ErrorNumbers::PoolConnectionFailed);
        return false;
    }
    clone->inUse = true;
    pooled = clone.get();
    m_connections.push_back(std::move(clone));
    return true;
}

int ReadPool::count() const {
    QMutexLocker lock(&m_lock);
    return int(m_connections.size());
}
