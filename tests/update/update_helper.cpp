// A small program that updates itself the way the real program does, for the end-to-end test.
// Built twice, as an old and a new build (HELPER_BUILD).
//
//   HELPER --build-number              prints its build number
//   HELPER --update BASE CERT KEYHEX   checks BASE (trusting the certificate file CERT) for a newer
//                                      build signed with KEYHEX, downloads it into set/ beside
//                                      itself and puts it in its own place; prints the outcome
//   HELPER                             removes what an update left behind, prints "build N"
#include "BuildInfo.h"
#include "ProgramSwap.h"
#include "UpdateSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--build-number") == 0) {
        std::printf("%lld\n", static_cast<long long>(HELPER_BUILD));
        return 0;
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 || args[1] != QLatin1String("--update")) {
        ProgramSwap::removeLeftover(QCoreApplication::applicationFilePath());
        std::printf("build %lld\n", static_cast<long long>(HELPER_BUILD));
        return 0;
    }

    UpdateSettings settings;
    settings.setServerAddress(args[2]);
    settings.extraCertificates = QSslCertificate::fromPath(args[3]);
    settings.publicKey = QByteArray::fromHex(args[4].toLatin1());
    settings.runningBuild = HELPER_BUILD;
    settings.platform = BuildInfo::platform();
    settings.program = QCoreApplication::applicationFilePath();
    settings.downloadFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/set/");
    UpdateSession session(settings);
    const auto report = [](const QString &text, int code) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
        QCoreApplication::exit(code);
    };
    QObject::connect(&session, &UpdateSession::newsChecked,
                     [&](UpdateSession::News news, const QString &text) {
                         if (news == UpdateSession::News::Newer)
                             session.downloadFile();
                         else
                             report(text, 1);
                     });
    QObject::connect(&session, &UpdateSession::downloadFinished, [&](bool ok, const QString &text) {
        if (ok)
            session.replaceFile();
        else
            report(text, 1);
    });
    QObject::connect(&session, &UpdateSession::replaceFinished, [&](bool ok, const QString &text) {
        report(ok ? QStringLiteral("updated") : text, ok ? 0 : 1);
    });
    session.checkNews();
    return app.exec();
}
