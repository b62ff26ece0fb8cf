#pragma once

#include "DataGenerator.h"

#include <QString>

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
// default set. Empty, with `error` set, when it cannot be made.
QString benchAccountSet(const QString &name, QString *error);
