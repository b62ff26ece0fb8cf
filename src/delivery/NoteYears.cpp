/*
 * Keeps the span of years for the delivery-note date tree: build sets it from the two bound reads,
 * and include widens it as later dates arrive.
 */
#include "NoteYears.h"

#include "DataTable.h"

namespace {

constexpr int FirstPlausibleYear = 1900;

QDate firstDate(const DataTable &table) {
    // An empty result, or a row without fields, gives an invalid date, which build treats as no
    // note.
    return table.rowCount() > 0 && table.fieldCount() > 0 ? table.value(0, 0).toDate() : QDate();
}

} // namespace

QStringList NoteYears::boundsQueries() {
    // Walks the descending and the ascending ywrq index from their ends to the first valid note:
    // no aggregate over the whole table.
    return {
        QStringLiteral("select first 1 ywrq from shdzb where yx = 1 and ywrq is not null order by ywrq desc"),
        QStringLiteral("select first 1 ywrq from shdzb where yx = 1 and ywrq is not null order by ywrq asc")};
}

void NoteYears::build(const DataTable &newest, const DataTable &oldest, const QDate &today) {
    const QDate last = firstDate(newest);
    const QDate first = firstDate(oldest);
    // Newest 2019 with this year 2024 gives last 2024. An oldest date before 1900 is ignored,
    // leaving first equal to last, and qMin keeps first from passing last.
    m_last = qMax(last.isValid() ? last.year() : today.year(), today.year());
    m_first = first.isValid() && first.year() >= FirstPlausibleYear ? qMin(first.year(), m_last) : m_last;
}

bool NoteYears::include(const QDate &date) {
    if (!date.isValid() || date.year() < FirstPlausibleYear)
        return false;
    // A date inside the span adds nothing; a date outside widens only the side it lies on.
    if (date.year() > m_last) {
        m_last = date.year();
        return true;
    }
    if (date.year() < m_first) {
        m_first = date.year();
        return true;
    }
    return false;
}
