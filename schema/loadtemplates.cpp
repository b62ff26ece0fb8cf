// Loads the default print templates into a template database (dymb.mdb), after checking each
// one with the report engine's reader, so that a broken template stops the build.
//
//   lumora-loadtemplates DYMB.mdb TEMPLATE_FOLDER
//
// TEMPLATE_FOLDER holds one folder per template type code ("ShdMb", "XstjAnRMb", ...), each
// with "<name>.fr3" files: the type is the folder's name, the template's name the file's.
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "TemplateXml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumora-loadtemplates DYMB.mdb TEMPLATE_FOLDER\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    try {
        FirebirdConnection connection;
        connection.open(QFileInfo(database).absoluteFilePath());
        FirebirdTransaction tr(connection);
        int count = 0;
        for (const QString &type : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir typeFolder(folder.filePath(type));
            for (const QFileInfo &file :
                 typeFolder.entryInfoList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name)) {
                QFile f(file.filePath());
                if (!f.open(QIODevice::ReadOnly)) {
                    std::fprintf(stderr, "%s: %s\n", qPrintable(file.filePath()),
                                 qPrintable(f.errorString()));
                    return 1;
                }
                const QByteArray content = f.readAll();
                ReportTemplate report;
                QString error;
                if (!TemplateXml::read(content, report, &error) || report.type != type) {
                    std::fprintf(stderr, "%s: %s\n", qPrintable(file.filePath()),
                                 qPrintable(error.isEmpty() ? QStringLiteral("type is not ") + type : error));
                    return 1;
                }
                tr.execute(QStringLiteral("insert into dymb (mblx, mbm, mb) values (?, ?, ?)"),
                           {type, file.completeBaseName(), content});
                ++count;
            }
        }
        tr.commit();
        std::printf("%d templates loaded into %s\n", count, qPrintable(database));
    } catch (const FirebirdError &e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(database), qPrintable(e.message()));
        return 1;
    }
    return 0;
}
