#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

// Everything one update needs to know: where the server's files are, which build runs, the key
// and platform a packet must be signed for, which executable is replaced, and the limits.
//
// The server's base address is the key "ServerAddress" of section "Update" in the program-wide
// set/Set.Ini; the three files lie below it:
//
//     <base>/Soft/uptatedfile/lumnote/pc/vertxt.html   the version file (one build number)
//     <base>/Soft/uptatedfile/lumnote/pc/app.zip       the packed executable
//     <base>/Soft/uptatedfile/lumnote/pc/app.zip.sig   its detached Ed25519 signature
//
// Only https addresses are used; plain http only on the loopback address, so that a maker can
// try a build against a server on the own machine.
struct UpdateSettings {
    static inline const QString Section = QStringLiteral("Update");
    static inline const QString AddressKey = QStringLiteral("ServerAddress");
    static inline const QString DefaultAddress = QStringLiteral("https://update.lumora.example");

    QUrl versionFileUrl;
    QUrl packetUrl;
    QUrl signatureUrl;

    // The running build's number, compared with the version file's.
    qint64 runningBuild = 0;
    // The platform and key a packet must be signed for.
    QString platform;
    QByteArray publicKey;
    // The executable that is replaced: the running one.
    QString program;
    // Where the packet is downloaded to (the settings folder, with a trailing '/').
    QString downloadFolder;
    // False: the program was installed by the system's package manager and is not replaced.
    bool selfUpdate = true;

    qint64 maxVersionFileSize = 1024;
    qint64 maxSignatureSize = 1024;
    qint64 maxPacketSize = qint64(512) << 20;
    qint64 maxProgramSize = qint64(512) << 20;
    // A transfer that receives nothing for this long fails; the version check as a whole, too.
    int transferTimeoutMs = 30000;
    // How long the new executable may take to tell its build number.
    int buildNumberTimeoutMs = 15000;
    // Certificates trusted besides the system's (a test server's own).
    QList<QSslCertificate> extraCertificates;

    // The running program's settings: the server address read from `iniFile`, the build's own
    // number, key, platform and switch, and the running executable.
    static UpdateSettings forRunningProgram(const QString &iniFile, const QString &settingsFolder);

    // Sets the three addresses below `base`. False (and the addresses cleared) when `base` is not
    // an address the update may use.
    bool setServerAddress(const QString &base);
    // Whether the update may fetch from `url`: https, or http on the loopback address.
    static bool isAllowedAddress(const QUrl &url);
};
