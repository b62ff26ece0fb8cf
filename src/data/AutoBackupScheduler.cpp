/*
 * Drives AutoBackup from a QTimer and from program close. Each tick calls checkNow, which reaches
 * startBackup only when no worker thread exists. startBackup rereads the settings, asks isDue, and
 * runs AutoBackup::run on a new QThread that stores its result in m_ok and m_logText. The thread's
 * finished signal is queued back to workerDone, which joins and drops the thread, logs a failure
 * and emits finished. runAtClose and stopAndWait spin local event loops until that signal arrives.
 */
#include "AutoBackupScheduler.h"

#include "AccountSetBackup.h"
#include "Clock.h"
#include "DialogService.h"
#include "GlobalInfo.h"

#include <QEventLoop>
#include <QThread>

namespace {

constexpr qint64 AutoBackupFailed = 201112131450;

} // namespace

AutoBackupScheduler::AutoBackupScheduler(QObject *parent) : QObject(parent) {
    m_timer.setObjectName(QStringLiteral("tmrAutoBackup"));
    connect(&m_timer, &QTimer::timeout, this, &AutoBackupScheduler::checkNow);
}

AutoBackupScheduler::~AutoBackupScheduler() {
    // A backup cut off would only leave a ".part" behind; it is let finish instead.
    if (m_worker)
        m_worker->wait();
}

void AutoBackupScheduler::start(int intervalMs) {
    const AutoBackupSettings settings = AutoBackupSettings::read(currentAccountSet().iniFile);
    // Partial files are removed only from an accepted folder; a refused one is left alone.
    if (settings.enabled && AutoBackup::folderProblem(settings.folder).isEmpty())
        AccountSetBackup::removeStaleParts(settings.folder);
    m_timer.start(intervalMs);
}

void AutoBackupScheduler::stop() {
    m_timer.stop();
}

bool AutoBackupScheduler::checkNow() {
    // A non-null m_worker means a backup is running, so ticks during it start nothing.
    return !m_worker && startBackup(AutoBackup::Occasion::WhileOpen);
}

bool AutoBackupScheduler::startBackup(AutoBackup::Occasion occasion) {
    const AccountSetInfo account = currentAccountSet();
    if (account.folderName.isEmpty())
        return false;
    const AutoBackupSettings settings = AutoBackupSettings::read(account.iniFile);
    if (!settings.enabled)
        return false;
    const QDateTime now = Clock::now();
    // The last backup's time is read from the folder's file names each time, not kept in memory.
    if (!AutoBackup::isDue(AutoBackup::lastBackup(settings.folder, account.folderName), now, occasion))
        return false;
    // Reset before the thread starts so a previous run's outcome is never reported.
    m_ok = false;
    m_logText.clear();
    // account, settings and now are copied into the lambda, so the thread does not depend on the
    // caller's variables. progress is emitted from the worker thread.
    m_worker.reset(QThread::create([this, account, settings, now] {
        QString logText;
        const bool ok = AutoBackup::run(
            account.path, account.folderName, settings, now,
            [this](const QString &line) { emit progress(line); }, &logText);
        // Read on this object's thread only after the worker has finished.
        m_ok = ok;
        m_logText = logText;
    }));
    // Queued so workerDone runs on the scheduler's thread after the thread ends, when m_ok and
    // m_logText can be read without a race.
    connect(m_worker.get(), &QThread::finished, this, &AutoBackupScheduler::workerDone, Qt::QueuedConnection);
    m_worker->start(QThread::LowPriority);
    return true;
}

void AutoBackupScheduler::workerDone() {
    // Ignores a call that arrives when the thread is gone or still running.
    if (!m_worker || !m_worker->isFinished())
        return;
    m_worker->wait();
    m_worker.reset();
    if (!m_ok) {
        writeErrorLog(QStringLiteral("自动备份失败：") + m_logText, appPaths().logFile, AutoBackupFailed);
        if (!m_failureReported) {
            m_failureReported = true;
            emit failed(QStringLiteral("自动备份失败，请在“杂项设置”中检查自动备份的文件夹。错误号：%1")
                            .arg(AutoBackupFailed));
        }
    }
    // Emitted for both success and failure, because the event loops in runAtClose and stopAndWait
    // end only on this signal.
    emit finished(m_ok);
}

void AutoBackupScheduler::stopAndWait() {
    stop();
    if (!m_worker)
        return;
    QEventLoop loop;
    connect(this, &AutoBackupScheduler::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool AutoBackupScheduler::runAtClose() {
    stopAndWait();
    // Nothing due, no account open, or backups disabled all count as success.
    if (!startBackup(AutoBackup::Occasion::AtClose))
        return true;
    bool ok = false;
    QEventLoop loop;
    // Connected before exec; workerDone is queued to this thread, so finished cannot arrive until
    // the loop runs.
    connect(this, &AutoBackupScheduler::finished, &loop, [&](bool done) {
        ok = done;
        loop.quit();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return ok;
}
