#include "FirebirdConfig.h"

QSqlDatabase FirebirdConfig::configure(const QString &connectionName, const QString &path) {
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
