// lumora-gen: makes an account-set folder filled with generated data.
//   lumora-gen [--notes N] [--lines N] [--customers N] [--carriers N] [--products N]
//              [--employees N] [--from yyyy-MM-dd] [--to yyyy-MM-dd] [--seed S]
//              [--template DEFZT] FOLDER
// FOLDER receives copies of the template databases (data.mdb, dymb.mdb), then the data.
#include "DataGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Fills a new account-set folder with generated business data.");
    parser.addHelpOption();
    // The defaults held in o become each option's default, so an option that is left out keeps the
    // value o was made with.
    DataGeneratorOptions o;
    const QList<QCommandLineOption> numbers = {
        {"notes", "delivery notes", "N", QString::number(o.notes)},
        {"lines", "lines over all notes", "N", QString::number(o.lines)},
        {"customers", "customers", "N", QString::number(o.customers)},
        {"carriers", "carriers", "N", QString::number(o.carriers)},
        {"products", "products", "N", QString::number(o.products)},
        {"employees", "employees", "N", QString::number(o.employees)},
        {"seed", "random seed", "S", QString::number(o.seed)},
    };
    parser.addOptions(numbers);
    parser.addOption({"from", "first business day", "yyyy-MM-dd", o.firstDay.toString(Qt::ISODate)});
    parser.addOption({"to", "last business day", "yyyy-MM-dd", o.lastDay.toString(Qt::ISODate)});
    parser.addOption(
        {"template", "template account-set folder", "DIR", QStringLiteral(LUMORA_BIN_DIR "/defzt")});
    parser.addPositionalArgument("FOLDER", "account-set folder to create");
    parser.process(app);
    // Anything other than exactly one folder shows the help and exits with code 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // toInt and toUInt return 0 on text that is not a number, so a bad --notes becomes 0, which
    // the check below accepts.
    o.notes = parser.value("notes").toInt();
    o.lines = parser.value("lines").toInt();
    o.customers = parser.value("customers").toInt();
    o.carriers = parser.value("carriers").toInt();
    o.products = parser.value("products").toInt();
    o.employees = parser.value("employees").toInt();
    o.seed = parser.value("seed").toUInt();
    o.firstDay = QDate::fromString(parser.value("from"), Qt::ISODate);
    o.lastDay = QDate::fromString(parser.value("to"), Qt::ISODate);
    if (!o.firstDay.isValid() || !o.lastDay.isValid() || o.lastDay < o.firstDay || o.notes < 0 ||
        o.lines < o.notes) {
        std::fprintf(stderr, "lumora-gen: bad period or counts\n");
        return 2;
    }

    // Absolute path with a trailing '/', so file names can be appended directly.
    const QString folder = QDir(parser.positionalArguments().first()).absolutePath() + '/';
    const QString templ = parser.value("template") + '/';
    QDir().mkpath(folder);
    for (const char *file : {"data.mdb", "dymb.mdb"}) {
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(folder + file);
        if (!QFile::copy(templ + file, folder + file)) {
            std::fprintf(stderr, "lumora-gen: cannot copy %s%s\n", qPrintable(templ), file);
            return 1;
        }
        // Owner and group get read and write access on each copy, whatever mode the template file
        // had.
        QFile(folder + file)
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    }
    QElapsedTimer timer;
    timer.start();
    QString error;
    // The callback rewrites one stderr line through '\r' with the notes written so far and the
    // elapsed seconds.
    const bool ok = GenerateAccountSetData(folder + "data.mdb", o, &error, [&timer](int written) {
        std::fprintf(stderr, "\r%d notes, %.0f s", written, timer.elapsed() / 1000.0);
    });
    if (!ok) {
        std::fprintf(stderr, "\nlumora-gen: %s\n", qPrintable(error));
        return 1;
    }
    // Prints the requested counts from o together with the total time.
    std::fprintf(stderr, "\n%d notes, %d lines in %.1f s\n", o.notes, o.lines, timer.elapsed() / 1000.0);
    return 0;
}
