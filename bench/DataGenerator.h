#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// Fills an account-set database with made-up but plausible business data: categories,
// customers, carriers, products and employees, and delivery notes with their lines spread over
// a period. The same options and seed always give the same data.
struct DataGeneratorOptions {
    int customers = 500;
    int carriers = 20;
    int products = 2000;
    int employees = 30;
    int notes = 200000;
    int lines = 1000000; // spread over the notes, 1 to 9 per note on average
    // Notes more than this many days before lastDay are as a shop's old notes are: nearly all
    // audited and paid. 0: one mix over the whole period.
    int openDays = 0;
    QDate firstDay = QDate(2019, 1, 1);
    QDate lastDay = QDate(2025, 12, 31);
    // No note is entered later than this (the moment the data is made, for data that is used at
    // once); invalid: no limit.
    QDateTime latest;
    quint32 seed = 20111107;
};

// Fills the account-set database file `dataFile` (a copy of defzt/data.mdb). `progress` (may be
// empty) is called with the notes written so far. False with `error` set on failure.
bool GenerateAccountSetData(const QString &dataFile, const DataGeneratorOptions &options, QString *error,
                            const std::function<void(int notesWritten)> &progress = {});
