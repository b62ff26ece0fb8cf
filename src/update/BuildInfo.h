#pragma once

#include <QByteArray>
#include <QString>

// What the build fixed (CMake options LUMORA_BUILD_NUMBER, LUMORA_UPDATE_PUBLIC_KEY,
// LUMORA_SELF_UPDATE): the program's build number, the key its updates are signed with, whether
// it may replace its own executable, and the platform its updates are made for.
class BuildInfo final {
public:
    BuildInfo() = delete;

    // The number the update server's version file is compared with, a date and time as digits.
    static qint64 buildNumber();
    // The Ed25519 public key (32 bytes); empty when the build has none, and then no update
    // packet passes its check.
    static QByteArray updatePublicKey();
    // False for a build the system's package manager installs and updates.
    static bool selfUpdate();
    // The platform name an update packet is signed for ("linux-x86_64").
    static QString platform();
};
