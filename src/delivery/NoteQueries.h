#pragma once

#include <QString>

class ColumnSet;

// The names of the delivery note's tables and view, and the reads of a stored note that the
// list, the print path and the save share. The statements that write a note are NoteStatements';
// the list's pages are read by a PagedList over View keyed by Key, under the condition of a
// NoteListFilter or of a search.
namespace NoteQueries {

inline const QString View = QStringLiteral("shdzbst"); // the header rows as the lists show them
inline const QString Table = QStringLiteral("shdzb");  // the header rows as commands write them
inline const QString LinesTable = QStringLiteral("shdcb");
inline const QString Key = QStringLiteral("lsh");

// The header row of the note `serialKey` in the columns of `headerColumns`.
QString headerSql(const ColumnSet &headerColumns, const QString &serialKey);
// The lines of the note `serialKey` in their order, in the columns of `lineColumns`, or of
// `lineSelect` ("select " and the fields).
QString linesSql(const ColumnSet &lineColumns, const QString &serialKey);
QString linesSql(const QString &lineSelect, const QString &serialKey);

// 审核时间 is a time stamp shown as text: a search compares the typed text with this.
inline const QString AuditTimeAsText = QStringLiteral("substring(cast(shsj as varchar(24)) from 1 for 19)");

} // namespace NoteQueries
