/*
 * Starts, ends and runs statements on one Firebird transaction through the classic ibase calls.
 * The constructor builds a transaction parameter buffer from the mode, starts the transaction on
 * the connection's attachment and adds itself to the connection's list of transactions. Commit and
 * rollback both finish through forget(), which zeroes the handle and removes that entry, so the
 * destructor's rollback does nothing once the transaction has ended. execute and query each make a
 * FirebirdStatement on this transaction that lives only for that call.
 */
#include "FirebirdTransaction.h"

#include "FirebirdError.h"
#include "FirebirdStatement.h"

#include <ibase.h>

namespace {

// Builds the buffer item by item: version, access, isolation, then wait with a lock timeout.
// ReadOnly and ReadWrite both get read committed with record versions; only Snapshot gets
// concurrency.
QByteArray transactionParameters(FirebirdTransaction::Mode mode) {
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(mode == FirebirdTransaction::Mode::ReadOnly ? isc_tpb_read : isc_tpb_write));
    if (mode == FirebirdTransaction::Mode::Snapshot) {
        tpb.append(char(isc_tpb_concurrency));
    } else {
        tpb.append(char(isc_tpb_read_committed));
        tpb.append(char(isc_tpb_rec_version));
    }
    tpb.append(char(isc_tpb_wait));
    // The lock-timeout item is a length byte (4) followed by the value, least significant byte
    // first: 30 seconds gives the bytes 30, 0, 0, 0.
    tpb.append(char(isc_tpb_lock_timeout));
    tpb.append(char(4));
    const qint32 timeout = FirebirdTransaction::LockTimeoutSeconds;
    for (int i = 0; i < 4; ++i)
        tpb.append(char((timeout >> (8 * i)) & 0xff));
    return tpb;
}

} // namespace

FirebirdTransaction::FirebirdTransaction(FirebirdConnection &connection, Mode mode)
    : m_connection(&connection) {
    if (!connection.isOpen())
        throw FirebirdError(QStringLiteral("the database connection is not open"));
    const QByteArray tpb = transactionParameters(mode);
    ISC_STATUS_ARRAY status;
    if (isc_start_transaction(status, &m_handle, 1, connection.handle(), unsigned(tpb.size()),
                              tpb.constData())) {
        // The constructor throws here, so the destructor never runs and the transaction is never
        // added to the connection's list.
        m_handle = 0;
        throw FirebirdError::fromStatus(status);
    }
    connection.m_transactions.append(this);
}

FirebirdTransaction::~FirebirdTransaction() {
    rollback();
}

void FirebirdTransaction::commit() {
    if (m_handle == 0)
        throw FirebirdError(QStringLiteral("the transaction is no longer active"));
    ISC_STATUS_ARRAY status;
    if (isc_commit_transaction(status, &m_handle)) {
        // The error is taken from the status before rollback runs, which ends the transaction the
        // failed commit left open and removes it from the list.
        const FirebirdError error = FirebirdError::fromStatus(status);
        rollback();
        throw error;
    }
    forget();
}

void FirebirdTransaction::rollback() noexcept {
    if (m_handle == 0)
        return;
    ISC_STATUS_ARRAY status;
    // The result is not checked: the handle is forgotten either way, which lets the destructor
    // call this without throwing.
    isc_rollback_transaction(status, &m_handle);
    forget();
}

void FirebirdTransaction::forget() noexcept {
    m_handle = 0;
    m_connection->m_transactions.removeOne(this);
}

int FirebirdTransaction::execute(const QString &sql, const QVariantList &parameters) {
    FirebirdStatement statement(*this, sql);
    statement.execute(parameters);
    return statement.rowsAffected();
}

DataTable FirebirdTransaction::query(const QString &sql, const QVariantList &parameters) {
    FirebirdStatement statement(*this, sql);
    statement.execute(parameters);
    return statement.fetchAll();
}
