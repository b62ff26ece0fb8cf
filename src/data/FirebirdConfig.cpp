/*
 * Builds QtSql connection settings for the embedded engine and picks a per-user lock folder.
 * configure reuses a registered connection of that name, or registers a new one, without opening
 * it; useOwnLockFolder exports FIREBIRD_LOCK once for the whole process.
 */
#include "FirebirdConfig.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QSqlDatabase FirebirdConfig::configure(const QString &connectionName, const QString &path) {
    // Passing false keeps database() from opening an existing connection; only its settings are
    // rewritten.
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(Driver, connectionName);
    db.setDatabaseName(path);
    db.setHostName(QString());
    db.setUserName(QString::fromLatin1(UserName));
    db.setPassword(QString::fromLatin1(Password));
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_DIALECT=3"));
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return db;
}

QString FirebirdConfig::useOwnLockFolder() {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return qEnvironmentVariable("FIREBIRD_LOCK");
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QString folder = runtime + QStringLiteral("/lumora-firebird");
    QDir().mkpath(folder);
    // Exported so the engine finds the folder; a second call then returns early at the check
    // above, with the same folder.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    return folder;
}
