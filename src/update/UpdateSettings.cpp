/*
 * Builds the update settings for the running program and turns a server address into the three
 * download URLs. The address comes from the ini file, the build facts from BuildInfo, and the
 * program path from Qt. setServerAddress() validates the address and appends a fixed folder and
 * file name to its path.
 */
#include "UpdateSettings.h"

#include "BuildInfo.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace {

const QString FolderPath = QStringLiteral("/Soft/uptatedfile/lumnote/pc/");

} // namespace

UpdateSettings UpdateSettings::forRunningProgram(const QString &iniFile, const QString &settingsFolder) {
    UpdateSettings settings;
    // A rejected address leaves all three URLs empty, which checkNews() reports as a failed check.
    settings.setServerAddress(iniReadString(AddressKey, Section, iniFile, DefaultAddress).trimmed());
    settings.runningBuild = BuildInfo::buildNumber();
    settings.platform = BuildInfo::platform();
    settings.publicKey = BuildInfo::updatePublicKey();
    settings.program = QCoreApplication::applicationFilePath();
    settings.downloadFolder = settingsFolder;
    settings.selfUpdate = BuildInfo::selfUpdate();
    return settings;
}

bool UpdateSettings::setServerAddress(const QString &base) {
    QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment() ||
        !isAllowedAddress(url)) {
        // Clearing all three keeps URLs from an earlier accepted address from surviving a rejected
        // one.
        versionFileUrl = packetUrl = signatureUrl = QUrl();
        return false;
    }
    QString path = url.path();
    // For example, path /base/ becomes /base before the folder is appended, which avoids a double
    // slash.
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + FolderPath + QStringLiteral("vertxt.html"));
    versionFileUrl = url;
    url.setPath(path + FolderPath + QStringLiteral("app.zip"));
    packetUrl = url;
    url.setPath(path + FolderPath + QStringLiteral("app.zip.sig"));
    signatureUrl = url;
    return true;
}

bool UpdateSettings::isAllowedAddress(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    // Any https host is accepted; plain http only for a loopback literal, and every other scheme
    // is refused.
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // A host name could resolve anywhere: only a literal loopback address counts.
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback();
}
