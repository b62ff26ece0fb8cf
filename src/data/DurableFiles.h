#pragma once

#include <QString>

// File steps that survive a power cut or a kill: data forced to the disk before it is given its
// final name, and a file replaced so that at every moment either the old or the new one is in
// its place.
namespace DurableFiles {

// Forces the file's content (or a folder's entries) to the disk. False when it cannot.
bool syncFile(const QString &path);
bool syncFolder(const QString &path);

// Puts `replacement` (a finished file in the same folder) in the place of `target`: the old
// file first gets a second name `previous` (a hard link, so `target` never goes missing), then
// one rename replaces it, and `previous` goes last. A kill at any step leaves `target` holding
// the old or the new content; recoverReplace() tidies what is left. False with `error` set when
// a step fails; `target` is then the old file.
bool replace(const QString &replacement, const QString &target, const QString &previous, QString *error,
             const char *crashStep = nullptr);

// What a replace cut short leaves, put right: a missing `target` comes back from `previous`
// (only a replace by two renames, as older versions of the program did, leaves that), a
// `previous` beside a present target goes, and so does a stale `unfinished` file (the
// replacement being made when the work stopped). True when `target` exists afterwards.
bool recoverReplace(const QString &target, const QString &previous, const QString &unfinished);

} // namespace DurableFiles
