#pragma once

#include "ColumnSet.h"

#include <QList>
#include <QString>
#include <QStringList>

// The line items of a note as the operator typed them: the line fields the entry grid shows
// (lower-case field names, in grid order) and one row of cell texts per grid row, empty rows
// included, so that messages can name the row the operator sees.
class NoteLines final {
public:
    NoteLines() = default;
    explicit NoteLines(const QStringList &fields);

    // The line fields behind grid titles: each title is looked up among the captions of the line
    // column set. The row-number column "序号" and titles that name no column are left out, so
    // their cells are never stored as line columns.
    static NoteLines fromGridTitles(const QStringList &titles, const ColumnSet &lineColumns,
                                    QList<int> *gridColumns = nullptr);

    const QStringList &fields() const { return m_fields; }
    bool hasField(const QString &field) const { return m_fields.contains(field.toLower()); }

    int rowCount() const { return int(m_rows.size()); }
    // Cells in the order of fields(); missing cells count as empty.
    void appendRow(const QStringList &cells);
    const QStringList &row(int r) const { return m_rows[r]; }
    // The cell of `field` in row `r`, trimmed; '' when the grid does not show the field (a column
    // switched to 不填 counts as empty).
    QString value(int r, const QString &field) const;
    // Rows with a product name are lines of the note; the others are left out.
    bool isLine(int r) const { return !value(r, QStringLiteral("spmc")).isEmpty(); }

private:
    QStringList m_fields;
    QList<QStringList> m_rows;
};
