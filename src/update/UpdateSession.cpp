/*
 * Runs the online update as a state machine over three steps: checkNews, downloadFile and
 * replaceFile. Each step refuses to start unless the state is None, and each returns to None
 * before emitting its finishing signal. Network work goes to UpdateTransfer objects, one at a time
 * in m_transfer. Their finished signals arrive queued, so each handler runs after the transfer's
 * own code has returned. The download writes the packet into m_packet and keeps the signature in
 * memory; the replacement verifies both, unpacks the executable, runs it with --build-number under
 * a timer, and only then calls ProgramSwap::swap().
 */
#include "UpdateSession.h"

#include "ProgramSwap.h"
#include "UpdatePacket.h"
#include "UpdateSignature.h"
#include "UpdateTexts.h"
#include "UpdateTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

UpdateSession::UpdateSession(UpdateSettings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_network(std::make_unique<QNetworkAccessManager>()) {
    // The update talks to its server directly, never through a proxy the system names.
    m_network->setProxy(QNetworkProxy::NoProxy);
    // On timeout the probe is killed; its finished signal then reaches buildNumberAnswered(),
    // which sees the crash exit and rejects the file.
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, this, [this] {
        if (m_probe)
            m_probe->kill();
    });
}

UpdateSession::~UpdateSession() {
    // m_transfer is a QPointer, so this is null once the transfer is already gone.
    delete m_transfer;
    // An open packet means a download was under way; its partial file is deleted.
    if (m_packet.isOpen()) {
        m_packet.close();
        m_packet.remove();
    }
    // A probe that still exists means the replacement was cut off, so the staged executable and
    // the packet are removed as well.
    if (m_probe) {
        // Disconnected first, so its signals cannot call back into the session while it is being
        // destroyed.
        m_probe->disconnect(this);
        m_probe->kill();
        m_probe->waitForFinished(1000);
        QFile::remove(ProgramSwap::stagedFile(m_settings.program));
        QFile::remove(packetFile());
    }
}

QString UpdateSession::packetFile() const {
    return QDir(m_settings.downloadFolder).filePath(QStringLiteral("app.tmp"));
}

void UpdateSession::setState(State state) {
    // stateChanged fires only on a real change.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// Queued, so a refusal such as an invalid URL reaches the caller as a signal after checkNews() or
// downloadFile() has returned, just as a network result would.
template <typename Signal, typename... Args> void UpdateSession::later(Signal signal, Args... args) {
    QMetaObject::invokeMethod(
        this, [this, signal, args...] { (this->*signal)(args...); }, Qt::QueuedConnection);
}

bool UpdateSession::cancel() {
    // With no transfer, for example during a replacement, this returns false; a cancelled transfer
    // still ends through its finished handler.
    if ((m_state != State::CheckingNews && m_state != State::DownloadingFile) || !m_transfer)
        return false;
    m_transfer->cancel();
    return true;
}

// The version check -----------------------------------------------------------------------------

void UpdateSession::checkNews() {
    if (m_state != State::None)
        return;
    // Cleared, so a failed check never leaves an older offer for downloadFile() to use.
    m_offeredBuild = 0;
    if (!m_settings.versionFileUrl.isValid()) {
        later(&UpdateSession::newsChecked, News::Failed, UpdateTexts::checkFailed());
        return;
    }
    setState(State::CheckingNews);
    m_transfer = new UpdateTransfer(*m_network, m_settings, m_settings.versionFileUrl,
                                    m_settings.maxVersionFileSize, nullptr, this);
    connect(m_transfer, &UpdateTransfer::finished, this, &UpdateSession::versionFileArrived,
            Qt::QueuedConnection);
    m_transfer->start();
}

void UpdateSession::versionFileArrived() {
    // Read before deleteLater; the object stays valid until the event loop deletes it.
    const bool received = m_transfer->succeeded();
    const std::optional<qint64> number = UpdatePacket::parseVersionFile(m_transfer->body());
    m_transfer->deleteLater();
    m_transfer = nullptr;
    // The state returns to None before the signal, so a slot may call downloadFile() straight
    // away.
    setState(State::None);
    if (!received || !number) {
        emit newsChecked(News::Failed, UpdateTexts::checkFailed());
    } else if (*number == 0) {
        emit newsChecked(News::Busy, UpdateTexts::serverBusy());
    } else if (*number > m_settings.runningBuild) {
        m_offeredBuild = *number;
        emit newsChecked(News::Newer, UpdateTexts::askUpgrade());
    } else {
        emit newsChecked(News::Current, UpdateTexts::upToDate());
    }
}

// The download ----------------------------------------------------------------------------------

void UpdateSession::downloadFile() {
    if (m_state != State::None)
        return;
    // A build that the package manager updates refuses the download but still answers through the
    // signal.
    if (!m_settings.selfUpdate) {
        later(&UpdateSession::downloadFinished, false, UpdateTexts::installedByPackage());
        return;
    }
    // Requires a successful Newer check first, because the offered build is later part of the
    // signed text.
    if (m_offeredBuild <= m_settings.runningBuild) {
        later(&UpdateSession::downloadFinished, false,
              UpdateTexts::downloadFailed() + QStringLiteral("没有检测到新版本"));
        return;
    }
    setState(State::DownloadingFile);
    // The file work begins after this call returns, so even an early failure arrives as a later
    // signal.
    QMetaObject::invokeMethod(this, &UpdateSession::startDownload, Qt::QueuedConnection);
}

void UpdateSession::startDownload() {
    m_signature.clear();
    QDir().mkpath(m_settings.downloadFolder);
    m_packet.setFileName(packetFile());
    // Truncate discards any packet left by an earlier attempt.
    if (!m_packet.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        endDownload(false,
                    UpdateTexts::downloadFailed() +
                        QStringLiteral("无法创建文件 %1：%2").arg(packetFile(), m_packet.errorString()));
        return;
    }
    m_transfer = new UpdateTransfer(*m_network, m_settings, m_settings.packetUrl, m_settings.maxPacketSize,
                                    &m_packet, this);
    connect(m_transfer, &UpdateTransfer::started, this, &UpdateSession::downloadStarted);
    connect(m_transfer, &UpdateTransfer::progress, this, &UpdateSession::downloadProgress);
    connect(m_transfer, &UpdateTransfer::finished, this, &UpdateSession::packetArrived, Qt::QueuedConnection);
    m_transfer->start();
}

void UpdateSession::packetArrived() {
    const QString failure = m_transfer->failure();
    m_transfer->deleteLater();
    m_transfer = nullptr;
    // An empty failure text means the packet arrived whole; only then is the signature fetched.
    if (!failure.isEmpty()) {
        endDownload(false, UpdateTexts::downloadFailed() + failure);
        return;
    }
    m_transfer = new UpdateTransfer(*m_network, m_settings, m_settings.signatureUrl,
                                    m_settings.maxSignatureSize, nullptr, this);
    connect(m_transfer, &UpdateTransfer::finished, this, &UpdateSession::signatureArrived,
            Qt::QueuedConnection);
    m_transfer->start();
}

void UpdateSession::signatureArrived() {
    const QString failure = m_transfer->failure();
    // The body is kept even on failure, but endDownload(false) then clears it.
    m_signature = m_transfer->body();
    m_transfer->deleteLater();
    m_transfer = nullptr;
    if (!failure.isEmpty())
        endDownload(false, UpdateTexts::downloadFailed() + failure);
    else
        endDownload(true, {});
}

void UpdateSession::endDownload(bool ok, const QString &message) {
    // Closing writes out the packet before startReplace() hashes it; a failed download removes the
    // file.
    m_packet.close();
    if (!ok) {
        m_packet.remove();
        m_signature.clear();
    }
    setState(State::None);
    emit downloadFinished(ok, message);
}

// The replacement -------------------------------------------------------------------------------

void UpdateSession::replaceFile() {
    if (m_state != State::None)
        return;
    setState(State::UpdatingFile);
    QMetaObject::invokeMethod(this, &UpdateSession::startReplace, Qt::QueuedConnection);
}

void UpdateSession::startReplace() {
    // The signed text is built from the platform, the offered build and the packet's SHA-256, so
    // all three must match what was signed.
    const QByteArray signedText = UpdateSignature::message(m_settings.platform, m_offeredBuild,
                                                           UpdateSignature::fileSha256(packetFile()));
    if (m_offeredBuild <= m_settings.runningBuild || !QFileInfo::exists(packetFile()) ||
        !UpdateSignature::verify(m_settings.publicKey, signedText, m_signature)) {
        endReplace(false, UpdateTexts::checkOfFileFailed());
        return;
    }
    const QString staged = ProgramSwap::stagedFile(m_settings.program);
    const UpdatePacket::Unpacked unpacked = UpdatePacket::unpack(
        packetFile(), staged, m_settings.maxProgramSize, QFile::permissions(m_settings.program));
    if (!unpacked.ok()) {
        // Format errors show the same text as a bad signature; read and write errors show their
        // own detail.
        endReplace(false, unpacked.status == UpdatePacket::Unpacked::Status::BadPacket
                              ? UpdateTexts::checkOfFileFailed()
                              : unpacked.error);
        return;
    }
    // The new executable must run here and be the build the server announced.
    m_probe = new QProcess(this);
    m_probe->setProgram(staged);
    m_probe->setArguments({QStringLiteral("--build-number")});
    m_probe->setWorkingDirectory(QFileInfo(m_settings.program).absolutePath());
    m_probe->setStandardInputFile(QProcess::nullDevice());
    m_probe->setStandardErrorFile(QProcess::nullDevice());
    // Both a normal finish and a failed start lead to buildNumberAnswered(); a probe that never
    // starts emits only errorOccurred.
    connect(m_probe, &QProcess::finished, this, &UpdateSession::buildNumberAnswered, Qt::QueuedConnection);
    connect(
        m_probe, &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                buildNumberAnswered();
        },
        Qt::QueuedConnection);
    // The timer limits how long a hanging executable can hold up the replacement.
    m_probeTimer.start(m_settings.buildNumberTimeoutMs);
    m_probe->start();
}

void UpdateSession::buildNumberAnswered() {
    // Ignores a second call, for example errorOccurred and finished both arriving, once the probe
    // has been cleared.
    if (!m_probe || m_state != State::UpdatingFile)
        return;
    m_probeTimer.stop();
    // The output must parse as exactly the offered number: with offer 501, an answer of 500 or any
    // extra text fails.
    const bool answered = m_probe->state() == QProcess::NotRunning &&
                          m_probe->exitStatus() == QProcess::NormalExit && m_probe->exitCode() == 0 &&
                          UpdatePacket::parseVersionFile(m_probe->readAllStandardOutput()) == m_offeredBuild;
    m_probe->disconnect(this);
    m_probe->deleteLater();
    m_probe = nullptr;
    if (!answered) {
        endReplace(false, UpdateTexts::checkOfFileFailed());
        return;
    }
    // Only here does the running program change; each failure result leaves it as it was.
    switch (ProgramSwap::swap(m_settings.program)) {
    case ProgramSwap::Result::Done:
        endReplace(true, {});
        break;
    case ProgramSwap::Result::KeepOldFailed:
        endReplace(false, UpdateTexts::keepOldFailed());
        break;
    case ProgramSwap::Result::PutNewFailed:
        endReplace(false, UpdateTexts::putNewFailed());
        break;
    }
}

void UpdateSession::endReplace(bool ok, const QString &message) {
    // On success the staged name has already been renamed onto the program, so only a failure
    // removes it; the packet is removed in both cases.
    if (!ok)
        QFile::remove(ProgramSwap::stagedFile(m_settings.program));
    QFile::remove(packetFile());
    m_signature.clear();
    setState(State::None);
    emit replaceFinished(ok, message);
}
