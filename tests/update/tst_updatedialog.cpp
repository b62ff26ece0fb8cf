// The update's dialog: what it looks like, what it asks and tells on each outcome, the stop
// button, and the program ending without the close question after a successful update.
#include "DataModule.h"
#include "FormRegistry.h"
#include "GlobalInfo.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "ScriptedDialogService.h"
#include "TestUpdateServer.h"
#include "UpdateBench.h"
#include "UpdateDialog.h"
#include "UpdateTexts.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {

// The one button that starts a check and stops a running one; its caption tells which of the two
// it does.
QPushButton *button(QWidget *dialog) {
    return child<QPushButton>(dialog, "btn1");
}

// The label that shows check and download progress, hidden while idle.
QLabel *progressText(QWidget *dialog) {
    return child<QLabel>(dialog, "lbl1");
}

// The dialog at rest: the first caption, no progress text.
bool atRest(QWidget *dialog) {
    return button(dialog)->text() == UpdateTexts::checkButton() && progressText(dialog)->isHidden();
}

} // namespace

// Each test gets a fresh program folder and a fresh scripted dialog service; cleanup fails a test
// if a message box was shown unexpectedly or a queued answer was left unused.
class TestUpdateDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void looksAsDescribed();
    void outcomesAreTold_data();
    void outcomesAreTold();
    void stopAsksFirst_data();
    void stopAsksFirst();
    void successEndsTheProgramWithoutQuestion();

private:
    std::unique_ptr<UpdateBench> m_bench;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
};

void TestUpdateDialog::initTestCase() {
    // One bench for the whole run, so the key is made and the new build packed only once; init()
    // only resets the folder.
    m_bench = std::make_unique<UpdateBench>();
}

void TestUpdateDialog::init() {
    m_bench->resetFolder();
    m_dialogs = std::make_unique<ScriptedDialogService>();
}

void TestUpdateDialog::cleanup() {
    // The watchers, the registered form and the close question are reset before the checks,
    // because a failing QCOMPARE returns at once and would otherwise leave that state to the next
    // test.
    stopModalWatchers();
    FormRegistry::remove(QStringLiteral("UpdateDialog"));
    setAskOnClose(true);
    QCOMPARE(m_dialogs->unexpectedCalls(), 0);
    QCOMPARE(m_dialogs->pendingAnswers(), 0);
    m_dialogs.reset();
}

void TestUpdateDialog::looksAsDescribed() {
    // Empty settings suffice because nothing is fetched here.
    UpdateDialog dialog(UpdateSettings{});
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("软件在线升级"));
    QVERIFY(child<QWidget>(&dialog, "pnl1"));
    QCOMPARE(child<QLabel>(dialog.findChild<QWidget *>(QStringLiteral("pnl1")), "lblCaption")->text(),
             QStringLiteral("    软件在线升级"));
    QVERIFY(child<QProgressBar>(&dialog, "pb1"));
    QVERIFY(atRest(&dialog));
    QVERIFY(!dialog.isSizeable());
    QVERIFY(!dialog.hasUpdate());
    // The longest progress text fits without the dialog growing.
    const QSize size = dialog.size();
    progressText(&dialog)->setText(UpdateTexts::downloaded(123456789, 123456789));
    progressText(&dialog)->show();
    // Lets the layout react to the new text before the sizes are compared.
    QCoreApplication::processEvents();
    QCOMPARE(dialog.size(), size);
    QVERIFY(progressText(&dialog)->width() >= progressText(&dialog)->sizeHint().width());
}

void TestUpdateDialog::outcomesAreTold_data() {
    QTest::addColumn<QByteArray>("versionFile");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("selfUpdate");
    QTest::addColumn<bool>("wantsUpdate");
    QTest::addColumn<bool>("soundSignature");
    QTest::addColumn<QStringList>("said");
    const QString ask = UpdateTexts::askUpgrade();
    // The version file carries the build on offer: "100" equals OldBuild, so nothing is newer; "0"
    // is the busy-server answer; "200" is NewBuild.
    QTest::newRow("up to date") << QByteArray("100") << true << true << false << true
                                << QStringList{UpdateTexts::upToDate()};
    QTest::newRow("server busy") << QByteArray("0") << true << true << false << true
                                 << QStringList{UpdateTexts::serverBusy()};
    // Not reachable: the check fails before any question is asked.
    QTest::newRow("no server") << QByteArray("200") << false << true << false << true
                               << QStringList{UpdateTexts::checkFailed()};
    // Answered No: only the question is shown.
    QTest::newRow("declined") << QByteArray("200") << true << true << false << true << QStringList{ask};
    // Answered Yes without self-update: the dialog says the update comes through the system's
    // packages.
    QTest::newRow("installed by the system's packages")
        << QByteArray("200") << true << false << true << true
        << QStringList{ask, UpdateTexts::installedByPackage()};
    // Answered Yes, but the signature does not verify, so the downloaded file is refused.
    QTest::newRow("a packet that fails its check") << QByteArray("200") << true << true << true << false
                                                   << QStringList{ask, UpdateTexts::checkOfFileFailed()};
}

void TestUpdateDialog::outcomesAreTold() {
    QFETCH(QByteArray, versionFile);
    QFETCH(bool, reachable);
    QFETCH(bool, selfUpdate);
    QFETCH(bool, wantsUpdate);
    QFETCH(bool, soundSignature);
    QFETCH(QStringList, said);
    TestUpdateServer server;
    m_bench->publishNewBuild(server);
    // Replaces the version file publishNewBuild() set, since serve() overwrites the same path.
    server.serve(TestUpdateServer::folder() + QStringLiteral("vertxt.html"),
                 TestUpdateServer::Response::with(versionFile));
    if (!soundSignature)
        server.serve(TestUpdateServer::folder() + QStringLiteral("app.zip.sig"),
                     TestUpdateServer::Response::with(QByteArray(64, 'x')));
    UpdateSettings settings = m_bench->settingsFor(server);
    settings.selfUpdate = selfUpdate;
    if (!reachable) {
        // It listens only to obtain a free port; the server is destroyed at the end of this block,
        // so the address then refuses connections.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        settings.setServerAddress(QStringLiteral("https://127.0.0.1:%1").arg(closed.serverPort()));
    }
    // Only rows that begin with the question queue an answer, since cleanup checks that none is
    // left.
    if (said.first() == UpdateTexts::askUpgrade())
        m_dialogs->queueAnswer(wantsUpdate);

    UpdateDialog dialog(settings);
    dialog.show();
    // The caption and the checking text are checked right after the click, before any network
    // reply.
    button(&dialog)->click();
    QCOMPARE(button(&dialog)->text(), UpdateTexts::stopButton());
    QVERIFY(progressText(&dialog)->isVisible());
    QCOMPARE(progressText(&dialog)->text(), UpdateTexts::checking());
    // The whole list is compared, so an extra message fails the row.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->texts(), said, 20000);
    QTRY_VERIFY(atRest(&dialog));
    // Whatever the outcome, the dialog returns to rest, stays open, reports no update, and leaves
    // the program folder untouched.
    QCOMPARE(dialog.session().state(), UpdateSession::State::None);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.hasUpdate());
    QVERIFY(m_bench->programUnchanged());
}

void TestUpdateDialog::stopAsksFirst_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("stop");
    QTest::newRow("the button, then No") << false << false;
    QTest::newRow("the button, then Yes") << false << true;
    QTest::newRow("Escape, then Yes") << true << true;
}

void TestUpdateDialog::stopAsksFirst() {
    QFETCH(bool, byEscape);
    QFETCH(bool, stop);
    TestUpdateServer server;
    m_bench->publishNewBuild(server);
    // Timed pieces make downloadProgress fire while the transfer still runs, so the press lands in
    // the middle of the download.
    TestUpdateServer::Response trickle = TestUpdateServer::Response::with(m_bench->newPacket());
    trickle.trickleMs = 20;
    trickle.trickleBytes = 64 * 1024;
    server.serve(TestUpdateServer::folder() + QStringLiteral("app.zip"), trickle);
    UpdateDialog dialog(m_bench->settingsFor(server));
    QSignalSpy done(&dialog, &QDialog::finished);
    QStringList progressTexts;
    bool pressed = false;
    // The button or Escape is pressed once, on the first progress signal; later signals only
    // record the text, so the last recorded text is the final progress.
    connect(&dialog.session(), &UpdateSession::downloadProgress, this, [&] {
        progressTexts << progressText(&dialog)->text();
        if (pressed)
            return;
        pressed = true;
        if (byEscape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            button(&dialog)->click();
    });
    m_dialogs->queueAnswer(true); // the new build, yes
    // The answer to the cancel question: true stops the download, false lets it go on.
    m_dialogs->queueAnswer(stop);
    dialog.setShownModally(true); // as the menu opens it, where Escape means cancel
    dialog.show();
    button(&dialog)->click();

    // After Yes, the download is reported as failed and cancelled, and the dialog goes back to
    // rest without finishing or touching the program.
    if (stop) {
        const QStringList said{UpdateTexts::askUpgrade(), UpdateTexts::askCancel(),
                               UpdateTexts::downloadFailed() + UpdateTexts::cancelled()};
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->texts(), said, 20000);
        QTRY_VERIFY(atRest(&dialog));
        QVERIFY(dialog.isVisible());
        QVERIFY(done.isEmpty());
        QVERIFY(m_bench->programUnchanged());
        return;
    }
    // Answered No: the download goes on to the end, and the update with it.
    QVERIFY(done.wait(20000));
    QCOMPARE(m_dialogs->texts(),
             (QStringList{UpdateTexts::askUpgrade(), UpdateTexts::askCancel(), UpdateTexts::succeeded()}));
    QVERIFY(dialog.hasUpdate());
    QVERIFY(UpdateBench::readFile(m_bench->program()) == m_bench->newProgram());
    const qint64 size = m_bench->newPacket().size();
    // The final text shows the whole packet on both sides; the second compare pins the exact
    // wording with the size filled into both places.
    QCOMPARE(progressTexts.last(), UpdateTexts::downloaded(size, size));
    QCOMPARE(progressTexts.last(), QStringLiteral("已下载%1bytes   / %1bytes。 ").arg(size));
}

void TestUpdateDialog::successEndsTheProgramWithoutQuestion() {
    TestUpdateServer server;
    m_bench->publishNewBuild(server);
    const UpdateSettings settings = m_bench->settingsFor(server);
    // The menu action opens the dialog through FormRegistry, so this factory makes it use the test
    // server's settings; cleanup removes it.
    FormRegistry::add(QStringLiteral("UpdateDialog"),
                      [settings](QWidget *parent) { return new UpdateDialog(settings, parent); });
    DataModule dm;
    MainWindow window(dm, MainWindow::StartUp::Skip);
    window.show();
    QSignalSpy closed(&window, &QObject::destroyed);
    bool pressedWhileReplacing = false;
    // The callback gets the dialog as it opens modally and clicks its button to start the check.
    whenModal(QStringLiteral("FrmUpdateForm"), [&](QWidget *dialog) {
        auto *update = static_cast<UpdateDialog *>(dialog);
        // Pressing the button while the files are replaced does nothing, not even ask.
        connect(&update->session(), &UpdateSession::stateChanged, update,
                [&, update](UpdateSession::State state) {
                    if (state != UpdateSession::State::UpdatingFile)
                        return;
                    pressedWhileReplacing = true;
                    button(update)->click();
                });
        button(update)->click();
    });
    // One Yes for the upgrade question; any further question, such as one prompted by the click
    // during replacement, would count as unexpected in cleanup.
    m_dialogs->queueAnswer(true);
    // The checks that follow do not wait, so they rely on trigger() returning only after the
    // update has run in the modal dialog.
    window.findChild<QAction *>(QStringLiteral("actUpdate"))->trigger();

    QCOMPARE(m_dialogs->texts(), (QStringList{UpdateTexts::askUpgrade(), UpdateTexts::succeeded()}));
    QVERIFY(pressedWhileReplacing);
    QVERIFY(UpdateBench::readFile(m_bench->program()) == m_bench->newProgram());
    // A successful update turns off the close question, so the window can close without asking.
    QVERIFY(!askOnClose());
    // The main window closes by itself, without "确认要关闭软件吗？" (which would be unexpected).
    QTRY_VERIFY(!window.isVisible());
}

QTEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
