#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// Keeps a program folder to one running instance. The first start takes the lock file
// "lumora.lock" in the folder and listens on a local socket named after the folder; a later
// start on the same folder finds the lock taken, sends "activate" on that socket and ends, and
// the running instance brings its window to the front. A lock left by an instance that was
// killed is taken over, and so is a lock that nobody listens for (copied with the folder).
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Start {
        // This is the one instance: it holds the lock and answers later starts.
        First,
        // Another instance runs and was asked to come to the front: end quietly.
        Activated,
        // Another instance holds the folder but did not answer: tell the operator, then end.
        NoAnswer,
        // The lock file cannot be made (a folder that cannot be written): run unguarded.
        Unguarded,
    };
    Q_ENUM(Start)

    explicit SingleInstance(const QString &programFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock or reaches the instance that has it. `answerTimeoutMs`: how long a running
    // instance may take to answer.
    Start start(int answerTimeoutMs = 5000);

    // The socket name of a program folder: the same for every spelling of the folder.
    static QString serverName(const QString &programFolder);
    static QString lockFileName(const QString &programFolder);

    // What a second start tells the operator when the running instance does not answer.
    static QString alreadyRunningText() {
        return QStringLiteral("软件已经在运行！请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！");
    }

signals:
    // A later start asked this instance to come to the front.
    void activationRequested();

private:
    void listen();
    Start askRunningInstance(int timeoutMs);
    void answer();

    QString m_folder;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
