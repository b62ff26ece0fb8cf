/*
 * Walks the operator through three masked input boxes, comparing digests rather than plain
 * passwords. It then writes the new digest to the row with the operator's name, and updates the
 * in-memory digest only after the write succeeds.
 */
#include "OwnPasswordChange.h"

#include "DataModule.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "StringUtils.h"

bool changeOwnPassword(DataModule &dm) {
    const QChar mask(u'*');
    QString oldPassword;
    // Cancelling any input box ends the change quietly with false.
    if (!inputBox(QStringLiteral("先输入旧密码!"), oldPassword, mask))
        return false;
    if (passwordDigest(oldPassword) != currentOperator().passwordDigest) {
        showInfo(QStringLiteral("旧密码输入错误!"));
        return false;
    }
    QString newPassword;
    if (!inputBox(QStringLiteral("请输入当前操作员新密码!"), newPassword, mask))
        return false;
    QString confirmation;
    if (!inputBox(QStringLiteral("请确认您的新密码!"), confirmation, mask))
        return false;
    if (newPassword != confirmation) {
        showInfo(QStringLiteral("两次所输入的密码不相同!"));
        return false;
    }
    const QString digest = passwordDigest(newPassword);
    const QString sql = QStringLiteral("update ygzl set mm = ") + sqlQuote(digest) +
                        QStringLiteral(" where ygxm = ") + sqlQuote(currentOperator().name);
    Command cmd;
    cmd.messageId = MessageIds::OwnPasswordChanged;
    QString error;
    // NoneNeeded: changing one's own password needs no granted permission.
    if (!dm.execute({sql}, {}, error, cmd, Permissions::NoneNeeded)) {
        showError(QStringLiteral("修改用户密码错误!错误：") + error, error, appPaths().logFile,
                  ErrorNumbers::OwnPasswordChangeFailed);
        return false;
    }
    // Kept in step with the row, so a later change is checked against the new password.
    currentOperator().passwordDigest = digest;
    showInfo(QStringLiteral("密码修改成功！"));
    return true;
}
