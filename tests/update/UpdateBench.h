#pragma once

#include "UpdateSettings.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

class TestUpdateServer;

// What an update test stands on: a signing key, the old and the new build of the small helper
// program, and a program folder holding a copy of the old build ("prog/helper") with the
// settings folder "set/" beside it. The folder is made afresh by resetFolder() (each test row).
class UpdateBench final {
public:
    static constexpr qint64 OldBuild = 100;
    static constexpr qint64 NewBuild = 200;

    UpdateBench();

    void resetFolder();

    // The copied program that an update replaces.
    const QString &program() const { return m_program; }
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    const QByteArray &oldProgram() const { return m_oldProgram; }
    const QByteArray &newProgram() const { return m_newProgram; }
    const QByteArray &newPacket() const { return m_newPacket; }
    const QByteArray &publicKey() const { return m_publicKey; }

    // Settings that update program() from `server`, trusting its certificate and the bench's key.
    UpdateSettings settingsFor(const TestUpdateServer &server) const;
    QByteArray signatureOf(const QByteArray &packet, qint64 build, const QString &platform) const;
    // The new build on `server`, soundly packed and signed.
    void publishNewBuild(TestUpdateServer &server) const;

    static QByteArray readFile(const QString &path);
    // Whether program() is still the old build, executable, with nothing left beside it or in set/.
    bool programUnchanged() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QByteArray m_key;
    QByteArray m_publicKey;
    QByteArray m_oldProgram;
    QByteArray m_newProgram;
    QByteArray m_newPacket;
};
