#pragma once

#include "UpdateSettings.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// One GET of the update, kept to the body in memory (small files) or streamed into a file.
// It fails, with a reason for the operator, when the server answers anything but 200, when the
// body grows past `maxSize` or differs from the announced Content-Length, when the file cannot
// take it (write error, no room on the disk), when a redirect leads to an address the update may
// not use (http off the loopback address), when nothing arrives for the settings' timeout (for a
// body in memory: when it takes longer as a whole), and when it is cancelled.
class UpdateTransfer final : public QObject {
    Q_OBJECT

public:
    // `sink` (open for writing, not owned) receives the body; null keeps it in body().
    UpdateTransfer(QNetworkAccessManager &network, const UpdateSettings &settings, const QUrl &url,
                   qint64 maxSize, QFile *sink, QObject *parent = nullptr);
    ~UpdateTransfer() override;

    void start();
    // Aborts; finished() follows with the reason "操作已取消".
    void cancel();

    bool succeeded() const { return m_done && m_failure.isEmpty(); }
    // Why it failed; empty while it runs and after success.
    const QString &failure() const { return m_failure; }
    const QByteArray &body() const { return m_body; }

signals:
    // The first bytes of the body arrived; `total` is the announced length, or -1.
    void started(qint64 total);
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void onReadyRead();
    void onFinished();
    void onRedirected(const QUrl &url);
    bool checkHeaders();
    void fail(const QString &reason);
    QString statusFailure() const;
    QString networkFailure() const;

    QNetworkAccessManager &m_network;
    const UpdateSettings &m_settings;
    QUrl m_url;
    qint64 m_maxSize;
    QFile *m_sink;
    QPointer<QNetworkReply> m_reply;
    QTimer m_idleTimer;
    QTimer m_deadline;
    QByteArray m_body;
    qint64 m_received = 0;
    qint64 m_announced = -1;
    bool m_headersChecked = false;
    bool m_done = false;
    QString m_failure;
};
