#include "OwnPasswordChange.h"

#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "StringUtils.h"
#include "TDm1.h"
#include "TUser.h"

bool ChangeOwnPassword(TDm1 &dm) {
    const QChar mask(u'*');
    QString oldPassword;
    if (!InputText(QStringLiteral("先输入旧密码!"), oldPassword, mask))
        return false;
    if (PasswordDigest(oldPassword) != CurUser.Pass) {
        ShowTiShi(QStringLiteral("旧密码输入错误!"));
        return false;
    }
    QString newPassword;
    if (!InputText(QStringLiteral("请输入当前操作员新密码!"), newPassword, mask))
        return false;
    QString confirmation;
    if (!InputText(QStringLiteral("请确认您的新密码!"), confirmation, mask))
        return false;
    if (newPassword != confirmation) {
        ShowTiShi(QStringLiteral("两次所输入的密码不相同!"));
        return false;
    }
    const QString digest = PasswordDigest(newPassword);
    const QString sql = QStringLiteral("update ygzl set mm = ") + SqlQuote(digest) +
                        QStringLiteral(" where ygxm = ") + SqlQuote(CurUser.Name);
    TCommandInfo cmd;
    cmd.MessageID = MessageIds::OwnPasswordChanged;
    QString error;
    if (!dm.dmExcSql({sql}, {}, error, cmd, Permissions::NoneNeeded)) {
        ShowErrorAndLog(QStringLiteral("修改用户密码错误!错误：") + error, error, AppInfo.LogFile,
                        ErrorNumbers::OwnPasswordChangeFailed);
        return false;
    }
    CurUser.Pass = digest;
    ShowTiShi(QStringLiteral("密码修改成功！"));
    return true;
}
