/*
 * Tests how ProgramFolder picks the folder a run keeps its data in, and how it fills a user's
 * folder from shared program files. The choice test builds a bin folder in a temporary root, with
 * portable files beside it, files under share/lumora, or none. It hands choose a writability
 * predicate that refuses exactly one path, so no real permissions are needed. The makeFromShared
 * tests work on real files: protect makes the shared tree read-only like installed files. They
 * check that copies are owner-writable, that a later run adds, restores and overwrites nothing,
 * and that a failed copy is reported.
 */
#include "FirebirdConnection.h"
#include "FirebirdTransaction.h"
#include "ProgramFolder.h"
#include "TestHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the parent folders first, because QFile::open does not create them; returns false if
// opening fails or if fewer bytes than the content were written.
bool writeFile(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    // A missing or unreadable file gives an empty QByteArray, so two missing files compare equal;
    // callers that need the file to exist check QFile::exists separately.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Protects every file and folder below `folder` as a system's installed files are, or lets the
// owner write them again.
void protect(const QString &folder, bool readOnly) {
    // With readOnly the extra bit is the empty set, so folders become read and execute and files
    // read only, for owner and others; otherwise WriteOwner is added to both.
    const QFile::Permissions write = readOnly ? QFile::Permissions() : QFile::WriteOwner;
    // The iterator yields the entries below `folder` but not `folder` itself, so the top folder
    // keeps its own permissions.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders keep the execute bits, without which the files below them could not be reached;
        // group bits are not set at all, since setPermissions sets exactly the flags given.
        QFile::setPermissions(path, it.fileInfo().isDir() ? QFile::ReadOwner | QFile::ExeOwner |
                                                                QFile::ReadOther | QFile::ExeOther | write
                                                          : QFile::ReadOwner | QFile::ReadOther | write);
    }
}

} // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void userFolderMadeFromSharedFilesOnce();
    void interruptedFirstStartFinished();
};

// Each row names the layout to build, the one path below bin/ that the predicate refuses, whether
// --home is given, and the expected folder and shared folder as keys into the map in choice(). ""
// refuses bin/ itself; "-" refuses bin/-, which the test never builds.
void TestProgramFolder::choice_data() {
    QTest::addColumn<QString>("layout");      // portable: files beside the executable; installed:
                                              // in ../share/lumora; bare: none
    QTest::addColumn<QString>("notWritable"); // below the executable's folder; "-": all writable
    QTest::addColumn<bool>("home");           // --home given
    QTest::addColumn<QString>("folder");      // exe, user or home
    QTest::addColumn<QString>("shared");      // "", exe or installed

    QTest::newRow("portable") << "portable"
                              << "-" << false << "exe"
                              << "";
    // Refusing bin itself, as on a read-only medium, sends the data to the user folder, and the
    // portable files beside the executable become its shared source.
    QTest::newRow("portable on a read-only medium") << "portable"
                                                    << "" << false << "user"
                                                    << "exe";
    QTest::newRow("portable, data read-only") << "portable"
                                              << "data" << false << "user"
                                              << "exe";
    QTest::newRow("portable, settings database read-only") << "portable"
                                                           << "data/main.mdb" << false << "user"
                                                           << "exe";
    QTest::newRow("portable, set read-only") << "portable"
                                             << "set" << false << "user"
                                             << "exe";
    // The system's folders are writable for root, and still not the place for anybody's data.
    QTest::newRow("installed") << "installed"
                               << "-" << false << "user"
                               << "installed";
    QTest::newRow("installed, read-only") << "installed"
                                          << "" << false << "user"
                                          << "installed";
    // With --home the home folder wins even over a portable layout whose bin folder is refused,
    // and no shared folder is expected.
    QTest::newRow("home over portable") << "portable"
                                        << "" << true << "home"
                                        << "";
    QTest::newRow("home over installed") << "installed"
                                         << "-" << true << "home"
                                         << "";
    // With no program files anywhere, bin itself is the folder and nothing is shared.
    QTest::newRow("no program files: as it is") << "bare"
                                                << "-" << false << "exe"
                                                << "";
}

void TestProgramFolder::choice() {
    QFETCH(QString, layout);
    QFETCH(QString, notWritable);
    QFETCH(bool, home);
    QFETCH(QString, folder);
    QFETCH(QString, shared);

    // Every path lives below one temporary root that is removed when the test ends; `user` only
    // stands for a per-user data folder and is a path under that root.
    QTemporaryDir root;
    const QString prefix = root.path() + u'/';
    const QString exe = prefix + QStringLiteral("bin/");
    const QString installed = prefix + QStringLiteral("share/lumora/");
    const QString user = prefix + QStringLiteral("user/.local/share/lumora/");
    const QString homeFolder = prefix + QStringLiteral("elsewhere/");
    QVERIFY(QDir().mkpath(exe));
    if (layout == QLatin1String("portable")) {
        QVERIFY(writeFile(exe + QStringLiteral("defzt/data.mdb"), "x"));
        QVERIFY(writeFile(exe + QStringLiteral("data/main.mdb"), "x"));
        QVERIFY(QDir().mkpath(exe + QStringLiteral("set")));
    } else if (layout == QLatin1String("installed")) {
        QVERIFY(writeFile(installed + QStringLiteral("defzt/data.mdb"), "x"));
    }
    // cleanPath drops the trailing slash, and the lambda cleans the queried path too. So for
    // example exe + "data" and exe + "data/" both match ".../bin/data", and "" matches the bin
    // folder however choose spells it.
    const QString refused = QDir::cleanPath(exe + notWritable);
    const auto isWritable = [&](const QString &path) { return QDir::cleanPath(path) != refused; };

    // An empty home string means --home was not given.
    const ProgramFolder::Place place =
        ProgramFolder::choose(home ? homeFolder : QString(), exe, user, isWritable);
    // The "" key maps to an empty string, so rows that expect no shared folder compare
    // sharedFolder with an empty QString.
    const QMap<QString, QString> folders{
        {"exe", exe}, {"user", user}, {"home", homeFolder}, {"installed", installed}, {"", ""}};
    QCOMPARE(place.folder, folders.value(folder));
    QCOMPARE(place.sharedFolder, folders.value(shared));
}

void TestProgramFolder::userFolderMadeFromSharedFilesOnce() {
    // The installed files: a settings database, the template account set and a template, all
    // protected; the user's folder does not exist yet.
    TestHome installed;
    // The loop below expects the settings database and both defzt databases to come from
    // TestHome's folder; only the template is written here.
    const QString shared = installed.path();
    QVERIFY(writeFile(shared + QStringLiteral("templates/ShdMb/送货单.fr3"), "shipped"));
    // Protected before the copy, so the copies must still end up writable even though every source
    // is read-only.
    protect(shared, true);
    QTemporaryDir userRoot;
    // This lumora folder does not exist yet; makeFromShared has to create it.
    const QString user = userRoot.path() + QStringLiteral("/lumora/");

    QString error;
    QVERIFY2(ProgramFolder::makeFromShared(shared, user, &error), qPrintable(error));
    for (const char *file :
         {"data/main.mdb", "defzt/data.mdb", "defzt/dymb.mdb", "templates/ShdMb/送货单.fr3"}) {
        const QString copy = user + QString::fromUtf8(file);
        QVERIFY2(QFile::exists(copy), file);
        QCOMPARE(readFile(copy), readFile(shared + QString::fromUtf8(file)));
        // The user must be able to change settings and templates, so the owner's write bit is
        // required on each copy.
        QVERIFY2(QFile::permissions(copy).testFlag(QFile::WriteOwner), file);
    }
    // The copied settings database takes an account set, as the first start needs it to.
    {
        // Scoped so that the transaction and then the connection are destroyed before the file is
        // read below. The inserted row makes the user's settings database differ from the shared
        // one.
        FirebirdConnection settings;
        settings.open(user + QStringLiteral("data/main.mdb"));
        FirebirdTransaction transaction(settings);
        transaction.execute(
            QStringLiteral("insert into ztlb (ztm, ztdir, jlrq) values ('甲', 'a1', current_timestamp)"));
        transaction.commit();
    }

    // What the user changed or removed stays so, and a newer installation changes nothing.
    QVERIFY(writeFile(user + QStringLiteral("templates/ShdMb/送货单.fr3"), "changed by the user"));
    QVERIFY(QFile::remove(user + QStringLiteral("defzt/dymb.mdb")));
    // Taken after the insert, so the later comparison shows the second run did not replace the
    // settings database with the shared copy.
    const QByteArray settingsBefore = readFile(user + QStringLiteral("data/main.mdb"));
    // The shared tree has to be writable again before a newer template can be added to it.
    protect(shared, false);
    QVERIFY(writeFile(shared + QStringLiteral("templates/ShdMb/新模板.fr3"), "new"));
    // The user folder already exists, so this run has to leave it as it is: the new template is
    // not copied, the removed file not restored, the changed one not overwritten.
    QVERIFY2(ProgramFolder::makeFromShared(shared, user, &error), qPrintable(error));
    QCOMPARE(readFile(user + QStringLiteral("templates/ShdMb/送货单.fr3")),
             QByteArray("changed by the user"));
    QVERIFY(!QFile::exists(user + QStringLiteral("defzt/dymb.mdb")));
    QVERIFY(!QFile::exists(user + QStringLiteral("templates/ShdMb/新模板.fr3")));
    QCOMPARE(readFile(user + QStringLiteral("data/main.mdb")), settingsBefore);
}

void TestProgramFolder::interruptedFirstStartFinished() {
    // A first start that ended before the settings database was copied: the next one copies
    // what is missing and keeps what is there.
    TestHome installed;
    QTemporaryDir user;
    const QString folder = user.path() + u'/';
    // Only this file exists, as after a first start that stopped part way. Its content differs
    // from the shared one, so keeping it shows.
    QVERIFY(writeFile(folder + QStringLiteral("defzt/data.mdb"), "kept"));
    QString error;
    QVERIFY2(ProgramFolder::makeFromShared(installed.path(), folder, &error), qPrintable(error));
    QCOMPARE(readFile(folder + QStringLiteral("defzt/data.mdb")), QByteArray("kept"));
    QCOMPARE(readFile(folder + QStringLiteral("defzt/dymb.mdb")),
             readFile(installed.path() + QStringLiteral("defzt/dymb.mdb")));
    QCOMPARE(readFile(folder + QStringLiteral("data/main.mdb")),
             readFile(installed.path() + QStringLiteral("data/main.mdb")));

    // Installed files that cannot be read: the failure is reported, the folder stays unfinished.
    QTemporaryDir empty;
    QTemporaryDir other;
    // An empty shared folder has none of the files to copy, so the call has to fail, fill `error`,
    // and leave no settings database in the target.
    QVERIFY(!ProgramFolder::makeFromShared(empty.path(), other.path(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(other.path() + QStringLiteral("/data/main.mdb")));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
