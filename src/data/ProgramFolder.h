#pragma once

#include <QString>

#include <functional>

// Where the program keeps its files (data/, defzt/, templates/, set/ and the lock file).
//
// Run from a folder of its own (the build's bin/, an unpacked copy) the program works in the
// folder of its executable, as long as it may write there. Installed by the system (the
// executable in bin/, its files in ../share/lumora), or started from a folder it may not write,
// it works in the user's own data folder instead, which its first start makes from the files it
// was shipped with. Every user of a machine thus has data of their own.
namespace ProgramFolder {

struct Place {
    QString folder;       // the program folder, with a trailing '/'
    QString sharedFolder; // the read-only files the folder is made from, with a trailing '/';
                          // empty when the program works in the folder it was shipped in
};

// The folder below the executable's that holds an installed program's files.
inline QString installedFilesFolder() {
    return QStringLiteral("../share/lumora");
}

// Whether a folder holds the program's files (the template account set, at least).
bool holdsProgramFiles(const QString &folder);

// The choice: `home` (from --home or LUMORA_HOME) when given; else the executable's folder when
// it holds the program's files and `isWritable` says it and its data/ and set/ may be written;
// else `userFolder`, made from the executable's folder or from the installed files beside it.
// With neither, the executable's folder, as it is.
Place choose(const QString &home, const QString &executableFolder, const QString &userFolder,
             const std::function<bool(const QString &)> &isWritable = {});

// Makes `folder` from `shared` unless it has its settings database already: copies data/,
// defzt/, templates/ and set/ file by file, skipping every file that exists, the settings
// database last, so that an interrupted first start is finished by the next one and nothing
// the user changed is ever overwritten. The copies may be written by their owner, however the
// shared files are protected. False with `error` set when a file cannot be copied.
bool makeFromShared(const QString &shared, const QString &folder, QString *error);

} // namespace ProgramFolder
