/*
 * Turns an engine status vector into one exception: the optional context and each message
 * fb_interpret yields, joined by spaces, plus the SQLCODE and, when the first slot holds 1, the
 * GDS code from the second.
 */
#include "FirebirdError.h"

#include <QStringList>

#include <ibase.h>

FirebirdError::FirebirdError(const QString &message, long sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode) {}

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
    const long gdsCode = status[0] == 1 ? long(status[1]) : 0;
    return FirebirdError(parts.join(u' '), sqlCode, gdsCode);
}
