// A request to end the process reaches the main thread as a call, whichever thread the kernel
// would have picked, and no other thread is interrupted by it.
#include "TerminationSignalHandler.h"

#include <QtTest>

#include <csignal>
#include <thread>

class TestTerminationSignal : public QObject {
    Q_OBJECT
private slots:
    void signalsArriveOnTheMainThread_data();
    void signalsArriveOnTheMainThread();
};

void TestTerminationSignal::signalsArriveOnTheMainThread_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestTerminationSignal::signalsArriveOnTheMainThread() {
    QFETCH(int, signal);
    int calls = 0;
    QThread *callingThread = nullptr;
    TerminationSignalHandler handler([&] {
        ++calls;
        callingThread = QThread::currentThread();
    });
    // A thread made after the handler, like the engine's, must not take the signal itself.
    sigset_t blocked;
    std::thread other([&blocked] { pthread_sigmask(SIG_BLOCK, nullptr, &blocked); });
    other.join();
    QVERIFY(sigismember(&blocked, signal));

    ::kill(::getpid(), signal);
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
    QCOMPARE(callingThread, QThread::currentThread());
}

int main(int argc, char *argv[]) {
    // As the program does: before the test library starts its own threads.
    TerminationSignalHandler::blockTerminationSignals();
    QCoreApplication app(argc, argv);
    TestTerminationSignal test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_terminationsignal.moc"
