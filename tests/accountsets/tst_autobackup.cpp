// The automatic backups: when they are due, how they rotate, what they never touch, and how a
// failure is reported; on a fixed clock, with real backups of a real account set.
#include "AccountSetBackup.h"
#include "AutoBackup.h"
#include "AutoBackupScheduler.h"
#include "FixedClock.h"
#include "GlobalInfo.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Every timestamp falls in one fixed month, so rows and clock settings differ only by day, hour
// and minute; the minute defaults to zero, so at(7, 9) means 09:00 on day 7.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2011, 11, day), QTime(hour, minute));
}

// Lists only plain files, sorted by name, so the expected lists below compare in a fixed order and
// subfolders are ignored.
QStringList backupNames(const QString &folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestAutoBackup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void due_data();
    void due();
    void folderRefusals_data();
    void folderRefusals();
    void settingsReadBack();
    void rotatesOnTheClock();
    void atCloseOncePerDay();
    void failureReportedOnce();

private:
    void useSettings(bool enabled, int keep);
    // Runs one look of the scheduler and waits for its backup; false when none started.
    bool backUpWhileOpen(AutoBackupScheduler &scheduler);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QTemporaryDir> m_backupFolder;
    QString m_backups;
};

// Each test gets a fresh temporary home holding one account set made current, and its own empty
// backup folder; the app paths are set from a command line naming that home before the set is
// added.
void TestAutoBackup::init() {
    m_home = std::make_unique<TestHome>();
    initAppPaths({QStringLiteral("test"), QStringLiteral("--home"), m_home->path()});
    m_home->addAccountSet(QStringLiteral("abc"));
    setCurrentAccountSet(QStringLiteral("账套一"), QStringLiteral("abc"));
    m_backupFolder = std::make_unique<QTemporaryDir>();
    m_backups = m_backupFolder->path();
}

// The backup folder, a QTemporaryDir, is deleted with everything in it, so no backup from one test
// is seen by the next.
void TestAutoBackup::cleanup() {
    m_backupFolder.reset();
    m_home.reset();
}

// Settings always point at this test's backup folder and are written into the current set's ini
// file, where the scheduler reads them.
void TestAutoBackup::useSettings(bool enabled, int keep) {
    AutoBackupSettings s;
    s.enabled = enabled;
    s.folder = m_backups;
    s.keep = keep;
    QVERIFY(s.write(currentAccountSet().iniFile));
}

bool TestAutoBackup::backUpWhileOpen(AutoBackupScheduler &scheduler) {
    // The spy is attached before checkNow so it already exists when the run starts; a run that
    // never finishes within 60 seconds aborts the whole test program through qFatal instead of
    // failing one test.
    QSignalSpy done(&scheduler, &AutoBackupScheduler::finished);
    if (!scheduler.checkNow())
        return false;
    if (!done.wait(60000))
        qFatal("the automatic backup did not end");
    return true;
}

// Each row gives the last backup time, the current time and whether a backup is expected at each
// occasion; an invalid QDateTime stands for never backed up.
void TestAutoBackup::due_data() {
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("whileOpen");
    QTest::addColumn<bool>("atClose");
    QTest::newRow("never backed up") << QDateTime() << at(7, 9) << true << true;
    // 09:01 to 10:00 is 59 minutes, one short of the hour a backup while open needs, and the same
    // day, so neither occasion is due.
    QTest::newRow("59 minutes ago") << at(7, 9, 1) << at(7, 10) << false << false;
    QTest::newRow("an hour ago") << at(7, 9) << at(7, 10) << true << false;
    // 23:55 to 00:05 is only ten minutes, too soon while open, but the day has changed, so the
    // at-close backup is due.
    QTest::newRow("yesterday, 10 minutes ago") << at(7, 23, 55) << at(8, 0, 5) << false << true;
    // A last backup two days after now counts as due for both occasions rather than waiting for
    // the clock to catch up.
    QTest::newRow("stamped in the future (clock set back)") << at(9, 9) << at(7, 9) << true << true;
}

void TestAutoBackup::due() {
    QFETCH(QDateTime, last);
    QFETCH(QDateTime, now);
    QFETCH(bool, whileOpen);
    QFETCH(bool, atClose);
    QCOMPARE(AutoBackup::isDue(last, now, AutoBackup::Occasion::WhileOpen), whileOpen);
    QCOMPARE(AutoBackup::isDue(last, now, AutoBackup::Occasion::AtClose), atClose);
}

// The folder column is relative to the test home, and an empty message means the folder is
// accepted.
void TestAutoBackup::folderRefusals_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    const QString inData = QStringLiteral("自动备份的文件夹不能在账套数据文件夹(data)之内！");
    QTest::newRow("empty") << "" << QStringLiteral("请选择自动备份的文件夹！");
    QTest::newRow("relative") << "backups" << QStringLiteral("自动备份的文件夹应为完整路径！");
    QTest::newRow("data itself") << "data" << inData;
    QTest::newRow("below data, not made yet") << "data/backups/new" << inData;
    QTest::newRow("below data, spelt with ..") << "set/../data/abc" << inData;
    // The folder value of this row is never used; folderRefusals replaces it with the home path,
    // the folder that contains data.
    QTest::newRow("a folder holding data") << "" << inData;
    QTest::newRow("beside data") << "backup" << QString();
}

void TestAutoBackup::folderRefusals() {
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QString path = folder;
    // The empty row and the relative row are passed unchanged; every other row is appended to the
    // home path, so ".." and folders not made yet reach folderProblem as full paths.
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("a folder holding data"))
        path = m_home->path();
    else if (!folder.isEmpty() && QLatin1String(QTest::currentDataTag()) != QLatin1String("relative"))
        path = m_home->path() + folder;
    QCOMPARE(AutoBackup::folderProblem(path), message);
}

void TestAutoBackup::settingsReadBack() {
    const QString ini = currentAccountSet().iniFile;
    // A fresh ini file gives automatic backups switched off and 10 backups kept; the folder, with
    // non-ASCII letters and a space, must round-trip unchanged.
    AutoBackupSettings defaults = AutoBackupSettings::read(ini);
    QVERIFY(!defaults.enabled);
    QCOMPARE(defaults.keep, 10);
    defaults.enabled = true;
    defaults.folder = QStringLiteral("/媒体/备份 盘");
    defaults.keep = 3;
    QVERIFY(defaults.write(ini));
    const AutoBackupSettings read = AutoBackupSettings::read(ini);
    QVERIFY(read.enabled);
    QCOMPARE(read.folder, defaults.folder);
    QCOMPARE(read.keep, 3);
}

// Hourly backups while open: the newest N stay, the operator's own backup and the safety
// backups stay whatever their age, and an unfinished one of an earlier run goes.
void TestAutoBackup::rotatesOnTheClock() {
    useSettings(true, 3);
    // Four files are planted before any run: the operator's own backup, a safety backup, an
    // automatic backup of another set, and an unfinished .part left by an earlier run.
    const QString manual = m_backups + QStringLiteral("/abc 2011-11-01 备份.LumBak");
    const QString safety = m_backups + QStringLiteral("/abc 2011-11-01 080000 恢复前备份.LumBak");
    const QString otherSet = m_backups + QStringLiteral("/xyz 2011-11-01 080000 自动备份.LumBak");
    const QString stale = m_backups + QStringLiteral("/abc 2011-11-06 230000 自动备份.LumBak.part");
    for (const QString &file : {manual, safety, otherSet, stale}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("made elsewhere");
    }

    // Nothing has been backed up yet, so the first look at 09:00 starts a backup, and the stale
    // .part is gone once it ends.
    FixedClock clock(at(7, 9));
    AutoBackupScheduler scheduler;
    QVERIFY(backUpWhileOpen(scheduler));
    QVERIFY(!QFile::exists(stale));
    // 09:30 is only half an hour after the 09:00 backup, so no backup starts.
    clock.set(at(7, 9, 30));
    QVERIFY(!backUpWhileOpen(scheduler));
    // Hours 10 to 13 add four backups to the one at 09:00, five in all; keeping 3 leaves 11:00,
    // 12:00 and 13:00, each as a .LumBak and .LumMb pair.
    for (int hour = 10; hour <= 13; ++hour) {
        clock.set(at(7, hour));
        QVERIFY(backUpWhileOpen(scheduler));
    }
    QCOMPARE(backupNames(m_backups),
             (QStringList{QStringLiteral("abc 2011-11-01 080000 恢复前备份.LumBak"),
                          QStringLiteral("abc 2011-11-01 备份.LumBak"),
                          QStringLiteral("abc 2011-11-07 110000 自动备份.LumBak"),
                          QStringLiteral("abc 2011-11-07 110000 自动备份.LumMb"),
                          QStringLiteral("abc 2011-11-07 120000 自动备份.LumBak"),
                          QStringLiteral("abc 2011-11-07 120000 自动备份.LumMb"),
                          QStringLiteral("abc 2011-11-07 130000 自动备份.LumBak"),
                          QStringLiteral("abc 2011-11-07 130000 自动备份.LumMb"),
                          QStringLiteral("xyz 2011-11-01 080000 自动备份.LumBak")}));
    // The newest automatic backup must restore into the current set's folder.
    QVERIFY(
        AccountSetBackup::restore(m_backups + QStringLiteral("/abc 2011-11-07 130000 自动备份.LumBak"),
                                  currentAccountSet().path, {}, nullptr));

    // Switched off: nothing more.
    useSettings(false, 3);
    // 15:00 is two hours after the last backup, so only the disabled setting keeps a backup from
    // starting.
    clock.set(at(7, 15));
    QVERIFY(!backUpWhileOpen(scheduler));
}

void TestAutoBackup::atCloseOncePerDay() {
    useSettings(true, 10);
    FixedClock clock(at(7, 9));
    AutoBackupScheduler scheduler;
    QSignalSpy progress(&scheduler, &AutoBackupScheduler::progress);
    // runAtClose has already written its backup when it returns, as the count right after it
    // shows: one backup gives two files and more than ten progress signals.
    QVERIFY(scheduler.runAtClose());
    QCOMPARE(backupNames(m_backups).size(), 2);
    QVERIFY(progress.size() > 10);
    // Opened and closed again the same day: no second one.
    clock.set(at(7, 18));
    QVERIFY(scheduler.runAtClose());
    QCOMPARE(backupNames(m_backups).size(), 2);
    // The next morning is a new day, so a second backup adds two more files.
    clock.set(at(8, 8));
    QVERIFY(scheduler.runAtClose());
    QCOMPARE(backupNames(m_backups).size(), 4);
}

void TestAutoBackup::failureReportedOnce() {
    // A folder that cannot be made: below a plain file.
    QFile blocker(m_backups + QStringLiteral("/file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    AutoBackupSettings s;
    s.enabled = true;
    s.folder = blocker.fileName() + QStringLiteral("/sub");
    QVERIFY(s.write(currentAccountSet().iniFile));

    FixedClock clock(at(7, 9));
    AutoBackupScheduler scheduler;
    QSignalSpy failed(&scheduler, &AutoBackupScheduler::failed);
    QSignalSpy done(&scheduler, &AutoBackupScheduler::finished);
    // Both runs while open still report that a backup started even though each fails.
    QVERIFY(backUpWhileOpen(scheduler));
    clock.set(at(7, 10));
    QVERIFY(backUpWhileOpen(scheduler));
    // The at-close run fails too, and runAtClose reports it through its result.
    QVERIFY(!scheduler.runAtClose());
    // All three runs emit finished, the first with false, but failed is emitted only once, while
    // the log records each of the three failures.
    QCOMPARE(done.size(), 3);
    QCOMPARE(done.at(0).at(0).toBool(), false);
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.at(0).at(0).toString().startsWith(QStringLiteral("自动备份失败")));
    QFile log(appPaths().logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()).count(QStringLiteral("自动备份失败：")), 3);
}

QTEST_GUILESS_MAIN(TestAutoBackup)
#include "tst_autobackup.moc"
