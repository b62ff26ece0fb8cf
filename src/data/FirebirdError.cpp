#include "FirebirdError.h"

#include <QStringList>

#include <ibase.h>

FirebirdError::FirebirdError(const QString &message, long sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode) {
    if (gdsCode != 0)
        m_codes << gdsCode;
}

namespace {

// The error codes of a status vector: the values of its isc_arg_gds clusters up to isc_arg_end
// (warnings are not errors).
QList<long> errorCodes(const ISC_STATUS *status) {
    QList<long> codes;
    for (int i = 0; i + 1 < ISC_STATUS_LENGTH && status[i] != isc_arg_end;) {
        const ISC_STATUS kind = status[i];
        if (kind == isc_arg_gds)
            codes << long(status[i + 1]);
        // A counted string carries its length and its pointer; every other cluster one value.
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

} // namespace

FirebirdError FirebirdError::fromStatus(const void *statusVector, const QString &context) {
    const auto *status = static_cast<const ISC_STATUS *>(statusVector);
    QStringList parts;
    if (!context.isEmpty())
        parts << context;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        parts << QString::fromUtf8(buffer);
    const long sqlCode = isc_sqlcode(status);
    FirebirdError error(parts.join(u' '), sqlCode);
    error.m_codes = errorCodes(status);
    error.m_gdsCode = error.m_codes.value(0);
    return error;
}

QString FirebirdError::logText() const {
    if (m_codes.isEmpty())
        return m_message;
    QStringList numbers;
    for (long code : m_codes)
        numbers << QString::number(code);
    return m_message + QStringLiteral(" [GDS ") + numbers.join(u' ') + u']';
}
