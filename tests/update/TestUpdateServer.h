#pragma once

#include "TestTls.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on 127.0.0.1 for the update tests: https with a certificate of its own
// (trusted through certificates()), or plain http. Each path answers as its Response says,
// including the faults a real network has: a body cut short, a stall, a trickle, silence.
class TestUpdateServer final : public QObject {
    Q_OBJECT

public:
    struct Response {
        int status = 200;
        QByteArray body;
        // Content-Length sent: -2 the body's size, -1 none.
        qint64 contentLength = -2;
        // Closes the connection after this many bytes of the body (-1: all).
        qint64 cutAfter = -1;
        // Stops sending after this many bytes of the body, leaving the connection open (-1: never).
        qint64 stallAfter = -1;
        // Sends the body in pieces of `trickleBytes`, one every `trickleMs` (0: at once).
        int trickleMs = 0;
        int trickleBytes = 1024;
        // No answer at all.
        bool silent = false;
        QByteArray location;

        static Response with(const QByteArray &body) {
            Response response;
            response.body = body;
            return response;
        }
    };

    enum class Scheme { Https, Http };

    explicit TestUpdateServer(Scheme scheme = Scheme::Https, QObject *parent = nullptr);
    ~TestUpdateServer() override;

    // The base address to put in the settings.
    QUrl base() const;
    QList<QSslCertificate> certificates() const;

    void serve(const QString &path, const Response &response);
    // The three files of an update below base(): the version file, the packet, the signature.
    void publish(const QByteArray &versionFile, const QByteArray &packet, const QByteArray &signature);
    static QString folder() { return QStringLiteral("/Soft/uptatedfile/lumnote/pc/"); }
    // Paths asked for, in order.
    const QStringList &requests() const { return m_requests; }

private:
    void accept(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);

    Scheme m_scheme;
    TestTls m_tls;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, Response> m_responses;
    QStringList m_requests;
};
