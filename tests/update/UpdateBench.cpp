/*
 * Builds what every update test stands on: a fresh signing key pair, the old and new helper builds
 * read from HELPER_OLD and HELPER_NEW, and the new build packed once into an update packet.
 * resetFolder() swaps in a new temporary folder holding a copy of the old build. Settings from
 * settingsFor() point into the current folder, so they are taken after each reset. signatureOf()
 * and publishNewBuild() put a packet signed with the bench's key onto a TestUpdateServer, and
 * programUnchanged() checks afterwards that a failed or refused update left nothing behind.
 */
#include "UpdateBench.h"

#include "BuildInfo.h"
#include "TestUpdateServer.h"
#include "UpdatePacket.h"
#include "UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The initialiser list relies on the declaration order: m_key comes before m_publicKey, and
// m_newProgram before m_newPacket.
UpdateBench::UpdateBench()
    : m_key(UpdateSignature::newPrivateKey()), m_publicKey(UpdateSignature::publicKeyOf(m_key)),
      m_oldProgram(readFile(QStringLiteral(HELPER_OLD))), m_newProgram(readFile(QStringLiteral(HELPER_NEW))),
      m_newPacket(UpdatePacket::pack(m_newProgram)) {
    resetFolder();
}

void UpdateBench::resetFolder() {
    // Assigning a new QTemporaryDir deletes the previous folder and everything in it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_program = m_dir->filePath(QStringLiteral("prog/helper"));
    QDir(m_dir->path()).mkpath(QStringLiteral("prog"));
    QFile::copy(QStringLiteral(HELPER_OLD), m_program);
}

QByteArray UpdateBench::readFile(const QString &path) {
    QFile file(path);
    // A missing or unreadable file reads as empty; programUnchanged() counts an empty old build as
    // a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

UpdateSettings UpdateBench::settingsFor(const TestUpdateServer &server) const {
    UpdateSettings settings;
    settings.setServerAddress(server.base().toString());
    settings.extraCertificates = server.certificates();
    settings.runningBuild = OldBuild;
    settings.platform = BuildInfo::platform();
    settings.publicKey = m_publicKey;
    settings.program = m_program;
    settings.downloadFolder = m_dir->filePath(QStringLiteral("set/"));
    settings.transferTimeoutMs = 2000;
    return settings;
}

QByteArray UpdateBench::signatureOf(const QByteArray &packet, qint64 build, const QString &platform) const {
    // The signed message joins platform, build number and the packet's SHA-256, so changing any of
    // the three changes what is signed.
    return UpdateSignature::sign(
        m_key, UpdateSignature::message(platform, build,
                                        QCryptographicHash::hash(packet, QCryptographicHash::Sha256)));
}

void UpdateBench::publishNewBuild(TestUpdateServer &server) const {
    server.publish(QByteArray::number(NewBuild), m_newPacket,
                   signatureOf(m_newPacket, NewBuild, BuildInfo::platform()));
}

bool UpdateBench::programUnchanged() const {
    const QDir folder = QFileInfo(m_program).absoluteDir();
    // Exactly one entry, "helper", in the program folder means no backup or temporary file was
    // left beside it.
    return !m_oldProgram.isEmpty() && readFile(m_program) == m_oldProgram &&
           QFileInfo(m_program).isExecutable() &&
           folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot) ==
               QStringList{QStringLiteral("helper")} &&
           !QFile::exists(m_dir->filePath(QStringLiteral("set/app.tmp")));
}
