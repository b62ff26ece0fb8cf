// What a kill or a full disk leaves behind a restore, a backup and the creation of an account
// set: a helper program (lumora-crashstep) does the work and kills itself at a named step, and
// the test then does what the next start does and looks at the files. Every step must leave
// the old data or the new, never neither, and nothing unfinished.
#include "AccountSetBackup.h"
#include "AccountSets.h"
#include "DataModule.h"
#include "FirebirdBackup.h"
#include "FirebirdConnection.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "ScriptedDialogService.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Each call opens its own connection and commits, so the change is in the file before the helper
// process or a later step opens it.
void execute(const QString &file, const QString &sql) {
    FirebirdConnection c;
    c.open(file);
    FirebirdTransaction t(c);
    t.execute(sql);
    t.commit();
}

// Reads the first column of the first row in a read-only transaction and trims it, so padded text
// compares with the expected value. A list() query with one row left reads back as just that
// value, for example "No-OLD".
QString scalar(const QString &file, const QString &sql) {
    FirebirdConnection c;
    c.open(file);
    FirebirdTransaction t(c, FirebirdTransaction::Mode::ReadOnly);
    return t.query(sql).value(0, 0).toString().trimmed();
}

// The lsh key is a fixed 16-digit prefix plus the last character of the number, so "No-NEW" and
// "No-OLD" get different keys; the number itself goes into djbh.
QString noteInsert(const QString &number) {
    return QStringLiteral(
               "insert into shdzb (lsh, djbh, ywrq, jsr) values ('%1', '%2', '2011-11-07', '默认员工')")
        .arg(QStringLiteral("2011110712000000") + number.right(1), number);
}

const QString NoteNumber = QStringLiteral("select list(djbh) from shdzb");
// Only rows whose mblx is 'mark' are listed; a database without such a row reads back as an empty
// string, as killedBackup expects.
const QString TemplateMark = QStringLiteral("select list(mbm) from dymb where mblx = 'mark'");

// killed is true when the helper ended by crashing, which is how it stops at the named step.
// exitCode is only checked when it was not killed.
struct Run {
    bool killed = false;
    int exitCode = 0;
    QString output;
};

// The arguments are the home path, the step name (or "-" for no kill), the work, and its operands.
// After two minutes without an end, the whole run stops with qFatal.
Run runHelper(const QStringList &arguments) {
    QProcess p;
    p.start(QStringLiteral(CRASHSTEP_EXE), arguments);
    if (!p.waitForFinished(120000))
        qFatal("lumora-crashstep did not end");
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(),
            QString::fromUtf8(p.readAllStandardOutput())};
}

// The files of a folder, sorted.
QStringList files(const QString &folder) {
    // Hidden is included so leftover dot-files count too, and sorting by name lets the result be
    // compared with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// init gives each test row a fresh home and backup folder, and cleanup drops both, so no row sees
// files another row left.
class TestCrashSafety : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void killedRestore_data();
    void killedRestore();
    void killedBackup_data();
    void killedBackup();
    void killedCreation_data();
    void killedCreation();
    void fullDisk_data();
    void fullDisk();

private:
    // Account set "abc" whose backup holds note No-NEW and template mark "new", while the
    // account set itself holds No-OLD and "old". Returns the backup file.
    QString prepareOldAndNew();

    // m_folder ends in a separator, since file names are appended to it directly and fullDisk
    // chops it off.
    std::unique_ptr<TestHome> m_home;
    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_backupFolder;
    // m_backups has no trailing separator, hence the "/" before each file name.
    QString m_backups;
};

void TestCrashSafety::init() {
    m_home = std::make_unique<TestHome>();
    // The program's paths are pointed at this row's home, so appPaths and the account set
    // functions used by the test work there.
    initAppPaths({QStringLiteral("test"), QStringLiteral("--home"), m_home->path()});
    m_folder = m_home->addAccountSet(QStringLiteral("abc"));
    m_backupFolder = std::make_unique<QTemporaryDir>();
    m_backups = m_backupFolder->path();
}

void TestCrashSafety::cleanup() {
    m_backupFolder.reset();
    m_home.reset();
}

// The new note and mark are written and backed up first; the live files are then changed to the
// old ones. So for both databases, the content shows whether a file came from the backup or from
// before the restore.
QString TestCrashSafety::prepareOldAndNew() {
    const QString data = m_folder + QStringLiteral("data.mdb");
    const QString templates = m_folder + QStringLiteral("dymb.mdb");
    execute(data, noteInsert(QStringLiteral("No-NEW")));
    execute(templates, QStringLiteral("insert into dymb (mblx, mbm) values ('mark', 'new')"));
    const QString backup = m_backups + QStringLiteral("/abc.LumBak");
    QString logText;
    if (!AccountSetBackup::write(m_folder, backup, {}, &logText))
        qFatal("backup failed: %s", qPrintable(logText));
    execute(data, QStringLiteral("delete from shdzb"));
    execute(data, noteInsert(QStringLiteral("No-OLD")));
    execute(templates, QStringLiteral("update dymb set mbm = 'old' where mblx = 'mark'"));
    return backup;
}

// Rows follow the restore in order. Up to the database rename, both files are still old. After it,
// the note is new but the mark still old, because the two files are put in place one at a time.
// After the templates rename, and with no kill, both are new.
void TestCrashSafety::killedRestore_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("mark");
    QTest::newRow("database restored beside") << "restore.data-restored"
                                              << "No-OLD"
                                              << "old";
    QTest::newRow("templates restored beside") << "restore.templates-restored"
                                               << "No-OLD"
                                               << "old";
    QTest::newRow("database linked to .previous") << "restore.data.linked"
                                                  << "No-OLD"
                                                  << "old";
    QTest::newRow("database renamed") << "restore.data.renamed"
                                      << "No-NEW"
                                      << "old";
    QTest::newRow("templates linked to .previous") << "restore.templates.linked"
                                                   << "No-NEW"
                                                   << "old";
    QTest::newRow("templates renamed") << "restore.templates.renamed"
                                       << "No-NEW"
                                       << "new";
    QTest::newRow("not killed") << "-"
                                << "No-NEW"
                                << "new";
}

void TestCrashSafety::killedRestore() {
    QFETCH(QString, step);
    QFETCH(QString, note);
    QFETCH(QString, mark);
    const QString backup = prepareOldAndNew();

    const Run run =
        runHelper({m_home->path(), step, QStringLiteral("restore"), QStringLiteral("abc"), backup});
    // A row naming a step must end by the kill, and the "-" row must not crash. The exit code is
    // only required to be 0 when there was no kill.
    QCOMPARE(run.killed, step != QLatin1String("-"));
    QVERIFY2(run.killed || run.exitCode == 0, qPrintable(run.output));

    // The next start: entering the account set puts right what the restore left.
    setCurrentAccountSet(QStringLiteral("账套一"), QStringLiteral("abc"));
    // prepareFolder must succeed whatever the kill left behind. Afterwards only the two database
    // files may remain, with no side copy or .previous file.
    QVERIFY(AccountSets::prepareFolder());
    QCOMPARE(files(m_folder), (QStringList{QStringLiteral("data.mdb"), QStringLiteral("dymb.mdb")}));
    QCOMPARE(scalar(m_folder + QStringLiteral("data.mdb"), NoteNumber), note);
    QCOMPARE(scalar(m_folder + QStringLiteral("dymb.mdb"), TemplateMark), mark);
}

// The templates file (abc.LumMb) is put in place before the database backup. So a kill after the
// templates rename leaves new templates beside the old database backup, and only a finished run
// has the new note.
void TestCrashSafety::killedBackup_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("newTemplates");
    QTest::newRow("database written") << "backup.data-written"
                                      << "No-OLD" << false;
    QTest::newRow("templates written") << "backup.templates-written"
                                       << "No-OLD" << false;
    QTest::newRow("templates renamed") << "backup.templates-renamed"
                                       << "No-OLD" << true;
    QTest::newRow("not killed") << "-"
                                << "No-NEW" << true;
}

void TestCrashSafety::killedBackup() {
    QFETCH(QString, step);
    QFETCH(QString, note);
    QFETCH(bool, newTemplates);
    // An earlier backup of the same name holds No-OLD; the account set now holds No-NEW.
    const QString data = m_folder + QStringLiteral("data.mdb");
    // The first backup holds one note, No-OLD. The update then renumbers that same row instead of
    // adding one, so NoteNumber yields a single number either way.
    execute(data, noteInsert(QStringLiteral("No-OLD")));
    const QString backup = m_backups + QStringLiteral("/abc.LumBak");
    QString logText;
    QVERIFY(AccountSetBackup::write(m_folder, backup, {}, &logText));
    execute(data, QStringLiteral("update shdzb set djbh = 'No-NEW'"));
    // The mark row exists only after the first backup, so the earlier abc.LumMb reads back with no
    // mark, which is an empty string.
    execute(m_folder + QStringLiteral("dymb.mdb"),
            QStringLiteral("insert into dymb (mblx, mbm) values ('mark', 'new')"));

    const Run run =
        runHelper({m_home->path(), step, QStringLiteral("backup"), QStringLiteral("abc"), backup});
    QCOMPARE(run.killed, step != QLatin1String("-"));

    // The next backup into that folder removes what was left unfinished, never a finished file.
    AccountSetBackup::removeStaleParts(m_backups);
    QCOMPARE(files(m_backups), (QStringList{QStringLiteral("abc.LumBak"), QStringLiteral("abc.LumMb")}));
    const QString restored = m_backups + QStringLiteral("/check.mdb");
    // Each backup file is restored into check.mdb and read back. This happens after the file list
    // was checked, so the scratch file does not disturb that check.
    FirebirdBackup::restore(backup, restored, true, 16384);
    QCOMPARE(scalar(restored, NoteNumber), note);
    FirebirdBackup::restore(m_backups + QStringLiteral("/abc.LumMb"), restored, true, 16384);
    QCOMPARE(scalar(restored, TemplateMark), newTemplates ? QStringLiteral("new") : QString());
}

void TestCrashSafety::killedCreation_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("folderMade");
    // After a kill while copying or clearing, the new folder is not in place yet, and the clean-up
    // must remove it. After the rename, the folder is a finished account set that is only missing
    // its list entry, and it stays.
    QTest::newRow("template copied") << "create.copied" << false;
    QTest::newRow("copy emptied") << "create.cleared" << false;
    QTest::newRow("renamed into place, not listed yet") << "create.renamed" << true;
}

void TestCrashSafety::killedCreation() {
    QFETCH(QString, step);
    QFETCH(bool, folderMade);
    const Run run = runHelper(
        {m_home->path(), step, QStringLiteral("create"), QStringLiteral("新账套"), QStringLiteral("neu")});
    // Every row names a step, so the helper must always have been killed.
    QVERIFY2(run.killed, qPrintable(run.output));

    // The next start: the chooser's clean-up. "abc" is listed; the half-made folder goes, a
    // finished account set stays even without its list entry.
    const QStringList kept = AccountSets::removeUnlistedFolders({QStringLiteral("abc")});
    QStringList left =
        QDir(appPaths().dataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    left.sort();
    QCOMPARE(left, folderMade ? (QStringList{QStringLiteral("abc"), QStringLiteral("neu")})
                              : QStringList{QStringLiteral("abc")});
    QCOMPARE(kept, folderMade ? QStringList{QStringLiteral("neu")} : QStringList());

    // Creating it again lists it: the account set left behind, after a question, or a new one.
    ScriptedDialogService dialogs;
    // The input the creation asks for is answered from the queue. The Yes is queued only when the
    // folder was left behind, for the question about taking it over; pendingAnswers being 0 at the
    // end shows it was used.
    dialogs.queueInput(QStringLiteral("537"));
    if (folderMade)
        dialogs.queueAnswer(true);
    DataModule dm;
    AccountSets sets(dm);
    // The callback fills in the name and folder of the new account set, and returns true to go on.
    QVERIFY(sets.create([](NewAccountSet &details) {
        details.name = QStringLiteral("新账套");
        details.folder = QStringLiteral("neu");
        return true;
    }));
    QCOMPARE(dialogs.lastMessage().text, QStringLiteral("创建成功！"));
    // The new account set must now be listed in main.mdb under its folder, with its name.
    QCOMPARE(scalar(appPaths().dataFolder + QStringLiteral("main.mdb"),
                    QStringLiteral("select ztm from ztlb where ztdir = 'neu'")),
             QStringLiteral("新账套"));
    QVERIFY(AccountSetBackup::holdsAccountSet(appPaths().dataFolder + QStringLiteral("neu/data.mdb")));
    QCOMPARE(dialogs.pendingAnswers(), 0);
    // The DataModule's connections are closed here, before cleanup removes the home.
    dm.closeConnections();
}

void TestCrashSafety::fullDisk_data() {
    QTest::addColumn<QString>("work");
    QTest::newRow("backup to a full disk") << "backup";
    QTest::newRow("restore on a full disk") << "restore";
}

// On a small file system of its own (tmpfs in a mount namespace, where the machine lets an
// ordinary process make one): the work fails, what was committed stays, nothing partial is left.
void TestCrashSafety::fullDisk() {
    QFETCH(QString, work);
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("no unshare on this machine");
    // A trial run of true in a user and mount namespace; a non-zero result means this machine does
    // not allow one, and the test is skipped.
    if (QProcess::execute(unshare, {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                    QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
        QSKIP("this machine does not allow a mount namespace");

    // The live account set holds No-OLD and the backup holds No-NEW, so the output shows which
    // side survived.
    const QString backup = prepareOldAndNew();
    QTemporaryDir small;
    const QString mount = small.path();
    const QString helper = QStringLiteral(CRASHSTEP_EXE);
    QString script;
    // Both scripts exit 99 when the tmpfs cannot be mounted. They print the helper's exit code as
    // "exit N", then the line "left" followed by the names still in the folder. The restore script
    // first copies the account set onto the tmpfs (exit 98 if that fails) and afterwards prints
    // its note list with the count work.
    if (work == QLatin1String("backup")) {
        // Room for a little of the database only.
        script = QStringLiteral("mount -t tmpfs -o size=64k tmpfs '%1' || exit 99\n"
                                "'%2' '%3' - backup abc '%1/abc.LumBak'; echo \"exit $?\"\n"
                                "echo left; ls -A '%1'\n")
                     .arg(mount, helper, m_home->path());
    } else {
        // The account set fits, its restored copy does not.
        script = QStringLiteral(
                     "mount -t tmpfs -o size=10m tmpfs '%1' || exit 99\n"
                     "mkdir -p '%1/home/data' && cp -a '%4' '%1/home/data/abc' || exit 98\n"
                     "'%2' '%1/home' - restore abc '%3'; echo \"exit $?\"\n"
                     "'%2' '%1/home' - count '%1/home/data/abc/data.mdb' 'select list(djbh) from shdzb'\n"
                     "echo left; ls -A '%1/home/data/abc'\n")
                     .arg(mount, helper, backup, m_folder.chopped(1));
    }
    QProcess p;
    // The mount and the helper run inside one unshare, so they share the namespace. The tmpfs goes
    // away with it, which leaves the printed output as the only record of what was left.
    p.start(unshare, {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                      QStringLiteral("sh"), QStringLiteral("-c"), script});
    QVERIFY(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Only a failed mount gives 99, which means the machine cannot run the test. A failed copy
    // (98) goes on and fails at the exit check below.
    if (p.exitCode() == 99)
        QSKIP("this machine does not allow a tmpfs in a mount namespace");
    // The helper must have failed with exit code 1, not crashed or succeeded.
    QVERIFY2(out.contains(QStringLiteral("exit 1\n")), qPrintable(out));
    // Everything after the first "left" line is the ls output, one name per line, and it is empty
    // when nothing is left.
    const QStringList left = out.section(QStringLiteral("left\n"), 1).split(u'\n', Qt::SkipEmptyParts);
    if (work == QLatin1String("backup")) {
        QVERIFY2(out.contains(QStringLiteral("free disk space exhausted")), qPrintable(out));
        QCOMPARE(left, QStringList());
    } else {
        QVERIFY2(out.contains(QStringLiteral("not enough free space")), qPrintable(out));
        // The note list read after the failed restore is still No-OLD, so the committed data
        // stayed.
        QVERIFY2(out.contains(QStringLiteral("No-OLD\n")), qPrintable(out));
        // Only the two live database files remain, with no partial restored copy beside them.
        QCOMPARE(left, (QStringList{QStringLiteral("data.mdb"), QStringLiteral("dymb.mdb")}));
    }
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
