#pragma once

#include <QByteArray>
#include <QString>

// The detached Ed25519 signature of an update packet ("app.zip.sig", 64 bytes). It is made over
//
//     "lumnote|" + platform + "|" + build number + "|" + SHA-256 of the packet (64 hex digits)
//
// so that a packet passes only for the platform and the build number the version file announced:
// an old or a foreign build cannot be offered again as a new one.
class UpdateSignature final {
public:
    UpdateSignature() = delete;

    static constexpr int PublicKeySize = 32;
    static constexpr int SignatureSize = 64;

    // The signed text.
    static QByteArray message(const QString &platform, qint64 buildNumber, const QByteArray &packetSha256);
    // The SHA-256 of a file's content; empty when it cannot be read.
    static QByteArray fileSha256(const QString &path);

    // Whether `signature` is `publicKey`'s signature of `message` (false for keys or signatures
    // of the wrong size).
    static bool verify(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature);

    // For the maker's signing tool and for tests. A private key travels as PEM (PKCS #8), as
    // "openssl genpkey -algorithm ed25519" writes it.
    static QByteArray newPrivateKey();
    // The raw public key (32 bytes) of a private key; empty when it is no Ed25519 key.
    static QByteArray publicKeyOf(const QByteArray &privateKeyPem);
    // The signature of `message`; empty when the key is no Ed25519 key.
    static QByteArray sign(const QByteArray &privateKeyPem, const QByteArray &message);
};
