#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh program folder for one test: a copy of the schema's settings database (as data/main.mdb)
// and of the built defzt/, and an empty set/. Removed with the object.
class TestHome final {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    // The folder, with a trailing '/'.
    QString path() const;
    // Copies defzt/ to data/<dir>/ and returns that folder, with a trailing '/'.
    QString addAccountSet(const QString &dir) const;
    // The folder the build made (build/bin/), with a trailing '/'.
    static QString builtProgramFolder();

    // An open connection to a database file under a fresh connection name; closed and removed
    // with the home.
    QSqlDatabase open(const QString &file);

private:
    QTemporaryDir m_dir;
    QStringList m_connections;
};

// Copies a folder tree; false on the first failure.
bool copyFolder(const QString &from, const QString &to);
