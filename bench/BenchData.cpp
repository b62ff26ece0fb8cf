#include "BenchData.h"

#include <QDir>
#include <QFile>

#include <cstdio>

DataGeneratorOptions benchDataOptions(const QString &name) {
    DataGeneratorOptions options;
    if (name == LargeMasterDataSet) {
        options.customers = 20000;
        options.products = 50000;
    }
    if (name == SmallNotesDataSet) {
        options.notes = 20000;
        options.lines = 100000;
    }
    return options;
}

QString benchAccountSet(const QString &name, QString *error) {
    QString folder = QStringLiteral(LUMORA_BUILD_DIR "/bench-data/") + name;
    if (name == NotesDataSet)
        folder = qEnvironmentVariable("LUMORA_BENCH_DATA", folder);
    const QString file = folder + QStringLiteral("/data.mdb");
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "generating %s...\n", qPrintable(file));
        QDir().mkpath(folder);
        QFile::remove(file + QStringLiteral(".part"));
        if (!QFile::copy(QStringLiteral(LUMORA_BIN_DIR "/defzt/data.mdb"), file + QStringLiteral(".part"))) {
            *error = QStringLiteral("cannot copy defzt/data.mdb");
            return {};
        }
        QFile(file + QStringLiteral(".part")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // Generated under another name, so an interrupted run never leaves half a data set behind.
        if (!GenerateAccountSetData(file + QStringLiteral(".part"), benchDataOptions(name), error) ||
            !QFile::rename(file + QStringLiteral(".part"), file)) {
            QFile::remove(file + QStringLiteral(".part"));
            return {};
        }
    }
    return folder + u'/';
}
