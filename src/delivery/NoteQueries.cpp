/*
 * Builds the read statements of a stored note from a select clause: the header row from View, and
 * the lines from LinesTable in xh order, both filtered on the note's lsh.
 */
#include "NoteQueries.h"

#include "ColumnSet.h"
#include "StringUtils.h"

QString NoteQueries::headerSql(const ColumnSet &headerColumns, const QString &serialKey) {
    return headerColumns.selectClause() + QStringLiteral(" from ") + View + QStringLiteral(" where lsh = ") +
           sqlQuote(serialKey);
}

QString NoteQueries::linesSql(const ColumnSet &lineColumns, const QString &serialKey) {
    return linesSql(lineColumns.selectClause(), serialKey);
}

QString NoteQueries::linesSql(const QString &lineSelect, const QString &serialKey) {
    return lineSelect + QStringLiteral(" from ") + LinesTable + QStringLiteral(" where lsh = ") +
           sqlQuote(serialKey) + QStringLiteral(" order by xh");
}
