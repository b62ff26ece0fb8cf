#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

// A failure of the database engine, or of the layer around it: the whole interpreted status
// vector joined into one line, with the SQLCODE and the engine's error codes (GDS codes).
// Windows never see it: the data module turns it into a message and a log entry.
class FirebirdError final : public std::runtime_error {
public:
    explicit FirebirdError(const QString &message, long sqlCode = 0, long gdsCode = 0);

    // Reads a Firebird status vector (ISC_STATUS[20]); `context` goes in front of the text
    // when given (e.g. "attach /path/data.mdb").
    static FirebirdError fromStatus(const void *statusVector, const QString &context = {});

    const QString &message() const { return m_message; }
    long sqlCode() const { return m_sqlCode; }
    // The first error code of the vector.
    long gdsCode() const { return m_gdsCode; }
    // Every error code of the vector, in order: the first is often a general one (isc_io_error)
    // and the telling one comes later (isc_already_opened), so a caller asks hasCode() instead of
    // matching the engine's English text.
    const QList<long> &codes() const { return m_codes; }
    bool hasCode(long code) const { return m_codes.contains(code); }
    // The message followed by the error codes, for the error log.
    QString logText() const;

private:
    QString m_message;
    long m_sqlCode;
    long m_gdsCode;
    QList<long> m_codes;
};
