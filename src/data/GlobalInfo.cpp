#include "GlobalInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TAppInfo_lum AppInfo;
TZtInfo ZtInfo;
TXtszInfo XtszInfo;
bool AskOnClose = true;

namespace {

QString withSlash(const QString &folder) {
    QString f = QDir::fromNativeSeparators(QFileInfo(folder).absoluteFilePath());
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

QString homeFromArguments(const QStringList &arguments) {
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--home") && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(QLatin1String("--home=")))
            return arguments[i].mid(7);
    }
    return {};
}

} // namespace

void SetAppInfo(const QStringList &arguments) {
    QString home = homeFromArguments(arguments);
    if (home.isEmpty())
        home = qEnvironmentVariable("LUMORA_HOME");
    if (home.isEmpty())
        home = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                            : QFileInfo(arguments.value(0)).absolutePath();
    AppInfo.Name = ProductName + QStringLiteral("_单机版");
    AppInfo.AppPath = withSlash(home);
    AppInfo.DataPath = AppInfo.AppPath + QStringLiteral("data/");
    AppInfo.SetPath = AppInfo.AppPath + QStringLiteral("set/");
    AppInfo.LogFile = AppInfo.SetPath + QStringLiteral("Log.txt");
    AppInfo.IniFile = AppInfo.SetPath + QStringLiteral("Set.Ini");
}

void SetZtInfo(const QString &name, const QString &dirName) {
    ZtInfo.Name = name;
    ZtInfo.DirName = dirName;
    ZtInfo.Path = AppInfo.DataPath + dirName + u'/';
    ZtInfo.IniFile = ZtInfo.Path + QStringLiteral("Set.Ini");
}
