/*
 * Checks an operator packet against the database. It reads the one login-enabled employee of that
 * name in a read-only transaction and compares the stored digest with the packet's. Only when both
 * match does it rebuild the packet, with the ID and permissions from the database.
 */
#include "UserVerification.h"

#include "DialogService.h"
#include "ErrorNumbers.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "StringUtils.h"

bool verifyOperator(FirebirdConnection &connection, VariantArray &userPacket, QString &error) {
    Operator user;
    user.fromPacket(userPacket);
    const QString sql =
        QStringLiteral("select ID, ygxm, mm, Qx from ygzl where kdl = 1 and ygxm = ") + sqlQuote(user.name);
    DataTable rows;
    try {
        FirebirdTransaction transaction(connection, FirebirdTransaction::Mode::ReadOnly);
        rows = transaction.query(sql);
        transaction.commit();
    } catch (const FirebirdError &e) {
        error = QStringLiteral("用户验证失败！");
        writeErrorLog(e.message() + QStringLiteral(" Sql:") + sql, appPaths().logFile,
                      ErrorNumbers::UserVerificationFailed);
        return false;
    }
    // SQL compares texts ignoring trailing blanks; a name typed with blanks is another name and
    // must not log in (it would then be written into documents as the operator).
    if (rows.rowCount() != 1 || rows.value(0, 1).toString() != user.name) {
        error = QStringLiteral("此用户不存在！");
        return false;
    }
    QString stored = rows.value(0, 2).toString();
    // An employee with no stored password logs in with the digest of the empty string, that is,
    // with an empty password.
    if (stored.isEmpty())
        stored = passwordDigest(QString());
    if (user.passwordDigest != stored) {
        error = QStringLiteral("用户密码错误！");
        return false;
    }
    user.id = rows.value(0, 0).toString();
    user.permissions = rows.value(0, 3).toString();
    // The packet is rebuilt from `user`, so its ID and permissions now come from the database
    // rather than from the caller.
    userPacket = user.toPacket();
    return true;
}
