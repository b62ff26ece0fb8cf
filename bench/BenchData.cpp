/*
 * Provides the generated account sets that the benchmarks share. benchDataOptions picks the
 * generator's sizes by set name. benchAccountSet finds or makes a set's data.mdb under the build
 * folder: it discards one older than the empty template and prefers an upgraded copy of an
 * older-schema set over a fresh generation. makeBenchHome copies such sets into a throwaway
 * program folder, so the cached originals are never written. benchNoteOf builds an unsaved note
 * from a product table. Each file is made under a ".part" name and renamed only once it is
 * complete.
 */
#include "BenchData.h"

#include "DataTable.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "SchemaUpgrade.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Starts from the generator's defaults; each named set overrides only its own fields, so any other
// name, NotesDataSet included, gets the default sizes.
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

namespace {

// Makes `file` from the same data set generated for an older schema, where
// LUMORA_BENCH_UPGRADE_FROM names a folder holding it (<folder>/<name>/data.mdb), through the
// upgrade an account set of an older program gets: minutes instead of the generation's half
// hour, and the upgrade's own time measured.
bool upgradeOlder(const QString &name, const QString &file, QString *error) {
    const QString older = qEnvironmentVariable("LUMORA_BENCH_UPGRADE_FROM");
    const QString source = older + u'/' + name + QStringLiteral("/data.mdb");
    // With the variable unset, or with no such set in its folder, this returns false and leaves
    // `error` untouched; the caller then generates the set instead.
    if (older.isEmpty() || !QFile::exists(source))
        return false;
    std::fprintf(stderr, "upgrading a copy of %s...\n", qPrintable(source));
    QDir().mkpath(QFileInfo(file).path());
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        *error = QStringLiteral("cannot copy ") + source;
        return false;
    }
    QFile(part).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QElapsedTimer clock;
    clock.start();
    try {
        FirebirdConnection connection;
        connection.open(part);
        int lastTenth = -1;
        SchemaUpgrade::apply(connection, [&](int done, int total) {
            // Prints once per tenth of the steps; the first call always prints because lastTenth
            // starts at -1. With 37 steps, done = 4 gives 40 / 37 = 1, so further lines appear at
            // done 4, 8, 12 and so on.
            if (done * 10 / total != lastTenth) {
                lastTenth = done * 10 / total;
                std::fprintf(stderr, "  %d/%d after %lld ms\n", done, total, clock.elapsed());
            }
        });
    } catch (const FirebirdError &e) {
        *error = e.message();
        QFile::remove(part);
        return false;
    }
    std::fprintf(stderr, "upgraded in %lld ms\n", clock.elapsed());
    // Only a fully upgraded copy takes the final name; a failed upgrade has already removed its
    // copy.
    return QFile::rename(part, file);
}

} // namespace

QString benchAccountSet(const QString &name, QString *error) {
    QString folder = QStringLiteral(LUMORA_BUILD_DIR "/bench-data/") + name;
    // Only the default set can be moved elsewhere; the variable's value replaces the whole folder,
    // and the build folder is kept when the variable is unset.
    if (name == NotesDataSet)
        folder = qEnvironmentVariable("LUMORA_BENCH_DATA", folder);
    const QString file = folder + QStringLiteral("/data.mdb");
    const QString emptyAccountSet = QStringLiteral(LUMORA_BIN_DIR "/defzt/data.mdb");
    // The build makes the empty account set again whenever the schema changes; a data set older than
    // it lacks the new indexes and triggers, and would measure the old schema.
    if (QFile::exists(file) && QFileInfo(file).lastModified() < QFileInfo(emptyAccountSet).lastModified()) {
        // Printed without a newline: the upgrading or generating message that follows completes
        // the line.
        std::fprintf(stderr, "%s predates the schema: ", qPrintable(file));
        QFile::remove(file);
    }
    if (!QFile::exists(file) && upgradeOlder(name, file, error))
        return folder + u'/';
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "generating %s...\n", qPrintable(file));
        QDir().mkpath(folder);
        // QFile::copy does not overwrite, so a leftover .part file from an interrupted run is
        // removed first.
        QFile::remove(file + QStringLiteral(".part"));
        if (!QFile::copy(emptyAccountSet, file + QStringLiteral(".part"))) {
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

namespace {

// Copies `from` to `to` as a file the program may write.
bool copyWritable(const QString &from, const QString &to, QString *error) {
    // Fails when `to` already exists, since QFile::copy never overwrites; the home folder
    // therefore has to start empty.
    if (!QFile::copy(from, to)) {
        *error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
        return false;
    }
    // QFile::copy carries over the source's permissions, so the copy is made owner-readable and
    // writable here.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

} // namespace

bool makeBenchHome(const QString &home, const QList<std::pair<QString, QString>> &accountSets,
                   QString *error) {
    const QDir dir(home);
    dir.mkpath(QStringLiteral("set"));
    dir.mkpath(QStringLiteral("data"));
    if (!copyWritable(QStringLiteral(LUMORA_SETTINGS_DB), dir.filePath(QStringLiteral("data/main.mdb")),
                      error))
        return false;
    // Each pair is (generated set name, folder name under data/). A set that is missing is
    // generated first, so a first run can take minutes.
    for (const auto &[set, folder] : accountSets) {
        const QString source = benchAccountSet(set, error);
        if (source.isEmpty())
            return false;
        const QString target = dir.filePath(QStringLiteral("data/") + folder + u'/');
        dir.mkpath(target);
        if (!copyWritable(source + QStringLiteral("data.mdb"), target + QStringLiteral("data.mdb"), error) ||
            !copyWritable(QStringLiteral(LUMORA_BIN_DIR "/defzt/dymb.mdb"),
                          target + QStringLiteral("dymb.mdb"), error))
            return false;
    }
    return true;
}

// Columns 0 to 3 of `products` are read as name, model, unit and price. An empty table yields a
// note without lines and a zero total.
DeliveryNote benchNoteOf(const DataTable &products, const QString &customer, const QDate &date) {
    DeliveryNote note;
    note.lineFields = QStringList{"spmc", "xhgg", "dw", "dj", "sl", "je"};
    Money total;
    for (int r = 0; r < products.rowCount(); ++r) {
        // Prices are rounded half away from zero to the cent before use. For example, 12.345
        // becomes 12.35, and at three pieces the line amounts to 37.05.
        const Money price = products.value(r, 3).value<Money>().roundedHalfAwayFromZero(2);
        const Money quantity = Money::fromInteger(3);
        const Money amount = price.times(quantity, 2);
        total += amount;
        note.lines << NoteLine{products.value(r, 0).toString(),
                               products.value(r, 1).toString(),
                               products.value(r, 2).toString(),
                               price,
                               quantity,
                               amount,
                               QString()};
    }
    NoteHeader &header = note.header;
    // Every benchmark note gets the same fixed number and the default operator as handler, so
    // notes differ only in customer, date and products.
    header.number = QStringLiteral("preview");
    header.businessDate = date;
    header.handler = QStringLiteral("默认员工");
    header.customer = customer;
    header.noteAmount = total;
    return note;
}
