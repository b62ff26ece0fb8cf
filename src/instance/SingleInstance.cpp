#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

const QByteArray ActivateRequest = "activate\n";
const QByteArray ActivateAnswer = "ok\n";

QString canonicalFolder(const QString &folder) {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent), m_folder(canonicalFolder(programFolder)), m_lock(lockFileName(programFolder)) {
    // Only a dead holder makes a lock stale, never its age: the program runs for days.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFileName(const QString &programFolder) {
    return QDir(canonicalFolder(programFolder)).filePath(QStringLiteral("lumora.lock"));
}

QString SingleInstance::serverName(const QString &programFolder) {
    const QByteArray hash =
        QCryptographicHash::hash(canonicalFolder(programFolder).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("lumora-") + QString::fromLatin1(hash.left(24));
}

SingleInstance::Start SingleInstance::start(int answerTimeoutMs) {
    if (m_lock.tryLock(0)) {
        listen();
        return Start::First;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return Start::Unguarded;
    return askRunningInstance(answerTimeoutMs);
}

void SingleInstance::listen() {
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a killed holder is ours to replace: we hold the lock.
    QLocalServer::removeServer(serverName(m_folder));
    if (!m_server->listen(serverName(m_folder))) {
        qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(serverName(m_folder)),
                 qPrintable(m_server->errorString()));
        // The lock still keeps a second instance out; it just cannot raise this one.
        return;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::answer);
}

void SingleInstance::answer() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine(64) == ActivateRequest) {
                emit activationRequested();
                socket->write(ActivateAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

SingleInstance::Start SingleInstance::askRunningInstance(int timeoutMs) {
    // The holder may have taken the lock a moment ago and not be listening yet.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(serverName(m_folder));
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // Someone listens for this folder: it answers, or it hangs.
            socket.write(ActivateRequest);
            if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
                continue;
            while (!socket.canReadLine() &&
                   socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            }
            if (socket.canReadLine() && socket.readLine(64) == ActivateAnswer)
                return Start::Activated;
            return Start::NoAnswer;
        }
        // The holder may also have died meanwhile: then the lock is ours to take.
        if (m_lock.tryLock(0)) {
            listen();
            return Start::First;
        }
        QThread::msleep(50);
    }
    // A lock whose live holder never listens for this folder came with a copy of the folder,
    // made while the program ran there: it guards nothing here.
    m_lock.removeStaleLockFile();
    if (m_lock.tryLock(0)) {
        listen();
        return Start::First;
    }
    return Start::NoAnswer;
}
