// The online update against a server on 127.0.0.1: the version check's outcomes, a whole update
// of a copied program, and the faults of network, packet and signature, each of which must leave
// the program byte for byte as it was and no temporary file behind.
#include "BuildInfo.h"
#include "ProgramSwap.h"
#include "TestUpdateServer.h"
#include "UpdateBench.h"
#include "UpdatePacket.h"
#include "UpdateSession.h"
#include "UpdateSignature.h"
#include "UpdateTexts.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Shorthand for the build number that the bench's new program carries.
constexpr qint64 NewBuild = UpdateBench::NewBuild;

QByteArray readFile(const QString &path) {
    return UpdateBench::readFile(path);
}

// A failing QVERIFY here returns from this helper only, not from the test that called it.
void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A change to the published update or to the settings, made before the update runs.
using Fault = std::function<void(TestUpdateServer &, UpdateSettings &)>;

} // namespace

// Registers Fault with the meta-type system so it can be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Fault)

class TestUpdateSession : public QObject {
    Q_OBJECT
private slots:
    // Builds the bench once for all test functions; init() only resets its folder between rows.
    void initTestCase();
    void init();
    void checkNews_data();
    void checkNews();
    void updateReplacesTheProgram();
    void faultsLeaveTheProgramAlone_data();
    void faultsLeaveTheProgramAlone();
    void cancelStopsTheDownload();
    void packagedBuildReplacesNothing();
    void programUpdatesItselfEndToEnd();

private:
    // Runs check, download and replacement as far as they succeed; the last step's outcome.
    QPair<bool, QString> runUpdate(UpdateSession &session);

    // Shared by every test; it owns the copied old and new programs, the signed packet and the
    // key.
    std::unique_ptr<UpdateBench> m_bench;
};

void TestUpdateSession::initTestCase() {
    m_bench = std::make_unique<UpdateBench>();
    QVERIFY(!m_bench->oldProgram().isEmpty() && !m_bench->newProgram().isEmpty());
    QVERIFY(m_bench->oldProgram() != m_bench->newProgram());
}

void TestUpdateSession::init() {
    m_bench->resetFolder();
}

QPair<bool, QString> TestUpdateSession::runUpdate(UpdateSession &session) {
    // The spies are attached before the calls so that a signal emitted during the call itself is
    // still recorded.
    QSignalSpy news(&session, &UpdateSession::newsChecked);
    QSignalSpy downloaded(&session, &UpdateSession::downloadFinished);
    QSignalSpy replaced(&session, &UpdateSession::replaceFinished);
    // Each stage starts only when the one before it has reported success. Argument 0 of each
    // signal is the outcome and argument 1 its text, which becomes the returned message.
    session.checkNews();
    if (!news.wait(10000))
        return {false, QStringLiteral("no news")};
    // Any answer other than Newer ends the run and reports that answer's text.
    if (news.first().at(0).value<UpdateSession::News>() != UpdateSession::News::Newer)
        return {false, news.first().at(1).toString()};
    session.downloadFile();
    if (!downloaded.wait(20000))
        return {false, QStringLiteral("no end of the download")};
    if (!downloaded.first().at(0).toBool())
        return {false, downloaded.first().at(1).toString()};
    session.replaceFile();
    if (!replaced.wait(20000))
        return {false, QStringLiteral("no end of the replacement")};
    // When the run gets this far, the replacement's own result and text are returned; the message
    // is empty on success.
    return {replaced.first().at(0).toBool(), replaced.first().at(1).toString()};
}

void TestUpdateSession::checkNews_data() {
    QTest::addColumn<QByteArray>("versionFile");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<UpdateSession::News>("news");
    QTest::addColumn<QString>("message");
    using News = UpdateSession::News;
    // A fault that changes nothing, for rows where only the version file differs.
    const Fault none = [](TestUpdateServer &, UpdateSettings &) {};
    const QString failed = UpdateTexts::checkFailed();
    // checkNews() sets the running build to 201110171405, so equal or lower numbers are Current.
    QTest::newRow("the same build") << QByteArray("201110171405") << none << News::Current
                                    << UpdateTexts::upToDate();
    QTest::newRow("an older build") << QByteArray("201110171404") << none << News::Current
                                    << UpdateTexts::upToDate();
    QTest::newRow("a newer build") << QByteArray("201110171406\r\n") << none << News::Newer
                                   << UpdateTexts::askUpgrade();
    QTest::newRow("busy") << QByteArray("0") << none << News::Busy << UpdateTexts::serverBusy();
    QTest::newRow("not a number") << QByteArray("<html>升级</html>") << none << News::Failed << failed;
    // The published version file is replaced by a 404, so the empty versionFile column is never
    // read.
    QTest::newRow("no version file") << QByteArray() << Fault([](TestUpdateServer &server, UpdateSettings &) {
        TestUpdateServer::Response missing;
        missing.status = 404;
        missing.body = "";
        server.serve(TestUpdateServer::folder() + QStringLiteral("vertxt.html"), missing);
    }) << News::Failed << failed;
    QTest::newRow("a closed port") << QByteArray("201110171406")
                                   << Fault([](TestUpdateServer &, UpdateSettings &s) {
                                          // Listens on a free port, reads its number and closes
                                          // it, leaving a local port with no listener for the
                                          // session to be refused on.
                                          QTcpServer probe;
                                          probe.listen(QHostAddress::LocalHost);
                                          const quint16 port = probe.serverPort();
                                          probe.close();
                                          s.setServerAddress(
                                              QStringLiteral("https://127.0.0.1:%1").arg(port));
                                      })
                                   << News::Failed << failed;
    // The server accepts but never replies; checkNews() sets a 1000 ms transfer timeout, so this
    // ends well within the 10-second wait.
    QTest::newRow("a server that never answers")
        << QByteArray("201110171406") << Fault([](TestUpdateServer &server, UpdateSettings &) {
               TestUpdateServer::Response silent;
               silent.silent = true;
               server.serve(TestUpdateServer::folder() + QStringLiteral("vertxt.html"), silent);
           })
        << News::Failed << failed;
    // Without the extra certificates the test server's certificate cannot be verified, so the TLS
    // handshake fails.
    QTest::newRow("a certificate nobody vouches for")
        << QByteArray("201110171406")
        << Fault([](TestUpdateServer &, UpdateSettings &s) { s.extraCertificates.clear(); }) << News::Failed
        << failed;
    // Plain http on the loopback address would be fine by itself, but not as a step down.
    auto plain = std::make_shared<TestUpdateServer>(TestUpdateServer::Scheme::Http);
    // The plain server is built here, in the data function, and captured by shared pointer, so it
    // stays alive until the rows run later.
    TestUpdateServer::Response plainVersion;
    plainVersion.body = "201110171406";
    plain->serve(QStringLiteral("/v"), plainVersion);
    // setServerAddress accepts plain http on the loopback address, and the version file from that
    // server is read as Newer.
    QTest::newRow("plain http on the loopback address")
        << QByteArray() << Fault([plain](TestUpdateServer &, UpdateSettings &s) {
               QVERIFY(s.setServerAddress(plain->base().toString()));
               plain->serve(TestUpdateServer::folder() + QStringLiteral("vertxt.html"),
                            TestUpdateServer::Response::with("201110171406"));
           })
        << News::Newer << UpdateTexts::askUpgrade();
    // The https server answers with a redirect to the plain server; the session must refuse to
    // follow it down.
    QTest::newRow("a redirect down to http")
        << QByteArray("201110171406") << Fault([plain](TestUpdateServer &server, UpdateSettings &) {
               TestUpdateServer::Response moved;
               moved.status = 302;
               moved.location = plain->base().toString().toUtf8() + "/v";
               server.serve(TestUpdateServer::folder() + QStringLiteral("vertxt.html"), moved);
           })
        << News::Failed << failed;
    // A redirect that stays on the same https server is followed, and the version at /v is read.
    QTest::newRow("a redirect on https")
        << QByteArray("201110171406") << Fault([](TestUpdateServer &server, UpdateSettings &) {
               TestUpdateServer::Response moved;
               moved.status = 302;
               moved.location = server.base().toString().toUtf8() + "/v";
               server.serve(TestUpdateServer::folder() + QStringLiteral("vertxt.html"), moved);
               TestUpdateServer::Response version;
               version.body = "201110171406";
               server.serve(QStringLiteral("/v"), version);
           })
        << News::Newer << UpdateTexts::askUpgrade();
    // setServerAddress refuses plain http to a host other than the loopback address and returns
    // false, so the session keeps an address it then fails on.
    QTest::newRow("plain http to another host")
        << QByteArray("201110171406") << Fault([](TestUpdateServer &, UpdateSettings &s) {
               QVERIFY(!s.setServerAddress(QStringLiteral("http://update.lumora.example")));
           })
        << News::Failed << failed;
}

void TestUpdateSession::checkNews() {
    QFETCH(QByteArray, versionFile);
    QFETCH(Fault, fault);
    QFETCH(UpdateSession::News, news);
    QFETCH(QString, message);
    TestUpdateServer server;
    // Publishes the row's version file and the new packet with an empty signature, which is enough
    // because only the check runs.
    server.publish(versionFile, m_bench->newPacket(), {});
    UpdateSettings settings = m_bench->settingsFor(server);
    settings.runningBuild = 201110171405;
    settings.transferTimeoutMs = 1000;
    // The fault runs after the settings are built and before the session is constructed from them,
    // so every change it makes is in place when the session starts.
    fault(server, settings);
    UpdateSession session(settings);
    QSignalSpy checked(&session, &UpdateSession::newsChecked);
    session.checkNews();
    QVERIFY(checked.wait(10000));
    QCOMPARE(checked.first().at(0).value<UpdateSession::News>(), news);
    QCOMPARE(checked.first().at(1).toString(), message);
    // Whatever the outcome, the session returns to the None state once the check ends.
    QCOMPARE(session.state(), UpdateSession::State::None);
    // A build is offered only when the answer is Newer; otherwise offeredBuild() stays 0.
    QCOMPARE(session.offeredBuild(), news == UpdateSession::News::Newer ? Q_INT64_C(201110171406) : 0);
}

void TestUpdateSession::updateReplacesTheProgram() {
    TestUpdateServer server;
    m_bench->publishNewBuild(server);
    // Clears the others' read and execute bits so the mode is not a default, and the check after
    // the update proves it was carried over.
    QFile::setPermissions(m_bench->program(),
                          QFile::permissions(m_bench->program()) & ~(QFile::ExeOther | QFile::ReadOther));
    const QFile::Permissions permissions = QFile::permissions(m_bench->program());
    UpdateSession session(m_bench->settingsFor(server));
    QSignalSpy started(&session, &UpdateSession::downloadStarted);
    QSignalSpy progress(&session, &UpdateSession::downloadProgress);
    QSignalSpy states(&session, &UpdateSession::stateChanged);
    // A cancel while the files are replaced does nothing.
    bool cancelled = true;
    // Starts as true and is only reset by a call here, so the later check proves that cancel() was
    // called during UpdatingFile and returned false.
    connect(&session, &UpdateSession::stateChanged, this, [&](UpdateSession::State state) {
        if (state == UpdateSession::State::UpdatingFile)
            cancelled = session.cancel();
    });

    const auto [ok, message] = runUpdate(session);
    QVERIFY2(ok, qPrintable(message));
    QVERIFY(message.isEmpty());
    QVERIFY(!cancelled);
    // The program file now holds the new build's bytes.
    QVERIFY(readFile(m_bench->program()) == m_bench->newProgram());
    QCOMPARE(QFile::permissions(m_bench->program()), permissions);
    // The previous program stays beside it until the next start.
    QVERIFY(readFile(ProgramSwap::previousFile(m_bench->program())) == m_bench->oldProgram());
    // Neither the staged copy nor the downloaded packet survives a successful update.
    QVERIFY(!QFile::exists(ProgramSwap::stagedFile(m_bench->program())));
    QVERIFY(!QFile::exists(session.packetFile()));

    // downloadStarted fires once with the packet's full size. The last progress report has both
    // received and total bytes equal to that size.
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().at(0).toLongLong(), qint64(m_bench->newPacket().size()));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toLongLong(), qint64(m_bench->newPacket().size()));
    QCOMPARE(progress.last().at(1).toLongLong(), qint64(m_bench->newPacket().size()));
    QList<UpdateSession::State> passed;
    for (const QList<QVariant> &change : states)
        passed << change.first().value<UpdateSession::State>();
    using State = UpdateSession::State;
    // Each stage moves from None into its own state and back to None before the next one starts.
    QCOMPARE(passed, (QList<State>{State::CheckingNews, State::None, State::DownloadingFile, State::None,
                                   State::UpdatingFile, State::None}));
    // Exactly three requests, in this order: the version file, then the packet, then its
    // signature.
    QCOMPARE(server.requests(), (QStringList{TestUpdateServer::folder() + QStringLiteral("vertxt.html"),
                                             TestUpdateServer::folder() + QStringLiteral("app.zip"),
                                             TestUpdateServer::folder() + QStringLiteral("app.zip.sig")}));

    // removeLeftover deletes the kept previous program and leaves the current one in place.
    ProgramSwap::removeLeftover(m_bench->program());
    QVERIFY(!QFile::exists(ProgramSwap::previousFile(m_bench->program())));
    QVERIFY(QFile::exists(m_bench->program()));
}

void TestUpdateSession::faultsLeaveTheProgramAlone_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");
    const QString broken = UpdateTexts::downloadFailed();
    const QString checkFailed = UpdateTexts::checkOfFileFailed();
    // The packet and signature paths that faults replace on the published server.
    const QString zip = TestUpdateServer::folder() + QStringLiteral("app.zip");
    const QString sig = TestUpdateServer::folder() + QStringLiteral("app.zip.sig");
    const QByteArray packet = m_bench->newPacket();
    const QString platform = BuildInfo::platform();
    // Publishes `otherPacket` with a sound signature for `build` and `forPlatform`.
    const auto signedPacket = [this, zip, sig](const QByteArray &otherPacket, qint64 build,
                                               const QString &forPlatform) {
        // Serves the given packet together with a signature that really matches it, so the session
        // must reject it on its content, not on the signature.
        return Fault([=, this](TestUpdateServer &server, UpdateSettings &) {
            TestUpdateServer::Response body;
            body.body = otherPacket;
            server.serve(zip, body);
            TestUpdateServer::Response signature;
            signature.body = m_bench->signatureOf(otherPacket, build, forPlatform);
            server.serve(sig, signature);
        });
    };
    // Replaces only the packet's response; the signature still belongs to the original packet.
    const auto packetResponse = [zip](TestUpdateServer::Response response) {
        return Fault([=](TestUpdateServer &server, UpdateSettings &) { server.serve(zip, response); });
    };

    TestUpdateServer::Response cut;
    cut.body = packet;
    cut.cutAfter = packet.size() / 2;
    // With a length announced, a body that stops at half is a transfer error.
    QTest::newRow("a body cut short") << packetResponse(cut) << broken + QStringLiteral("服务器中断了连接");
    TestUpdateServer::Response cutUnannounced = cut;
    cutUnannounced.contentLength = -1;
    // With no length announced, the short body is accepted as a download, and only the later check
    // of the file fails.
    QTest::newRow("a body cut short, no length announced") << packetResponse(cutUnannounced) << checkFailed;
    TestUpdateServer::Response stalled;
    stalled.body = packet;
    stalled.stallAfter = 1000;
    // The body stops after 1000 bytes, and the 1000 ms transfer timeout ends the download.
    QTest::newRow("a body that stops coming") << packetResponse(stalled) << broken + UpdateTexts::timedOut();
    TestUpdateServer::Response missing;
    missing.status = 404;
    missing.body = "";
    QTest::newRow("no packet") << packetResponse(missing)
                               << broken + QStringLiteral("服务器的回答是 404 Not Found");
    // The packet downloads, but the signature request gets a 404 and the whole download fails.
    QTest::newRow("no signature") << Fault([=](TestUpdateServer &server, UpdateSettings &) {
        server.serve(sig, missing);
    }) << broken + QStringLiteral("服务器的回答是 404 Not Found");
    // The limit is one byte below the packet, and the message names the packet's real size.
    QTest::newRow("a packet over the size limit")
        << Fault([=](TestUpdateServer &, UpdateSettings &s) { s.maxPacketSize = packet.size() - 1; })
        << broken + QStringLiteral("文件太大：%1 bytes").arg(packet.size());
    auto plain = std::make_shared<TestUpdateServer>(TestUpdateServer::Scheme::Http);
    plain->serve(QStringLiteral("/app.zip"), TestUpdateServer::Response::with(packet));
    TestUpdateServer::Response moved;
    moved.status = 301;
    moved.location = plain->base().toString().toUtf8() + "/app.zip";
    // A permanent redirect from https to plain http is refused, and the refused address is named
    // in the message.
    QTest::newRow("a redirect down to http") << packetResponse(moved)
                                             << broken + QStringLiteral("服务器转向了不允许的地址 ") +
                                                    plain->base().toString() + QStringLiteral("/app.zip");

    QByteArray longer = packet;
    // Re-signed after the header change, so the signature holds and only the unpacked length
    // disagrees.
    qToLittleEndian<quint64>(quint64(m_bench->newProgram().size() + 1), longer.data());
    QTest::newRow("a length larger than the program")
        << signedPacket(longer, NewBuild, platform) << checkFailed;
    QByteArray corrupt = packet;
    // XOR with 0x40 corrupts one byte in the middle of the stream, and the packet is then
    // re-signed.
    corrupt[packet.size() / 2] = char(corrupt[packet.size() / 2] ^ 0x40);
    QTest::newRow("a corrupt stream") << signedPacket(corrupt, NewBuild, platform) << checkFailed;
    QTest::newRow("bytes after the stream") << signedPacket(packet + "x", NewBuild, platform) << checkFailed;

    // The message is exactly right, so the only difference is the key that signed it.
    QTest::newRow("a signature of another key") << Fault([=](TestUpdateServer &server, UpdateSettings &) {
        TestUpdateServer::Response signature;
        signature.body = UpdateSignature::sign(
            UpdateSignature::newPrivateKey(),
            UpdateSignature::message(platform, NewBuild,
                                     QCryptographicHash::hash(packet, QCryptographicHash::Sha256)));
        server.serve(sig, signature);
    }) << checkFailed;
    QTest::newRow("a build for another platform")
        << signedPacket(packet, NewBuild, QStringLiteral("windows-x86")) << checkFailed;
    // A sound signature for build 150 does not match the build the version file announced.
    QTest::newRow("an old build offered again") << signedPacket(packet, 150, platform) << checkFailed;
    QTest::newRow("a build that is not the one announced")
        << Fault([=, this](TestUpdateServer &server, UpdateSettings &) {
               // The version file and the signature both name build 300 while the packet is
               // unchanged, and the update must still fail at the check.
               server.publish("300", packet, m_bench->signatureOf(packet, 300, platform));
           })
        << checkFailed;
    // A sound packet of 4096 equal bytes, signed correctly, that unpacks but is not a program.
    const QByteArray notAProgram = UpdatePacket::pack(QByteArray(4096, '\x7f'));
    QTest::newRow("not a program") << signedPacket(notAProgram, NewBuild, platform) << checkFailed;
    // With no public key in the settings, no signature can be accepted.
    QTest::newRow("no key in the build")
        << Fault([](TestUpdateServer &, UpdateSettings &s) { s.publicKey.clear(); }) << checkFailed;
    QTest::newRow("the previous program cannot be kept") << Fault([this](TestUpdateServer &,
                                                                         UpdateSettings &) {
        // A folder in the way of app.tmp4 that cannot be removed.
        QVERIFY(QDir().mkpath(ProgramSwap::previousFile(m_bench->program()) + QStringLiteral("/in-the-way")));
    }) << UpdateTexts::keepOldFailed();
}

void TestUpdateSession::faultsLeaveTheProgramAlone() {
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    TestUpdateServer server;
    m_bench->publishNewBuild(server);
    UpdateSettings settings = m_bench->settingsFor(server);
    // A short timeout keeps the stall and silent rows quick.
    settings.transferTimeoutMs = 1000;
    fault(server, settings);
    UpdateSession session(settings);
    const auto [ok, said] = runUpdate(session);
    QVERIFY(!ok);
    QCOMPARE(said, message);
    QCOMPARE(session.state(), UpdateSession::State::None);
    // Removes the folder left by the last row before the comparison. For the other rows there is
    // nothing at that path.
    QDir(ProgramSwap::previousFile(m_bench->program())).removeRecursively();
    // Every fault must leave the program exactly as it was, with no temporary file behind.
    QVERIFY(m_bench->programUnchanged());
}

void TestUpdateSession::cancelStopsTheDownload() {
    TestUpdateServer server;
    m_bench->publishNewBuild(server);
    // Sends 512 bytes every 50 ms, so the download is still running when the test cancels it.
    TestUpdateServer::Response trickle;
    trickle.body = m_bench->newPacket();
    trickle.trickleMs = 50;
    trickle.trickleBytes = 512;
    server.serve(TestUpdateServer::folder() + QStringLiteral("app.zip"), trickle);
    UpdateSession session(m_bench->settingsFor(server));
    QSignalSpy news(&session, &UpdateSession::newsChecked);
    session.checkNews();
    QVERIFY(news.wait(10000));
    // cancel() returns false when nothing is running.
    QVERIFY(!session.cancel()); // nothing runs

    QSignalSpy progress(&session, &UpdateSession::downloadProgress);
    QSignalSpy finished(&session, &UpdateSession::downloadFinished);
    session.downloadFile();
    // After the first progress report the packet file exists, so cancel() stops a download that is
    // really writing.
    QVERIFY(progress.wait(10000));
    QVERIFY(QFile::exists(session.packetFile()));
    QVERIFY(session.cancel());
    QVERIFY(finished.wait(10000));
    // A cancelled download finishes with false and the cancelled text, having received less than
    // the whole packet.
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(finished.first().at(1).toString(), UpdateTexts::downloadFailed() + UpdateTexts::cancelled());
    QVERIFY(progress.last().at(0).toLongLong() < m_bench->newPacket().size());
    QCOMPARE(session.state(), UpdateSession::State::None);
    QVERIFY(m_bench->programUnchanged());
}

void TestUpdateSession::packagedBuildReplacesNothing() {
    TestUpdateServer server;
    m_bench->publishNewBuild(server);
    UpdateSettings settings = m_bench->settingsFor(server);
    // With self-update off, the update stops before any download, and only the version file is
    // requested.
    settings.selfUpdate = false;
    UpdateSession session(settings);
    const auto [ok, message] = runUpdate(session);
    QVERIFY(!ok);
    QCOMPARE(message, UpdateTexts::installedByPackage());
    QCOMPARE(server.requests(), QStringList{TestUpdateServer::folder() + QStringLiteral("vertxt.html")});
    QVERIFY(m_bench->programUnchanged());
}

void TestUpdateSession::programUpdatesItselfEndToEnd() {
    TestUpdateServer server;
    m_bench->publishNewBuild(server);
    // Writes the test server's certificate as PEM so the child process can trust it.
    const QString certificate = m_bench->path(QStringLiteral("server.pem"));
    writeFile(certificate, server.certificates().first().toPem());

    QProcess helper;
    // Runs the copied old program in its update mode with the server address, the certificate file
    // and the hex public key.
    helper.start(m_bench->program(), {QStringLiteral("--update"), server.base().toString(), certificate,
                                      QString::fromLatin1(m_bench->publicKey().toHex())});
    QSignalSpy ended(&helper, &QProcess::finished);
    QVERIFY(ended.wait(60000)); // the test's server answers while we wait
    // The child prints "updated" and exits with 0 once it has replaced itself.
    QCOMPARE(helper.readAllStandardOutput().trimmed(), QByteArray("updated"));
    QCOMPARE(helper.exitCode(), 0);
    QVERIFY(readFile(m_bench->program()) == m_bench->newProgram());
    QVERIFY(QFile::exists(ProgramSwap::previousFile(m_bench->program())));

    // The next start is the new build, and it tidies up.
    helper.start(m_bench->program(), {});
    // A blocking wait is fine here because this run needs no answers from the in-process server.
    QVERIFY(helper.waitForFinished(30000));
    // The replaced file now runs as the new build.
    QCOMPARE(helper.readAllStandardOutput().trimmed(), QByteArray("build 200"));
    // At start-up the new build removes the kept previous program and its temporary files.
    QVERIFY(!QFile::exists(ProgramSwap::previousFile(m_bench->program())));
    QVERIFY(!QFile::exists(m_bench->path(QStringLiteral("prog/app.tmp"))));
    QVERIFY(!QFile::exists(m_bench->path(QStringLiteral("prog/set/app.tmp"))));
}

// Runs the tests under a QCoreApplication, whose event loop the spies and the in-process server
// rely on.
QTEST_GUILESS_MAIN(TestUpdateSession)
#include "tst_updatesession.moc"
