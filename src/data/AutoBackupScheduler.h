#pragma once

#include "AutoBackup.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QThread;

// Runs the automatic backups of the open account set (currentAccountSet()) while the program
// is open: a timer looks every few minutes whether an hour has passed since the last one, and
// closing the program makes the day's backup unless there is one. Each backup runs on a thread
// of its own, so the work goes on meanwhile; its progress and outcome arrive as signals on the
// scheduler's thread. The settings are read from the account set's INI file at every look, so a
// change in 杂项设置 counts at once.
//
// A failure is written to the error log each time, but reported (failed()) only once per run of
// the program: a folder that has gone away must not interrupt the operator every hour.
class AutoBackupScheduler final : public QObject {
    Q_OBJECT

public:
    explicit AutoBackupScheduler(QObject *parent = nullptr);
    ~AutoBackupScheduler() override;

    // Starts looking every `intervalMs` (the program: every five minutes), after removing what
    // a backup cut short by a kill left in the backup folder.
    void start(int intervalMs = 5 * 60 * 1000);
    void stop();
    // Starts a backup now when one is due while open and none runs. True when one started.
    bool checkNow();
    bool isRunning() const { return m_worker != nullptr; }
    // Waits for a backup that runs, then makes the closing backup when one is due, keeping the
    // event loop going meanwhile (without user input) so that the progress shows. True when no
    // backup was due or it succeeded.
    bool runAtClose();
    // Stops looking and waits for a backup that runs (before a restore replaces the database).
    void stopAndWait();

signals:
    void progress(const QString &line);
    void finished(bool ok);
    // The first failure of this run, in words for the operator.
    void failed(const QString &message);

private:
    bool startBackup(AutoBackup::Occasion occasion);
    void workerDone();

    QTimer m_timer;
    std::unique_ptr<QThread> m_worker;
    bool m_ok = false;
    QString m_logText;
    bool m_failureReported = false;
};
