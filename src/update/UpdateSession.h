#pragma once

#include "UpdateSettings.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <memory>

class QNetworkAccessManager;
class UpdateTransfer;

// The online update in its three steps, each started by the caller after the previous one
// succeeded and each ending in a signal:
//
//   checkNews()     reads the version file          -> newsChecked(news, message)
//   downloadFile()  fetches the packet and its
//                   signature into the settings
//                   folder ("app.tmp")              -> downloadFinished(ok, message)
//   replaceFile()   checks the signature, unpacks
//                   the executable beside the
//                   program ("app.tmp"), asks it for
//                   its build number and swaps it in -> replaceFinished(ok, message)
//
// `message` is what the operator is told (empty on success). Whatever fails, the program stays
// byte for byte as it was and no temporary file remains. The check and the download can be
// cancelled; the replacement, once started, runs to its end.
//
// The session asks nothing: after news Newer the caller asks the operator whether to update.
class UpdateSession final : public QObject {
    Q_OBJECT

public:
    enum class State { None, CheckingNews, DownloadingFile, UpdatingFile };
    Q_ENUM(State)
    enum class News {
        Failed,  // the version file could not be read
        Busy,    // it says 0
        Current, // no newer build
        Newer,   // offeredBuild() is newer than the running build
    };
    Q_ENUM(News)

    explicit UpdateSession(UpdateSettings settings, QObject *parent = nullptr);
    ~UpdateSession() override;

    const UpdateSettings &settings() const { return m_settings; }
    State state() const { return m_state; }
    // The build number the version file announced (0 before a check).
    qint64 offeredBuild() const { return m_offeredBuild; }

    void checkNews();
    void downloadFile();
    void replaceFile();
    // Stops a running check or download (which then ends with its failure); true when there was
    // one. Does nothing in any other state, the replacement included.
    bool cancel();

    // The packet downloaded into the settings folder.
    QString packetFile() const;

signals:
    void stateChanged(UpdateSession::State state);
    void newsChecked(UpdateSession::News news, const QString &message);
    // The packet's first bytes arrived; `total` is its announced length, or -1.
    void downloadStarted(qint64 total);
    void downloadProgress(qint64 received, qint64 total);
    void downloadFinished(bool ok, const QString &message);
    void replaceFinished(bool ok, const QString &message);

private:
    void setState(State state);
    void versionFileArrived();
    void startDownload();
    void packetArrived();
    void signatureArrived();
    void startReplace();
    void buildNumberAnswered();
    void endDownload(bool ok, const QString &message);
    void endReplace(bool ok, const QString &message);
    // Emits `signal` with its arguments once the caller's current call has returned.
    template <typename Signal, typename... Args> void later(Signal signal, Args... args);

    UpdateSettings m_settings;
    std::unique_ptr<QNetworkAccessManager> m_network;
    State m_state = State::None;
    qint64 m_offeredBuild = 0;
    QPointer<UpdateTransfer> m_transfer;
    QFile m_packet;
    QByteArray m_signature;
    QPointer<QProcess> m_probe;
    QTimer m_probeTimer;
};
