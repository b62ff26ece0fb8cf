/*
 * Serves canned HTTP responses on a loopback port for update tests, over TLS with a fresh
 * self-signed certificate or over plain TCP. The constructor picks the server type and starts
 * listening on a free port. accept() gives each socket a buffer that splits incoming bytes into
 * requests, and answer() looks each path up in the table filled by serve() and publish(), records
 * it, and writes a status line, headers and body. Unknown paths get a 404. A Response can also
 * withhold its answer, cut the body and close, stall with the connection open, or send the body in
 * timed pieces.
 */
#include "TestUpdateServer.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

TestUpdateServer::TestUpdateServer(Scheme scheme, QObject *parent) : QObject(parent), m_scheme(scheme) {
    if (scheme == Scheme::Https) {
        m_tls = TestTls::make();
        auto *server = new QSslServer;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(m_tls.certificate);
        tls.setPrivateKey(m_tls.key);
        // VerifyNone here means the server asks no certificate of the client; only the client
        // checks the server, through certificates().
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(tls);
        // QSslServer derives from QTcpServer, so one pointer type and the signal connection below
        // serve both schemes.
        m_server.reset(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // Drains every queued connection on each signal, since one emission may stand for several
    // connections.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            accept(socket);
    });
    // Port 0 lets the system pick a free port; base() reads it back through serverPort().
    m_server->listen(QHostAddress::LocalHost, 0);
}

TestUpdateServer::~TestUpdateServer() = default;

QUrl TestUpdateServer::base() const {
    QUrl url;
    url.setScheme(m_scheme == Scheme::Https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server->serverPort());
    return url;
}

QList<QSslCertificate> TestUpdateServer::certificates() const {
    return m_scheme == Scheme::Https ? QList<QSslCertificate>{m_tls.certificate} : QList<QSslCertificate>{};
}

void TestUpdateServer::serve(const QString &path, const Response &response) {
    // A later call for the same path replaces the earlier Response; lookups are exact matches
    // against the request target as sent.
    m_responses[path] = response;
}

void TestUpdateServer::publish(const QByteArray &versionFile, const QByteArray &packet,
                               const QByteArray &signature) {
    Response version;
    version.body = versionFile;
    // All three files sit under folder(); a test can then replace one of them with serve(), as the
    // dialog tests do for the version file and the signature.
    serve(folder() + QStringLiteral("vertxt.html"), version);
    Response zip;
    zip.body = packet;
    serve(folder() + QStringLiteral("app.zip"), zip);
    Response sig;
    sig.body = signature;
    serve(folder() + QStringLiteral("app.zip.sig"), sig);
}

void TestUpdateServer::accept(QTcpSocket *socket) {
    // Each socket frees itself once either side disconnects.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Shared with the lambda, so the buffer lives as long as the connection and keeps a partial
    // request across readyRead calls.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        // One answer per request; a kept connection may bring the next.
        for (qsizetype end = buffer->indexOf("\r\n\r\n"); end >= 0; end = buffer->indexOf("\r\n\r\n")) {
            // Example: "GET /a HTTP/1.1\r\n...\r\n\r\n" splits its first line into GET, /a and
            // HTTP/1.1, so value(1) is "/a"; a first line with no space gives an empty path, which
            // answers 404.
            const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->remove(0, end + 4);
            answer(socket, QString::fromLatin1(line.value(1)));
        }
    });
}

void TestUpdateServer::answer(QTcpSocket *socket, const QString &path) {
    // Every request is recorded, silent and unknown ones too, so requests() shows the full order.
    m_requests << path;
    Response response;
    if (auto it = m_responses.constFind(path); it != m_responses.constEnd()) {
        response = *it;
    } else {
        response.status = 404;
        response.body = "<html>not found</html>";
    }
    // Nothing is written and the socket stays open, so the client can only time out.
    if (response.silent)
        return;
    // Any status other than 200 or 404 gets the reason " Moved", which goes with the Location
    // header below.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) +
                      (response.status == 200   ? " OK"
                       : response.status == 404 ? " Not Found"
                                                : " Moved") +
                      "\r\nContent-Type: application/octet-stream\r\n";
    // Example: -2 with a 10-byte body sends Content-Length: 10; -1 sends none, and the close then
    // marks the body's end; any other value is sent as given.
    const qint64 length = response.contentLength == -2 ? response.body.size() : response.contentLength;
    // The server ends what it cuts short or does not announce; the client may keep the others.
    const bool close = length < 0 || response.cutAfter >= 0;
    if (close)
        head += "Connection: close\r\n";
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (!response.location.isEmpty())
        head += "Location: " + response.location + "\r\n";
    socket->write(head + "\r\n");

    QByteArray body = response.body;
    if (response.cutAfter >= 0)
        body.truncate(response.cutAfter);
    // A stall keeps the announced length of the whole body but sends less and leaves the
    // connection open, so the client waits; with both cut and stall set, the smaller count wins.
    if (response.stallAfter >= 0)
        body.truncate(response.stallAfter);
    if (response.trickleMs <= 0) {
        socket->write(body);
        if (close)
            socket->disconnectFromHost();
        return;
    }
    // As a child of the socket, the timer is deleted with it and stops ticking once the connection
    // is gone.
    auto *timer = new QTimer(socket);
    // Counts bytes written across ticks; mid() copes with the last, shorter piece. Example: 150000
    // bytes in 65536-byte pieces take three ticks of 65536, 65536 and 18928.
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket,
            [socket, timer, body, sent, close, piece = response.trickleBytes] {
                socket->write(body.mid(*sent, piece));
                *sent += piece;
                if (*sent >= body.size()) {
                    timer->stop();
                    if (close)
                        socket->disconnectFromHost();
                }
            });
    // The first piece goes out one interval after the head, not at once.
    timer->start(response.trickleMs);
}
