#pragma once

#include <QDate>
#include <QStringList>

class DataTable;

// The years of the delivery-note list's date tree: from the year of the oldest valid note to
// that of the newest or this year, whichever is later, without gaps. Notes published later
// widen the span.
//
//     NoteYears years;
//     dm.readText(NoteYears::boundsQueries(), results, ...);
//     years.build(newestTable, oldestTable, Clock::today());
//     for (int y = years.last(); y >= years.first(); --y) ...   // newest on top
class NoteYears final {
public:
    // The newest and the oldest business date of a valid note, each read from the end of a ywrq
    // index (one row with the date, or none).
    static QStringList boundsQueries();

    // From the results of boundsQueries(); with no valid note (or no date before 1900) the span
    // is this year alone.
    void build(const DataTable &newest, const DataTable &oldest, const QDate &today);

    int first() const { return m_first; }
    int last() const { return m_last; }
    // Widens the span to the year of `date`; true when years were added.
    bool include(const QDate &date);

private:
    int m_first = 0;
    int m_last = 0;
};
