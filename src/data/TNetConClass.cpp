/*
 * Lends clones of the account-set connection, one reader at a time. GetCon holds the mutex while
 * it looks for a free clone or opens a new one, so two callers never get the same clone. A
 * borrower hands a clone back by clearing OnUse, which takes no lock.
 */
#include "TNetConClass.h"

#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FirebirdError.h"
#include "GlobalInfo.h"

#include <QMutexLocker>

TNetConClass::TNetConClass(const FirebirdConnection &sourceCon) : m_sourceCon(sourceCon) {}

bool TNetConClass::GetCon(TNetCon *&netCon) {
    QMutexLocker lock(&m_lock);
    for (const auto &candidate : m_netCons)
        if (!candidate->OnUse) {
            candidate->OnUse = true;
            netCon = candidate.get();
            return true;
        }
    // A clone that fails to open is dropped without being added, so the pool only ever keeps
    // connections that opened.
    auto clone = std::make_unique<TNetCon>();
    try {
        clone->SqlCon.openCloneOf(m_sourceCon);
    } catch (const FirebirdError &e) {
        WriteErrorLog(e.message(), AppInfo.LogFile, ErrorNumbers::PoolConnectionFailed);
        return false;
    }
    clone->OnUse = true;
    netCon = clone.get();
    m_netCons.push_back(std::move(clone));
    return true;
}

int TNetConClass::count() const {
    QMutexLocker lock(&m_lock);
    return int(m_netCons.size());
}
