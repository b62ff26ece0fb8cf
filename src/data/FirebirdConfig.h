#pragma once

#include <QSqlDatabase>
#include <QString>

// How every connection of the program reaches an embedded Firebird database file.
namespace FirebirdConfig {

inline constexpr char Driver[] = "QIBASE";
inline constexpr char UserName[] = "sysdba";
// The database administrator password; the embedded engine does not check it.
inline constexpr char Password[] = "masterkey";

// Configures (does not open) a connection to the file at `path` under `connectionName`:
// embedded mode (no host), UTF8, dialect 3; money comes back as exact text.
QSqlDatabase configure(const QString &connectionName, const QString &path);

// Gives the embedded engine a folder for its lock files that belongs to the user running the
// program (in the user's runtime folder), unless the environment variable FIREBIRD_LOCK names
// one. The engine's default, /tmp/firebird, is made by whoever uses an engine first and refuses
// every other user of the machine. Called before the first connection; the folder name.
QString useOwnLockFolder();

} // namespace FirebirdConfig
