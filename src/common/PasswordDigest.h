#pragma once

#include <QByteArray>
#include <QString>

// The digest stored in ygzl.mm and compared at login: MD5 over the password's bytes in the
// Simplified-Chinese ANSI code page (CP936/GBK), as 32 lowercase hexadecimal digits, so digests
// made on a Chinese Windows installation still match. The empty password has the digest of no
// bytes ("d41d8cd98f00b204e9800998ecf8427e").
QString passwordDigest(const QString &password);

// The password's bytes in CP936. A character the code page cannot hold becomes '?' (one for each
// UTF-16 unit, as Windows converts it), never an error.
QByteArray passwordBytes(const QString &password);
