/*
 * Runs one HTTP GET for the update and turns every way it can end into a single finished() signal,
 * with a reason for the operator kept in m_failure. start builds the request and wires up the
 * reply. onReadyRead checks the status and headers once, through checkHeaders, enforces the size
 * limits and moves the bytes into the sink file or into m_body. onFinished decides the outcome and
 * releases the reply. fail keeps only the first reason and routes every abort, timeout and cancel
 * through onFinished, while m_done ensures finished() is emitted once. The idle timer, restarted
 * on each sign of life, bounds every transfer; the deadline bounds in-memory bodies as a whole.
 */
#include "UpdateTransfer.h"

#include "UpdateTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStorageInfo>

namespace {

// A redirect beyond this count ends the reply with TooManyRedirectsError, which networkFailure
// reports.
constexpr int MaxRedirects = 5;
// Room left on the disk after the download.
constexpr qint64 SpareSpace = 4 << 20;

} // namespace

UpdateTransfer::UpdateTransfer(QNetworkAccessManager &network, const UpdateSettings &settings,
                               const QUrl &url, qint64 maxSize, QFile *sink, QObject *parent)
    : QObject(parent), m_network(network), m_settings(settings), m_url(url), m_maxSize(maxSize),
      m_sink(sink) {
    // Both timers get the same interval. The idle timer is restarted on activity and the deadline
    // never is, so the deadline caps the whole fetch.
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(settings.transferTimeoutMs);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(settings.transferTimeoutMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { fail(UpdateTexts::timedOut()); });
    connect(&m_deadline, &QTimer::timeout, this, [this] { fail(UpdateTexts::timedOut()); });
}

UpdateTransfer::~UpdateTransfer() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void UpdateTransfer::start() {
    if (!UpdateSettings::isAllowedAddress(m_url)) {
        // Reported as a failure of the transfer, after the caller had a chance to connect.
        QMetaObject::invokeMethod(
            this, [this] { fail(QStringLiteral("不允许的地址 %1").arg(m_url.toDisplayString())); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(m_url);
    // With UserVerifiedRedirectPolicy, Qt waits for redirectAllowed() on each redirect, so
    // onRedirected can check the new address before anything is requested from it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // The cache is bypassed in both directions, so an old version file or packet is neither loaded
    // from it nor stored in it.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (!m_settings.extraCertificates.isEmpty()) {
        // The extra certificates are added to the system's CA list, not put in its place.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_settings.extraCertificates);
        request.setSslConfiguration(tls);
    }
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateTransfer::onFinished);
    connect(m_reply, &QNetworkReply::redirected, this, &UpdateTransfer::onRedirected);
    // Anything from the server counts as life: the TLS handshake, headers, bytes.
    connect(m_reply, &QNetworkReply::encrypted, &m_idleTimer, qOverload<>(&QTimer::start));
    connect(m_reply, &QNetworkReply::metaDataChanged, &m_idleTimer, qOverload<>(&QTimer::start));
    m_idleTimer.start();
    // The overall deadline runs only for bodies kept in memory. A streamed packet may take any
    // time as long as bytes keep arriving before the idle timer fires.
    if (!m_sink)
        m_deadline.start();
}

void UpdateTransfer::cancel() {
    fail(UpdateTexts::cancelled());
}

void UpdateTransfer::onRedirected(const QUrl &url) {
    // Never from https down to http, not even on the loopback address.
    const bool downwards = m_url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                           url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
    if (!downwards && UpdateSettings::isAllowedAddress(url))
        emit m_reply->redirectAllowed();
    else
        fail(QStringLiteral("服务器转向了不允许的地址 %1").arg(url.toDisplayString()));
}

bool UpdateTransfer::checkHeaders() {
    // Runs at most once per transfer, on the first readyRead or from onFinished; later calls
    // return true without checking again.
    if (m_headersChecked)
        return true;
    m_headersChecked = true;
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        fail(statusFailure());
        return false;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // -1 marks a missing Content-Length. Then only m_maxSize bounds the body, and the completeness
    // check in onFinished is skipped.
    m_announced = length.isValid() ? length.toLongLong() : -1;
    if (m_announced > m_maxSize) {
        fail(QStringLiteral("文件太大：%1 bytes").arg(m_announced));
        return false;
    }
    if (m_sink && m_announced > 0) {
        const QStorageInfo disk(QFileInfo(m_sink->fileName()).absolutePath());
        // An invalid QStorageInfo skips the space check instead of failing the transfer.
        if (disk.isValid() && disk.bytesAvailable() < m_announced + SpareSpace) {
            fail(QStringLiteral("磁盘空间不足：%1 需要 %2 bytes").arg(disk.rootPath()).arg(m_announced));
            return false;
        }
    }
    emit started(m_announced);
    return true;
}

void UpdateTransfer::onReadyRead() {
    if (!m_reply || m_done)
        return;
    // An answer other than 200 is reported when the reply finishes; its error page is dropped.
    if (m_reply->error() != QNetworkReply::NoError) {
        // Draining the buffer keeps the error page out of memory and out of the sink.
        m_reply->readAll();
        return;
    }
    if (!checkHeaders())
        return;
    m_idleTimer.start();
    const QByteArray bytes = m_reply->readAll();
    m_received += bytes.size();
    // Checked after each chunk. Example: with 1000 bytes announced, a chunk that brings the total
    // to 1001 fails, even when maxSize is far larger.
    if (m_received > m_maxSize || (m_announced >= 0 && m_received > m_announced)) {
        fail(QStringLiteral("文件太大：%1 bytes").arg(m_received));
        return;
    }
    if (m_sink) {
        if (m_sink->write(bytes) != bytes.size()) {
            fail(QStringLiteral("无法写入文件 %1：%2").arg(m_sink->fileName(), m_sink->errorString()));
            return;
        }
    } else {
        m_body += bytes;
    }
    emit progress(m_received, m_announced);
}

void UpdateTransfer::onFinished() {
    if (m_done)
        return;
    // A non-empty m_failure means fail() has already chosen the reason; only a transfer without
    // one is examined further.
    if (m_failure.isEmpty()) {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The status is tested before error(), because Qt also sets a network error for a 404.
        // This way the operator sees the server's code and phrase.
        if (status.isValid() && status.toInt() != 200) {
            m_failure = statusFailure();
        } else if (m_reply->error() != QNetworkReply::NoError) {
            m_failure = networkFailure();
        } else if (checkHeaders()) {
            // Takes in any bytes still buffered, since finished can be handled before their
            // readyRead.
            onReadyRead();
            // Example: with 1000 bytes announced and only 800 received on a clean close, the
            // transfer fails as incomplete.
            if (m_failure.isEmpty() && m_announced >= 0 && m_received != m_announced)
                m_failure = QStringLiteral("文件不完整：收到 %1 bytes，应为 %2 bytes")
                                .arg(m_received)
                                .arg(m_announced);
            // Flushing is part of success: buffered data that cannot reach the file turns the
            // transfer into a failure.
            if (m_failure.isEmpty() && m_sink && !m_sink->flush())
                m_failure =
                    QStringLiteral("无法写入文件 %1：%2").arg(m_sink->fileName(), m_sink->errorString());
        }
    }
    // m_done is set before finished() is emitted, so connected slots see succeeded() final, and
    // later fail() or readyRead calls return early.
    m_done = true;
    m_idleTimer.stop();
    m_deadline.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        // deleteLater, because this can run inside one of the reply's own signals.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emit finished();
}

void UpdateTransfer::fail(const QString &reason) {
    if (m_done || !m_failure.isEmpty())
        return;
    m_failure = reason;
    if (m_reply && m_reply->isFinished())
        return; // onFinished is under way and reports it
    if (m_reply)
        m_reply->abort(); // finishes the reply, and with it this transfer
    // Ends the transfer here when aborting did not already run onFinished through the reply's
    // finished signal, or when there was never a reply, as with an address refused in start.
    if (!m_done)
        onFinished();
}

// Valid only while m_reply is set. Builds the text from the numeric status and the server's reason
// phrase.
QString UpdateTransfer::statusFailure() const {
    return QStringLiteral("服务器的回答是 %1 %2")
        .arg(m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
        .arg(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
}

QString UpdateTransfer::networkFailure() const {
    // Maps the common errors to short texts and falls back to Qt's own errorString for every other
    // error.
    switch (m_reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("服务器拒绝连接");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("找不到服务器 %1").arg(m_url.host());
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("服务器中断了连接");
    case QNetworkReply::TimeoutError:
        return UpdateTexts::timedOut();
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("无法建立安全连接：") + m_reply->errorString();
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("服务器的转向不可接受：") + m_reply->errorString();
    default:
        return m_reply->errorString();
    }
}
