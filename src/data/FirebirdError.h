#pragma once

#include <QString>

#include <stdexcept>

// A failure of the database engine, or of the layer around it: the whole interpreted status
// vector joined into one line, with the SQLCODE and the engine's first error code (GDS code).
// Windows never see it: the data module turns it into a message and a log entry.
class FirebirdError final : public std::runtime_error {
public:
    explicit FirebirdError(const QString &message, long sqlCode = 0, long gdsCode = 0);

    // Reads a Firebird status vector (ISC_STATUS[20]); `context` goes in front of the text
    // when given (e.g. "attach /path/data.mdb").
    static FirebirdError fromStatus(const void *statusVector, const QString &context = {});

    const QString &message() const { return m_message; }
    long sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }

private:
    QString m_message;
    long m_sqlCode;
    long m_gdsCode;
};
