// Makes the files of an online update, as the maker publishes them, and the key they are signed
// with (README, "Online update").
//
//   lumora-sign-update new-key KEYFILE
//       writes a new Ed25519 private key to KEYFILE (readable by its owner only) and prints its
//       public key, the value of the build option LUMORA_UPDATE_PUBLIC_KEY
//   lumora-sign-update public-key KEYFILE
//       prints the public key of KEYFILE
//   lumora-sign-update sign KEYFILE PROGRAM OUTDIR [PLATFORM]
//       asks PROGRAM for its build number (PROGRAM --build-number) and writes OUTDIR/app.zip
//       (the packed PROGRAM), OUTDIR/app.zip.sig (its signature for that number and PLATFORM,
//       default this build's platform) and OUTDIR/vertxt.html (the number)
#include "BuildInfo.h"
#include "UpdatePacket.h"
#include "UpdateSignature.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString &text) {
    std::fprintf(stderr, "lumora-sign-update: %s\n", qPrintable(text));
    return 1;
}

int usage() {
    std::fprintf(stderr, "usage: lumora-sign-update new-key KEYFILE\n"
                         "       lumora-sign-update public-key KEYFILE\n"
                         "       lumora-sign-update sign KEYFILE PROGRAM OUTDIR [PLATFORM]\n");
    return 2;
}

bool readFile(const QString &path, QByteArray &content, QString &error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    content = file.readAll();
    return true;
}

bool writeFile(const QString &path, const QByteArray &content, QString &error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

int newKey(const QString &keyFile) {
    if (QFile::exists(keyFile))
        return fail(keyFile + QStringLiteral(" exists; a key is never overwritten"));
    const QByteArray key = UpdateSignature::newPrivateKey();
    QFile file(keyFile);
    if (key.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(key) != key.size())
        return fail(keyFile + QStringLiteral(": ") + file.errorString());
    file.close();
    std::printf("%s\n", UpdateSignature::publicKeyOf(key).toHex().constData());
    return 0;
}

int publicKey(const QString &keyFile) {
    QByteArray key;
    QString error;
    if (!readFile(keyFile, key, error))
        return fail(error);
    const QByteArray raw = UpdateSignature::publicKeyOf(key);
    if (raw.isEmpty())
        return fail(keyFile + QStringLiteral(" holds no Ed25519 private key"));
    std::printf("%s\n", raw.toHex().constData());
    return 0;
}

int sign(const QString &keyFile, const QString &program, const QString &outDir, const QString &platform) {
    QByteArray key;
    QByteArray executable;
    QString error;
    if (!readFile(keyFile, key, error) || !readFile(program, executable, error))
        return fail(error);
    const QByteArray publicKey = UpdateSignature::publicKeyOf(key);
    if (publicKey.isEmpty())
        return fail(keyFile + QStringLiteral(" holds no Ed25519 private key"));

    // The number the program itself announces is the one the update will require of it.
    QProcess probe;
    // A bare name would be looked up on PATH.
    probe.start(QFileInfo(program).absoluteFilePath(), {QStringLiteral("--build-number")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return fail(program + QStringLiteral(" --build-number did not answer"));
    const std::optional<qint64> build = UpdatePacket::parseVersionFile(probe.readAllStandardOutput());
    if (!build || *build <= 0)
        return fail(program + QStringLiteral(" --build-number gave no build number"));

    const QByteArray packet = UpdatePacket::pack(executable);
    if (packet.isEmpty())
        return fail(QStringLiteral("packing failed"));
    const QByteArray message = UpdateSignature::message(
        platform, *build, QCryptographicHash::hash(packet, QCryptographicHash::Sha256));
    const QByteArray signature = UpdateSignature::sign(key, message);
    if (signature.isEmpty() || !UpdateSignature::verify(publicKey, message, signature))
        return fail(QStringLiteral("signing failed"));

    const QDir out(outDir);
    if (!QDir().mkpath(outDir))
        return fail(outDir + QStringLiteral(": cannot be made"));
    // The version file last: a server that has it already has the packet it announces.
    if (!writeFile(out.filePath(QStringLiteral("app.zip")), packet, error) ||
        !writeFile(out.filePath(QStringLiteral("app.zip.sig")), signature, error) ||
        !writeFile(out.filePath(QStringLiteral("vertxt.html")), QByteArray::number(*build), error))
        return fail(error);
    std::printf("build %lld for %s, public key %s\n", static_cast<long long>(*build), qPrintable(platform),
                publicKey.toHex().constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("new-key"))
        return newKey(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("public-key"))
        return publicKey(args[1]);
    if ((args.size() == 4 || args.size() == 5) && args[0] == QLatin1String("sign"))
        return sign(args[1], args[2], args[3], args.value(4, BuildInfo::platform()));
    return usage();
}
