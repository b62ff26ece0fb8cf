// lumora-demo: fills the demonstration account set of a program folder (data/demo), so that a
// newcomer finds real data at the first start, which lists it.
//   lumora-demo [--home DIR] [--template DEFZT]
// The folder gets generated data (a few partners, products and employees, a few hundred notes
// over the last months) only when it does not exist and the program folder has never offered it:
// an account set somebody has worked in, or deleted, is left as it is.
#include "DataGenerator.h"
#include "DemoAccountSet.h"
#include "GlobalInfo.h"
#include "IniFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool fillFolder(const QString &folder, const QString &templ) {
    // Built beside the final folder and renamed at the end, so an interrupted build leaves no
    // half-filled account set behind.
    const QString partial = folder + QStringLiteral(".partial");
    QDir(partial).removeRecursively();
    if (!QDir().mkpath(partial))
        return false;
    for (const char *file : {"data.mdb", "dymb.mdb"}) {
        const QString target = partial + u'/' + QLatin1String(file);
        if (!QFile::copy(templ + u'/' + QLatin1String(file), target)) {
            std::fprintf(stderr, "lumora-demo: cannot copy %s/%s\n", qPrintable(templ), file);
            return false;
        }
        QFile::setPermissions(target,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    }
    DataGeneratorOptions o;
    o.customers = 8;
    o.carriers = 3;
    o.products = 40;
    o.employees = 5;
    o.notes = 300;
    o.lines = 1500;
    o.latest = QDateTime::currentDateTime();
    o.lastDay = o.latest.date();
    o.firstDay = o.lastDay.addMonths(-4);
    QString error;
    if (!GenerateAccountSetData(partial + QStringLiteral("/data.mdb"), o, &error)) {
        std::fprintf(stderr, "lumora-demo: %s\n", qPrintable(error));
        QDir(partial).removeRecursively();
        return false;
    }
    // The newcomer finds the operator of the demonstration already filled in at the login.
    iniWriteString(QStringLiteral("LastUser"), QStringLiteral("FrmDenLu"), QStringLiteral("默认员工"),
                   partial + QStringLiteral("/Set.Ini"));
    return QDir().rename(partial, folder);
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Adds the demonstration account set to a program folder."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("home"), QStringLiteral("program folder"), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("template"),
                      QStringLiteral("template account-set folder (default: DIR/defzt)"),
                      QStringLiteral("DEFZT")});
    parser.process(app);
    initAppPaths(app.arguments());
    const QString templ = parser.isSet(QStringLiteral("template"))
                              ? parser.value(QStringLiteral("template"))
                              : appPaths().programFolder + QStringLiteral("defzt");

    const QString folder = appPaths().dataFolder + DemoAccountSet::folder();
    if (DemoAccountSet::wasOffered() || QFile::exists(folder + QStringLiteral("/data.mdb")))
        return 0;
    std::fprintf(stderr, "lumora-demo: filling %s\n", qPrintable(folder));
    return fillFolder(folder, templ) ? 0 : 1;
}
