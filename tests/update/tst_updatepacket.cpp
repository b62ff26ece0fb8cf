// The update's files on their own: the version file's number, the packed executable's format as
// zlib's inflate reads it, and the signature over platform, build number and packet.
#include "UpdatePacket.h"
#include "UpdateSignature.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <optional>

class TestUpdatePacket : public QObject {
    Q_OBJECT
private slots:
    void versionFile_data();
    void versionFile();
    void unpack_data();
    void unpack();
    void signature_data();
    void signature();
};

// Each row gives the raw body of a version file, whether parsing must succeed, and the number
// expected when it does; the number column is ignored for rows that must fail.
void TestUpdatePacket::versionFile_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("number");
    QTest::newRow("a build number") << QByteArray("201110171406") << true << Q_INT64_C(201110171406);
    // A leading space and a trailing CR LF are accepted, so surrounding whitespace is trimmed
    // before the number is read.
    QTest::newRow("with a line end") << QByteArray(" 201110171406\r\n") << true << Q_INT64_C(201110171406);
    // Zero parses like any other number here; in the session tests the same "0" body yields
    // News::Busy, so that meaning is decided above this parser.
    QTest::newRow("busy") << QByteArray("0") << true << Q_INT64_C(0);
    QTest::newRow("negative") << QByteArray("-5") << true << Q_INT64_C(-5);
    // The qint64 maximum, 2^63 - 1, is still accepted.
    QTest::newRow("largest") << QByteArray("9223372036854775807") << true << Q_INT64_C(9223372036854775807);
    // One past the qint64 maximum must be rejected rather than wrapped or clamped.
    QTest::newRow("too large") << QByteArray("9223372036854775808") << false << Q_INT64_C(0);
    QTest::newRow("empty") << QByteArray() << false << Q_INT64_C(0);
    // Digits inside other text do not count: the whole trimmed body must be the number.
    QTest::newRow("a web page") << QByteArray("<html>201110171406</html>") << false << Q_INT64_C(0);
    QTest::newRow("two numbers") << QByteArray("201110171406 1") << false << Q_INT64_C(0);
    // A leading minus is accepted by the row above but a leading plus is not, so the sign rule is
    // stricter than a plain integer conversion might be.
    QTest::newRow("a plus sign") << QByteArray("+201110171406") << false << Q_INT64_C(0);
    QTest::newRow("a fraction") << QByteArray("2011.5") << false << Q_INT64_C(0);
}

void TestUpdatePacket::versionFile() {
    QFETCH(QByteArray, body);
    QFETCH(bool, readable);
    QFETCH(qint64, number);
    // parseVersionFile reports "unreadable" as an empty optional instead of a sentinel value, so 0
    // and -5 remain valid results.
    const std::optional<qint64> read = UpdatePacket::parseVersionFile(body);
    QCOMPARE(read.has_value(), readable);
    // The value is only dereferenced when a value is expected; dereferencing an empty optional
    // would be undefined behaviour.
    if (readable)
        QCOMPARE(*read, number);
}

namespace {

// Something the size of a small program that packs well but not trivially.
QByteArray sampleProgram() {
    // The sample is rebuilt on demand rather than stored, and unpack() compares its output against
    // a fresh call. That only works because the bytes are fully deterministic.
    QByteArray program;
    // Byte i is (7i + i/1000) mod 251. For example, i = 1 gives 7, and i = 1000 gives 7001 mod 251
    // = 224. The offset shifts every 1000 bytes, so the data repeats in a pattern without being
    // one constant run.
    for (int i = 0; i < 300000; ++i)
        program += char((i * 7 + i / 1000) % 251);
    return program;
}

// Overwrites the first 8 bytes, the header, with a little-endian 64-bit length. The packet is
// taken by value, so the caller's copy is untouched. The packet must already hold at least 8
// bytes.
QByteArray withLength(QByteArray packet, quint64 length) {
    qToLittleEndian<quint64>(length, packet.data());
    return packet;
}

} // namespace

void TestUpdatePacket::unpack_data() {
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("ok");
    const QByteArray program = sampleProgram();
    const QByteArray packet = UpdatePacket::pack(program);
    // The packet must exceed the 8-byte header and be smaller than the 300000-byte input; the
    // second part proves the stream really compressed.
    QVERIFY(packet.size() > 8 && packet.size() < program.size());
    QByteArray corrupt = packet;
    // XOR with 0x55 flips four bits of one byte in the middle of the stream, past the header.
    corrupt[packet.size() / 2] = char(corrupt[packet.size() / 2] ^ 0x55);

    QTest::newRow("as packed") << packet << true;
    // The length in the header must be exactly what the stream gives.
    QTest::newRow("length larger than the data") << withLength(packet, program.size() + 1) << false;
    // Each length row re-signs nothing and keeps the stream intact, so only the header disagrees
    // with the inflated size.
    QTest::newRow("length smaller than the data") << withLength(packet, program.size() - 1) << false;
    QTest::newRow("length zero") << withLength(packet, 0) << false;
    // 2^40 bytes is far above the 64 << 20 byte limit that unpack() passes.
    QTest::newRow("length past the limit") << withLength(packet, quint64(1) << 40) << false;
    // The low 32 bits of this value equal the true size, so this row is rejected only if all 64
    // header bits are compared.
    QTest::newRow("high bits set") << withLength(packet, (quint64(1) << 32) + quint64(program.size()))
                                   << false;
    // The stream must be whole, sound and the end of the file.
    QTest::newRow("stream cut short") << packet.left(packet.size() - 10) << false;
    // A zlib stream ends with a 4-byte Adler-32 checksum; dropping exactly those bytes leaves the
    // deflate data whole but unverified.
    QTest::newRow("stream without its checksum") << packet.left(packet.size() - 4) << false;
    QTest::newRow("corrupt stream") << corrupt << false;
    // Any trailing bytes count, whatever they are.
    QTest::newRow("bytes after the stream") << packet + "MZ" << false;
    // Eight bytes is exactly the header, leaving a stream of zero length.
    QTest::newRow("header only") << packet.left(8) << false;
    // Five bytes cannot even hold the 8-byte header.
    QTest::newRow("shorter than a header") << packet.left(5) << false;
    // Qt's own format (a 4-byte big-endian length) is not this one.
    QTest::newRow("qCompress output") << qCompress(program) << false;
}

void TestUpdatePacket::unpack() {
    QFETCH(QByteArray, packet);
    QFETCH(bool, ok);
    // The temporary directory and everything in it is removed when the test row ends, so each row
    // starts empty.
    QTemporaryDir dir;
    const QString packetFile = dir.filePath(QStringLiteral("app.tmp.packet"));
    const QString target = dir.filePath(QStringLiteral("app.tmp"));
    {
        QFile file(packetFile);
        // The inner block closes both files on exit, so their contents are on disk before unpack()
        // opens them.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(packet);
        // A leftover of an earlier attempt is replaced, never appended to.
        QFile old(target);
        // A stale target with other contents exists before every row, whether that row succeeds or
        // fails.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("leftover");
    }
    // This set is compared exactly against what the finished target reports, so unpack() must
    // apply it rather than keep whatever mode the file was created with.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    // 64 << 20 is 67108864 bytes, the largest length unpack() may accept.
    const UpdatePacket::Unpacked result = UpdatePacket::unpack(packetFile, target, 64 << 20, permissions);
    // QVERIFY2 prints the unpacker's error text only when the outcome differs from the row's
    // expectation.
    QVERIFY2(result.ok() == ok, qPrintable(result.error));
    if (!ok) {
        // Every failing row, whatever its cause, is reported as BadPacket.
        QCOMPARE(result.status, UpdatePacket::Unpacked::Status::BadPacket);
        // Even the pre-existing "leftover" target must be gone after a failure, so a bad packet
        // leaves no file at the target path.
        QVERIFY(!QFile::exists(target));
        return;
    }
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), sampleProgram());
    QCOMPARE(file.permissions(), permissions);
}

void TestUpdatePacket::signature_data() {
    QTest::addColumn<QByteArray>("publicKey");
    QTest::addColumn<QByteArray>("signedMessage");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("valid");
    // Two fresh key pairs are made per run, so no fixed key is relied on.
    const QByteArray key = UpdateSignature::newPrivateKey();
    const QByteArray otherKey = UpdateSignature::newPrivateKey();
    const QByteArray publicKey = UpdateSignature::publicKeyOf(key);
    QCOMPARE(publicKey.size(), UpdateSignature::PublicKeySize);
    const QByteArray hash = QCryptographicHash::hash("packet", QCryptographicHash::Sha256);
    const QByteArray message = UpdateSignature::message(QStringLiteral("linux-x86_64"), 201110171406, hash);
    // The signed message is the fixed prefix, the platform, the build number and the hex of the
    // packet's SHA-256, joined by '|'. Changing any one of them changes the bytes that were
    // signed.
    QCOMPARE(message, "lumnote|linux-x86_64|201110171406|" + hash.toHex());
    const QByteArray signature = UpdateSignature::sign(key, message);
    QCOMPARE(signature.size(), UpdateSignature::SignatureSize);
    QByteArray flipped = signature;
    // Flips only the lowest bit of byte 10 of the signature.
    flipped[10] = char(flipped[10] ^ 1);

    QTest::newRow("as signed") << publicKey << message << signature << true;
    QTest::newRow("another key's signature")
        << publicKey << message << UpdateSignature::sign(otherKey, message) << false;
    QTest::newRow("another platform")
        << publicKey << UpdateSignature::message(QStringLiteral("windows-x86"), 201110171406, hash)
        << signature << false;
    QTest::newRow("another build") << publicKey
                                   << UpdateSignature::message(QStringLiteral("linux-x86_64"), 201110171405,
                                                               hash)
                                   << signature << false;
    QTest::newRow("another packet") << publicKey
                                    << UpdateSignature::message(
                                           QStringLiteral("linux-x86_64"), 201110171406,
                                           QCryptographicHash::hash("packet!", QCryptographicHash::Sha256))
                                    << signature << false;
    QTest::newRow("a changed signature") << publicKey << message << flipped << false;
    // The first 63 bytes of a sound signature.
    QTest::newRow("a short signature") << publicKey << message << signature.left(63) << false;
    QTest::newRow("no signature") << publicKey << message << QByteArray() << false;
    // An empty public key must be rejected rather than treated as matching.
    QTest::newRow("no key") << QByteArray() << message << signature << false;
}

void TestUpdatePacket::signature() {
    QFETCH(QByteArray, publicKey);
    QFETCH(QByteArray, signedMessage);
    QFETCH(QByteArray, signature);
    QFETCH(bool, valid);
    // verify() returns a plain bool; the only row that holds is the untouched key, message and
    // signature triple.
    QCOMPARE(UpdateSignature::verify(publicKey, signedMessage, signature), valid);
}

// Runs the tests under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestUpdatePacket)
#include "tst_updatepacket.moc"
