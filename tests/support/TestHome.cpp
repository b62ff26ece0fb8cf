/*
 * Builds a throwaway program folder inside a temporary directory. The constructor copies the built
 * settings database to data/main.mdb and the defzt tree alongside it. addAccountSet then clones
 * that defzt copy into data/<dir>/. Connections made by open are remembered by name so the
 * destructor can close and remove them before the directory goes.
 */
#include "TestHome.h"

#include "FirebirdConfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlError>
#include <QUuid>
#include <QtTest>

// Recurses into subfolders and stops at the first failed copy, leaving what was copied so far.
// QFile::copy will not overwrite, so a target file that already exists counts as a failure.
bool copyFolder(const QString &from, const QString &to) {
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString target = to + u'/' + it.fileName();
        const bool ok =
            it.fileInfo().isDir() ? copyFolder(it.filePath(), target) : QFile::copy(it.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}

TestHome::TestHome() {
    const QString bin = builtProgramFolder();
    // The schema's settings database, not the program folder's: running the program lists the
    // demonstration account set there.
    const QString settings = QStringLiteral(LUMORA_SETTINGS_DB);
    QVERIFY2(QFile::exists(settings), "build the databases first (target lumora_databases)");
    QDir(m_dir.path()).mkpath("data");
    QDir(m_dir.path()).mkpath("set");
    QVERIFY(QFile::copy(settings, path() + "data/main.mdb"));
    QVERIFY(copyFolder(bin + "defzt", path() + "defzt"));
}

TestHome::~TestHome() {
    for (const QString &name : std::as_const(m_connections)) {
        {
            // The handle lives in its own block so it is destroyed before removeDatabase;
            // otherwise Qt reports the connection as still in use.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QString TestHome::path() const {
    return m_dir.path() + u'/';
}

QString TestHome::addAccountSet(const QString &dir) const {
    const QString folder = path() + "data/" + dir + u'/';
    if (!copyFolder(path() + "defzt", folder))
        qFatal("cannot copy defzt to %s", qPrintable(folder));
    return folder;
}

QString TestHome::builtProgramFolder() {
    return QStringLiteral(LUMORA_BIN_DIR "/");
}

QSqlDatabase TestHome::open(const QString &file) {
    // A fresh UUID-based name keeps each connection apart from the default one and from every
    // other test connection.
    const QString name = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = FirebirdConfig::configure(name, file);
    if (!db.open())
        qFatal("cannot open %s: %s", qPrintable(file), qPrintable(db.lastError().text()));
    m_connections << name;
    return db;
}
