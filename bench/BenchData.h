#pragma once

#include "DataGenerator.h"
#include "DeliveryNote.h"

class DataTable;

#include <QList>
#include <QString>

#include <utility>

// The generated account sets the benchmarks run on, kept under build/bench-data/<name>/ and
// made on first use (a few minutes each), so that every benchmark measures the same data.

// 200,000 notes and 1,000,000 lines with 500 customers and 2,000 products.
inline const QString NotesDataSet = QStringLiteral("b200k");
// The same notes over large master data: 20,000 partners and 50,000 products.
inline const QString LargeMasterDataSet = QStringLiteral("b200k-large");
// A tenth of the notes: 20,000 notes and 100,000 lines, with the master data of the default set.
inline const QString SmallNotesDataSet = QStringLiteral("b20k");

DataGeneratorOptions benchDataOptions(const QString &name);

// The folder (with a trailing '/') of the generated account set `name`, made now when it does
// not exist yet; the environment variable LUMORA_BENCH_DATA names another folder for the
// default set. Where LUMORA_BENCH_UPGRADE_FROM names a folder with the same set generated for an
// older schema (<folder>/<name>/data.mdb), a copy of that is upgraded instead (timed). Empty,
// with `error` set, when it cannot be made.
QString benchAccountSet(const QString &name, QString *error);

// Lays out a program folder at `home` for a benchmark that writes: the account-set list and, for
// each pair, a copy of the generated account set `first` (made when missing) in data/`second`/
// with a template store. The generated sets stay as they were made.
//
//     QTemporaryDir home;
//     if (!makeBenchHome(home.path(), {{LargeMasterDataSet, "bench"}}, &error)) ...
bool makeBenchHome(const QString &home, const QList<std::pair<QString, QString>> &accountSets,
                   QString *error);

// A new note for `customer` on `date`: one line of three of each product (spmc, xhgg, dw, dj in
// `products`), priced to the cent, with its total; what the save benchmarks store.
DeliveryNote benchNoteOf(const DataTable &products, const QString &customer, const QDate &date);
