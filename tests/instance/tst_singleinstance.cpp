// One running instance per program folder: a second start on the same folder (however it is
// spelled) asks the first to come to the front and ends; a holder that does not answer is
// reported; a lock left by a killed holder, or copied along with the folder, is taken over; the
// real program ends its second start quietly.
#include "SingleInstance.h"
#include "TestHome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A helper process on `folder`; its first line of output says how it started.
struct Instance {
    explicit Instance(const QString &folder, const QStringList &more = {}) {
        process.start(QStringLiteral(INSTANCE_HELPER), QStringList{folder} + more);
    }
    ~Instance() {
        if (process.state() != QProcess::NotRunning) {
            process.closeWriteChannel();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    }
    QByteArray nextLine(int timeoutMs = 15000) {
        while (!process.canReadLine() && process.waitForReadyRead(timeoutMs)) {
        }
        return process.readLine().trimmed();
    }
    QProcess process;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondStartActivatesTheFirst();
    void killedHolderIsTakenOver();
    void holderThatDoesNotAnswer();
    void programEndsItsSecondStart();
};

void TestSingleInstance::secondStartActivatesTheFirst() {
    QTemporaryDir folder;
    Instance first(folder.path());
    QCOMPARE(first.nextLine(), QByteArray("first"));
    QVERIFY(QFile::exists(SingleInstance::lockFileName(folder.path())));

    Instance second(folder.path());
    QCOMPARE(second.nextLine(), QByteArray("activated"));
    QVERIFY(second.process.waitForFinished(10000));
    QCOMPARE(second.process.exitCode(), 0);
    QCOMPARE(first.nextLine(), QByteArray("activate"));

    // The same folder by another path.
    QVERIFY(QFile::link(folder.path(), folder.path() + QStringLiteral("-link")));
    Instance third(folder.path() + QStringLiteral("-link/./"));
    QCOMPARE(third.nextLine(), QByteArray("activated"));
    QCOMPARE(first.nextLine(), QByteArray("activate"));
    QFile::remove(folder.path() + QStringLiteral("-link"));

    // Another folder is another instance.
    QTemporaryDir other;
    Instance elsewhere(other.path());
    QCOMPARE(elsewhere.nextLine(), QByteArray("first"));
    QVERIFY(first.process.state() == QProcess::Running);
}

void TestSingleInstance::killedHolderIsTakenOver() {
    QTemporaryDir folder;
    {
        Instance killed(folder.path());
        QCOMPARE(killed.nextLine(), QByteArray("first"));
        killed.process.kill(); // SIGKILL: no chance to remove lock or socket
        QVERIFY(killed.process.waitForFinished(10000));
    }
    QVERIFY(QFile::exists(SingleInstance::lockFileName(folder.path())));
    Instance next(folder.path());
    QCOMPARE(next.nextLine(), QByteArray("first"));
    // And it answers on the socket the killed one left behind.
    Instance later(folder.path());
    QCOMPARE(later.nextLine(), QByteArray("activated"));
    QCOMPARE(next.nextLine(), QByteArray("activate"));

    // A copy of the folder made while it runs carries the lock of a live process along.
    QTemporaryDir copy;
    QVERIFY(
        QFile::copy(SingleInstance::lockFileName(folder.path()), SingleInstance::lockFileName(copy.path())));
    Instance inCopy(copy.path());
    QCOMPARE(inCopy.nextLine(), QByteArray("first"));
    QCOMPARE(next.process.state(), QProcess::Running);
}

void TestSingleInstance::holderThatDoesNotAnswer() {
    QTemporaryDir folder;
    Instance deaf(folder.path(), {QStringLiteral("--deaf")});
    QCOMPARE(deaf.nextLine(), QByteArray("holding"));
    Instance second(folder.path());
    QCOMPARE(second.nextLine(), QByteArray("no answer"));
    QVERIFY(second.process.waitForFinished(10000));
    QCOMPARE(second.process.exitCode(), 1);
    QCOMPARE(SingleInstance::alreadyRunningText(),
             QStringLiteral("软件已经在运行！请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！"));
}

void TestSingleInstance::programEndsItsSecondStart() {
    TestHome home;
    const QString program = TestHome::builtProgramFolder() + QStringLiteral("lumora");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {QStringLiteral("--home"), home.path()});
    QVERIFY(first.waitForStarted());
    // It takes the folder before it touches any file there.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(SingleInstance::lockFileName(home.path())), 20000);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {QStringLiteral("--home"), home.path()});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(!second.readAllStandardError().contains("lock"), "the second start reached the database");
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(!QFile::exists(SingleInstance::lockFileName(home.path())));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
