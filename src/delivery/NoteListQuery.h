#pragma once

#include <QString>

class ColumnSet;

// The names and the fixed queries of the delivery-note list. The page itself is read by a
// PagedList over View keyed by lsh, with the condition of NoteListFilter or of a search.
namespace NoteListQuery {

inline const QString View = QStringLiteral("shdzbst"); // the header rows as the list shows them
inline const QString Table = QStringLiteral("shdzb");  // the header rows as commands write them
inline const QString LinesTable = QStringLiteral("shdcb");
inline const QString Key = QStringLiteral("lsh");

// The lines of the note `serialKey`, in their order.
QString linesSql(const ColumnSet &lineColumns, const QString &serialKey);

} // namespace NoteListQuery
