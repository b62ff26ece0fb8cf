/*
 * Reads the version file's number, and builds and unpacks the packed executable: an 8-byte
 * little-endian length followed by a zlib stream. pack() compresses in one call. unpack() checks
 * the header against the caller's limit and the free disk space, then streams the packet through
 * inflateInto() in 256 KiB chunks into a new file. It counts the bytes, so an oversized or short
 * stream is rejected. Errors that break the format return BadPacket, and read, write or resource
 * errors return Failed; any result other than Ok deletes the output file.
 */
#include "UpdatePacket.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>

#include <zlib.h>

#include <cctype>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The 8 bytes hold the executable's length as an unsigned little-endian number.
constexpr int HeaderSize = 8;
constexpr qint64 ChunkSize = 256 * 1024;
// Room left on the disk after the new executable.
constexpr qint64 SpareSpace = 4 << 20;

using Unpacked = UpdatePacket::Unpacked;

Unpacked badPacket(const QString &why) {
    return {Unpacked::Status::BadPacket, why};
}

Unpacked failed(const QString &why) {
    return {Unpacked::Status::Failed, why};
}

// Owns a zlib inflate stream.
class Inflater final {
public:
    // inflateEnd runs only when initialisation succeeded; otherwise the stream was never set up.
    Inflater() { m_ready = inflateInit(&m_stream) == Z_OK; }
    ~Inflater() {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    bool ready() const { return m_ready; }
    z_stream &stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

// flush() only hands Qt's buffer to the system; fsync then makes the kernel write the data to the
// disk before success is reported.
bool flushToDisk(QFile &file) {
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

// The inflating itself, into the open `out`.
Unpacked inflateInto(QFile &in, QFile &out, qint64 length) {
    Inflater inflater;
    if (!inflater.ready())
        return failed(QStringLiteral("zlib 初始化失败"));
    z_stream &z = inflater.stream();
    QByteArray input(ChunkSize, Qt::Uninitialized);
    QByteArray output(ChunkSize, Qt::Uninitialized);
    qint64 written = 0;
    bool ended = false;
    while (!ended) {
        const qint64 got = in.read(input.data(), input.size());
        if (got < 0)
            return failed(QStringLiteral("无法读取文件 %1：%2").arg(in.fileName(), in.errorString()));
        // Running out of input before Z_STREAM_END means the stream was cut short.
        if (got == 0)
            return badPacket(QStringLiteral("压缩数据不完整"));
        z.next_in = reinterpret_cast<Bytef *>(input.data());
        z.avail_in = uInt(got);
        // As long as the output fills the buffer, zlib may hold more of it.
        do {
            z.next_out = reinterpret_cast<Bytef *>(output.data());
            z.avail_out = uInt(output.size());
            // Z_BUF_ERROR only means no progress was possible with the current buffers, so it is
            // not a failure; the outer loop reads more input.
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_MEM_ERROR)
                return failed(QStringLiteral("内存不足"));
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                return badPacket(QStringLiteral("压缩数据有误"));
            const qint64 produced = output.size() - qint64(z.avail_out);
            // Checked before writing, so no more than the announced length ever reaches the disk:
            // with length 1000 and 900 written, a 200-byte chunk is refused.
            if (written + produced > length)
                return badPacket(QStringLiteral("解压后的长度超过文件头所记"));
            if (produced > 0 && out.write(output.constData(), produced) != produced)
                return failed(QStringLiteral("无法写入文件 %1：%2").arg(out.fileName(), out.errorString()));
            written += produced;
            ended = rc == Z_STREAM_END;
        } while (!ended && z.avail_out == 0);
    }
    // The stream must be the end of the file, and the executable exactly as long as announced.
    if (z.avail_in > 0 || !in.atEnd())
        return badPacket(QStringLiteral("压缩数据之后还有多余的内容"));
    // A stream that ends early, for example 900 bytes for an announced 1000, is rejected here.
    if (written != length)
        return badPacket(QStringLiteral("解压后的长度与文件头所记不符"));
    return {Unpacked::Status::Ok, {}};
}

} // namespace

std::optional<qint64> UpdatePacket::parseVersionFile(const QByteArray &body) {
    // Surrounding white space, such as a final newline, is dropped before the digit check.
    const QByteArray text = body.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Only digits pass, with at most one leading minus; a plus sign, inner spaces or a decimal
    // point give nothing.
    for (int i = 0; i < text.size(); ++i)
        if (!(std::isdigit(static_cast<unsigned char>(text[i])) || (i == 0 && text[i] == '-')))
            return std::nullopt;
    // toLongLong still fails on overflow, for example twenty nines, which the character check lets
    // through.
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QByteArray UpdatePacket::pack(const QByteArray &program) {
    // compressBound gives the largest possible output, so compress2 cannot run out of room;
    // afterwards size holds the real length.
    uLongf size = compressBound(uLong(program.size()));
    QByteArray packet(HeaderSize + qsizetype(size), Qt::Uninitialized);
    qToLittleEndian<quint64>(quint64(program.size()), packet.data());
    const int rc = compress2(reinterpret_cast<Bytef *>(packet.data() + HeaderSize), &size,
                             reinterpret_cast<const Bytef *>(program.constData()), uLong(program.size()),
                             Z_BEST_COMPRESSION);
    // An empty array tells the caller that compression failed.
    if (rc != Z_OK)
        return {};
    packet.truncate(HeaderSize + qsizetype(size));
    return packet;
}

UpdatePacket::Unpacked UpdatePacket::unpack(const QString &packetFile, const QString &target,
                                            qint64 maxLength, QFileDevice::Permissions permissions) {
    // A fresh file, never one that is already there (a leftover, or a link elsewhere).
    QFile::remove(target);
    QFile in(packetFile);
    if (!in.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("无法读取文件 %1：%2").arg(packetFile, in.errorString()));
    uchar header[HeaderSize];
    if (in.read(reinterpret_cast<char *>(header), HeaderSize) != HeaderSize)
        return badPacket(QStringLiteral("文件头不完整"));
    const quint64 announced = qFromLittleEndian<quint64>(header);
    // Zero is refused, and so is anything above maxLength; that bound also keeps the qint64
    // conversion below non-negative.
    if (announced == 0 || announced > quint64(maxLength))
        return badPacket(QStringLiteral("文件头所记的长度不合理：%1").arg(announced));
    const auto length = qint64(announced);

    const QStorageInfo disk(QFileInfo(target).absolutePath());
    // When the storage cannot be queried, the space check is skipped rather than failing.
    if (disk.isValid() && disk.bytesAvailable() < length + SpareSpace)
        return failed(QStringLiteral("磁盘空间不足：%1 需要 %2 bytes").arg(disk.rootPath()).arg(length));

    QFile out(target);
    // NewOnly makes the open fail if a file reappeared at target after the removal above.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failed(QStringLiteral("无法创建文件 %1：%2").arg(target, out.errorString()));
    Unpacked result = inflateInto(in, out, length);
    // Each later step runs only while every earlier one succeeded, so the first error text is the
    // one reported.
    if (result.ok() && !out.setPermissions(permissions))
        result = failed(QStringLiteral("无法设置文件 %1 的权限：%2").arg(target, out.errorString()));
    if (result.ok() && !flushToDisk(out))
        result = failed(QStringLiteral("无法写入文件 %1：%2").arg(target, out.errorString()));
    // Closed on every path, before the failed output is removed.
    out.close();
    if (!result.ok())
        out.remove();
    return result;
}
