/*
 * Builds the query that reads a note's lines from LinesTable, ordered by xh.
 */
#include "NoteListQuery.h"

#include "ColumnSet.h"
#include "StringUtils.h"

QString NoteListQuery::linesSql(const ColumnSet &lineColumns, const QString &serialKey) {
    return lineColumns.selectClause() + QStringLiteral(" from ") + LinesTable +
           QStringLiteral(" where lsh = ") + sqlQuote(serialKey) + QStringLiteral(" order by xh");
}
