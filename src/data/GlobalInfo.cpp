/*
 * Keeps the program-wide records as function-local statics, each made on its first call and shared
 * for the whole run, plus a file-local flag for the close question. initAppPaths fills the paths
 * from the command line, the environment and the executable's place. setCurrentAccountSet builds
 * on appPaths().dataFolder, so it gives correct paths only after initAppPaths has run.
 */
#include "GlobalInfo.h"

#include "DialogService.h"
#include "ErrorNumbers.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

AppPaths &appPaths() {
    static AppPaths paths;
    return paths;
}

AccountSetInfo &currentAccountSet() {
    static AccountSetInfo info;
    return info;
}

SystemSettings &systemSettings() {
    static SystemSettings settings;
    return settings;
}

namespace {
bool g_askOnClose = true;
}

bool askOnClose() {
    return g_askOnClose;
}

void setAskOnClose(bool ask) {
    g_askOnClose = ask;
}

namespace {

// Makes the folder absolute with '/' separators and one trailing '/', so the other paths can
// simply be appended: "C:\prog" becomes "C:/prog/".
QString withSlash(const QString &folder) {
    QString f = QDir::fromNativeSeparators(QFileInfo(folder).absoluteFilePath());
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

// Index 0 is the executable and is skipped; the first match wins. A "--home" given as the last
// argument has no value and is passed over. "--home=/tmp/x" gives "/tmp/x", 7 being the length of
// "--home=".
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

void initAppPaths(const QStringList &arguments) {
    QString home = homeFromArguments(arguments);
    // The command line takes precedence over LUMORA_HOME; an empty result from both leaves the
    // choice to ProgramFolder::choose.
    if (home.isEmpty())
        home = qEnvironmentVariable("LUMORA_HOME");
    // Without a QCoreApplication instance, the folder of the first argument stands in for the
    // executable's folder.
    const QString executableFolder = QCoreApplication::instance()
                                         ? QCoreApplication::applicationDirPath()
                                         : QFileInfo(arguments.value(0)).absolutePath();
    const ProgramFolder::Place place = ProgramFolder::choose(
        home, executableFolder, QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    AppPaths &paths = appPaths();
    paths.name = ProductName + QStringLiteral("_单机版");
    paths.programFolder = withSlash(place.folder);
    paths.sharedFolder = place.sharedFolder;
    paths.dataFolder = paths.programFolder + QStringLiteral("data/");
    paths.settingsFolder = paths.programFolder + QStringLiteral("set/");
    paths.logFile = paths.settingsFolder + QStringLiteral("Log.txt");
    paths.iniFile = paths.settingsFolder + QStringLiteral("Set.Ini");
}

void setCurrentAccountSet(const QString &name, const QString &folderName) {
    AccountSetInfo &set = currentAccountSet();
    set.name = name;
    set.folderName = folderName;
    // With folderName "A01", the path is dataFolder followed by "A01/".
    set.path = appPaths().dataFolder + folderName + u'/';
    set.iniFile = set.path + QStringLiteral("Set.Ini");
}

// Returns `ok` unchanged so that a save call can be wrapped in place.
bool logIfUnsaved(bool ok, const QString &file) {
    if (!ok)
        writeErrorLog(QStringLiteral("设置文件写入失败：") + file, appPaths().logFile,
                      ErrorNumbers::SettingsFileNotWritten);
    return ok;
}
