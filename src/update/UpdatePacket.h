#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// The two files the update server offers besides the signature, read and made here.
//
// The version file: its whole body is the decimal text of one signed 64-bit build number
// (surrounding white space aside); 0 means the server is busy.
//
// The packed executable ("app.zip", not a ZIP archive): the length of the executable as an
// 8-byte little-endian number, then a zlib stream (RFC 1950) that inflates to exactly that many
// bytes and ends the file.
class UpdatePacket final {
public:
    UpdatePacket() = delete;

    // The build number of a version file's body; nothing when it is not exactly one number.
    static std::optional<qint64> parseVersionFile(const QByteArray &body);

    // The packet of an executable.
    static QByteArray pack(const QByteArray &program);

    struct Unpacked {
        enum class Status {
            Ok,
            // The packet is not what it must be: length, stream, end. The target is removed.
            BadPacket,
            // A file could not be read or written (the text says which and why); removed too.
            Failed,
        };
        Status status = Status::Failed;
        QString error;
        bool ok() const { return status == Status::Ok; }
    };

    // Inflates the packet `packetFile` into a new file `target` with `permissions`, flushed to
    // the disk, provided the announced length is at most `maxLength`, the disk holds it, the
    // stream ends exactly there and nothing follows. A file already at `target` is replaced; on
    // any failure no file is left there.
    static Unpacked unpack(const QString &packetFile, const QString &target, qint64 maxLength,
                           QFileDevice::Permissions permissions);
};
