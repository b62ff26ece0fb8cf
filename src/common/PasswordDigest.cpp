#include "PasswordDigest.h"

#include <QCryptographicHash>
#include <QtDebug>
#include <cerrno>
#include <iconv.h>

namespace {

class Cp936Converter final {
public:
    Cp936Converter() {
        // CP936 is the Windows flavour (it has the euro sign at 0x80); plain GBK as a second choice.
        m_handle = iconv_open("CP936", "UTF-8");
        if (m_handle == invalidHandle())
            m_handle = iconv_open("GBK", "UTF-8");
    }
    ~Cp936Converter() {
        if (isValid())
            iconv_close(m_handle);
    }
    Cp936Converter(const Cp936Converter &) = delete;
    Cp936Converter &operator=(const Cp936Converter &) = delete;

    bool isValid() const { return m_handle != invalidHandle(); }

    // Converts one character given as UTF-8; false when the code page has no such character.
    bool append(const QByteArray &utf8, QByteArray &out) {
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        char buffer[16];
        char *in = const_cast<char *>(utf8.constData());
        size_t inLeft = size_t(utf8.size());
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(m_handle, &in, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return false;
        out.append(buffer, qsizetype(outPtr - buffer));
        return true;
    }

private:
    static iconv_t invalidHandle() { return reinterpret_cast<iconv_t>(-1); }

    iconv_t m_handle;
};

} // namespace

QByteArray passwordBytes(const QString &password) {
    Cp936Converter converter;
    if (!converter.isValid()) {
        // Without the code page only ASCII passwords can still be digested as Windows does.
        qWarning("passwordDigest: no CP936/GBK conversion available; using UTF-8");
        return password.toUtf8();
    }

    QByteArray out;
    out.reserve(password.size() * 2);
    for (qsizetype i = 0; i < password.size(); ++i) {
        const QChar unit = password.at(i);
        if (unit.unicode() < 0x80) {
            out.append(char(unit.unicode()));
            continue;
        }
        const bool pair =
            unit.isHighSurrogate() && i + 1 < password.size() && password.at(i + 1).isLowSurrogate();
        const int units = pair ? 2 : 1;
        const bool loneSurrogate = !pair && unit.isSurrogate();
        if (loneSurrogate || !converter.append(password.mid(i, units).toUtf8(), out))
            out.append(units, '?');
        i += units - 1;
    }
    return out;
}

QString passwordDigest(const QString &password) {
    return QString::fromLatin1(
        QCryptographicHash::hash(passwordBytes(password), QCryptographicHash::Md5).toHex());
}
