/*
 * Attaches to a database file through the engine's C API, keeping one handle per object and the
 * transactions that run on it. open builds the attach parameter block, close rolls those
 * transactions back before detaching, and the cancel pair calls fb_cancel_operation on the same
 * handle. openCloneOf reattaches to the path another connection last opened.
 */
#include "FirebirdConnection.h"

#include "FirebirdConfig.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"

#include <ibase.h>

#include <type_traits>

static_assert(std::is_same_v<FirebirdHandle, FB_API_HANDLE>, "FirebirdHandle must match the engine's handle");

namespace {

// Appends one clumplet: tag, one length byte, then the bytes, so a value must stay under 256
// bytes.
void addText(QByteArray &dpb, char tag, const QByteArray &value) {
    dpb.append(tag);
    dpb.append(char(value.size()));
    dpb.append(value);
}

QByteArray attachParameters() {
    QByteArray dpb;
    // The version byte leads the block; the dialect is a numeric item of length 1 holding
    // SQL_DIALECT_V6 (dialect 3).
    dpb.append(char(isc_dpb_version1));
    addText(dpb, isc_dpb_user_name, QByteArray(FirebirdConfig::UserName));
    addText(dpb, isc_dpb_password, QByteArray(FirebirdConfig::Password));
    addText(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    dpb.append(char(isc_dpb_sql_dialect));
    dpb.append(char(1));
    dpb.append(char(SQL_DIALECT_V6));
    return dpb;
}

} // namespace

FirebirdConnection::~FirebirdConnection() {
    close();
}

void FirebirdConnection::open(const QString &path) {
    close();
    m_path = path;
    const QByteArray file = path.toUtf8();
    const QByteArray dpb = attachParameters();
    ISC_STATUS_ARRAY status;
    if (isc_attach_database(status, short(file.size()), file.constData(), &m_handle, short(dpb.size()),
                            dpb.constData())) {
        // A failed attach leaves no attachment, so the handle is reset before throwing and
        // isOpen() reports false; m_path still holds the attempted path.
        m_handle = 0;
        throw FirebirdError::fromStatus(status);
    }
}

void FirebirdConnection::close() noexcept {
    if (m_handle == 0)
        return;
    // The engine refuses to detach while transactions run; they end here with the attachment.
    while (!m_transactions.isEmpty())
        m_transactions.first()->rollback();
    ISC_STATUS_ARRAY status;
    // The detach result is ignored so close() stays noexcept; the handle is zeroed either way.
    isc_detach_database(status, &m_handle);
    m_handle = 0;
}

bool FirebirdConnection::cancelOperation() noexcept {
    if (m_handle == 0)
        return false;
    ISC_STATUS_ARRAY status;
    // Zero only when the engine accepted the request.
    return fb_cancel_operation(status, &m_handle, fb_cancel_raise) == 0;
}

void FirebirdConnection::clearCancel() noexcept {
    if (m_handle == 0)
        return;
    // Switching cancelling off drops a pending cancel; then it is switched on again.
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &m_handle, fb_cancel_disable);
    fb_cancel_operation(status, &m_handle, fb_cancel_enable);
}

void FirebirdConnection::openCloneOf(const FirebirdConnection &source) {
    // The path survives close(), so a closed connection can still be cloned; one never opened has
    // an empty path and is refused.
    if (source.m_path.isEmpty())
        throw FirebirdError(QStringLiteral("no database to clone the connection from"));
    // open() closes this object's own attachment first, so cloning onto an open connection
    // replaces it.
    open(source.m_path);
}
