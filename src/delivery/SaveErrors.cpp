#include "SaveErrors.h"

#include "DataModule.h"

QString saveErrorMessage(const QString &error) {
    // The note changed since the window read it: said as it is, the window keeps what was typed.
    if (error == DataModule::changedMeanwhileMessage())
        return error;
    const QString lower = error.toLower();
    if (lower.contains(QLatin1String("foreign key"))) {
        if (lower.contains(QLatin1String("ygzl")))
            return QStringLiteral("经手人不存在！");
        if (lower.contains(QLatin1String("wldw")))
            return QStringLiteral("往来单位不存在！请检查客户名称或者承运单位是否在往来单位资料中存在！");
    } else if (lower.contains(QLatin1String("primary or unique key"))) {
        return QStringLiteral("单据编号重复！");
    }
    return QStringLiteral("保存到数据库失败！") + lower;
}
