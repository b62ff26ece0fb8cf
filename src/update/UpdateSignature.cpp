/*
 * Signs and checks update packets with Ed25519 through OpenSSL's EVP interface. Every OpenSSL
 * object is held in a unique_ptr with a matching free functor, so each early return releases it.
 * The signing side (newPrivateKey, publicKeyOf, sign) reads and writes PEM private keys through
 * memory BIOs. The checking side (verify) needs only the raw 32-byte public key. The signed text
 * comes from message, built from the platform, the build number and the hex form of the packet's
 * SHA-256, which fileSha256 computes by streaming the file.
 */
#include "UpdateSignature.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// Deleters for std::unique_ptr, so OpenSSL's free functions run on every return path, including
// the early returns on failure.
struct PkeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// Parses a PEM private key from memory and keeps it only when it is Ed25519. An RSA or EC key
// yields null, so sign and publicKeyOf never work with a key of another algorithm.
Pkey readPrivateKey(const QByteArray &pem) {
    // BIO_new_mem_buf reads `pem` in place, so the BIO must not outlive it; it is freed when this
    // function returns.
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

QByteArray UpdateSignature::message(const QString &platform, qint64 buildNumber,
                                    const QByteArray &packetSha256) {
    // Example: platform "linux", build 42 and a digest give "lumnote|linux|42|" followed by 64
    // lowercase hex digits. toHex writes lowercase, so a signer must produce exactly this text.
    return "lumnote|" + platform.toUtf8() + '|' + QByteArray::number(buildNumber) + '|' +
           packetSha256.toHex();
}

QByteArray UpdateSignature::fileSha256(const QString &path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Failing to open the file and failing to read it both give an empty result, which is never
    // equal to a 32-byte digest.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

bool UpdateSignature::verify(const QByteArray &publicKey, const QByteArray &message,
                             const QByteArray &signature) {
    // Rejecting wrong sizes here means OpenSSL only ever sees a 32-byte key and a 64-byte
    // signature.
    if (publicKey.size() != PublicKeySize || signature.size() != SignatureSize)
        return false;
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char *>(publicKey.constData()),
                                         size_t(publicKey.size())));
    MdCtx context(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest, so the digest argument is null and the one-shot
    // EVP_DigestVerify is used instead of update and final calls.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only a return of exactly 1 counts. Both 0 (a bad signature) and negative values (errors)
    // give false.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char *>(message.constData()),
                            size_t(message.size())) == 1;
}

QByteArray UpdateSignature::newPrivateKey() {
    Pkey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    Bio bio(BIO_new(BIO_s_mem()));
    if (!key || !bio ||
        PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char *data = nullptr;
    // The memory BIO owns the PEM text. QByteArray copies it here, before the BIO is freed on
    // return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, qsizetype(size));
}

QByteArray UpdateSignature::publicKeyOf(const QByteArray &privateKeyPem) {
    const Pkey key = readPrivateKey(privateKeyPem);
    if (!key)
        return {};
    QByteArray raw(PublicKeySize, Qt::Uninitialized);
    size_t size = size_t(raw.size());
    // OpenSSL writes the real key length back into `size`; any length other than 32 is treated as
    // failure.
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char *>(raw.data()), &size) != 1 ||
        size != size_t(PublicKeySize))
        return {};
    return raw;
}

QByteArray UpdateSignature::sign(const QByteArray &privateKeyPem, const QByteArray &message) {
    const Pkey key = readPrivateKey(privateKeyPem);
    MdCtx context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray signature(SignatureSize, Qt::Uninitialized);
    size_t size = size_t(signature.size());
    // This is the same one-shot form as verify. The buffer is sized to 64 bytes in advance, and
    // the length written back must match it.
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &size,
                       reinterpret_cast<const unsigned char *>(message.constData()),
                       size_t(message.size())) != 1 ||
        size != size_t(SignatureSize))
        return {};
    return signature;
}
