/*
 * Turns the titles of an entry grid into lower-case line fields and keeps the typed rows of cells
 * aligned to those fields, so that a cell can be read by field name.
 */
#include "NoteLines.h"

NoteLines::NoteLines(const QStringList &fields) {
    for (const QString &f : fields)
        m_fields << f.toLower();
}

// Each field is kept once, at its first matching title, and xh and lsh are skipped. gridColumns
// receives the grid column of each kept field, in the same order.
NoteLines NoteLines::fromGridTitles(const QStringList &titles, const ColumnSet &lineColumns,
                                    QList<int> *gridColumns) {
    QStringList fields;
    if (gridColumns)
        gridColumns->clear();
    // Column 0 is the row number the grid draws, never the line's xh.
    for (int c = 1; c < titles.size(); ++c) {
        const int i = lineColumns.indexOfCaption(titles[c]);
        if (i < 0)
            continue;
        const QString field = lineColumns.columns[i].fieldName.toLower();
        if (field == u"xh" || field == u"lsh" || fields.contains(field))
            continue;
        fields << field;
        if (gridColumns)
            *gridColumns << c;
    }
    return NoteLines(fields);
}

void NoteLines::appendRow(const QStringList &cells) {
    // Extra cells are cut and missing ones padded with empty text, so each row has one cell per
    // field.
    QStringList row = cells.mid(0, m_fields.size());
    while (row.size() < m_fields.size())
        row << QString();
    m_rows << row;
}

QString NoteLines::value(int r, const QString &field) const {
    const int c = m_fields.indexOf(field.toLower());
    return c < 0 ? QString() : m_rows[r][c].trimmed();
}
