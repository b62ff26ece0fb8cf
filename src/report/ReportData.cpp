/*
 * Holds the data sets of a report. Each set is a table plus an alias map, and names of data sets
 * and aliases are both matched without case.
 */
#include "ReportData.h"

// An entry is "field=alias", split at its first '=', or a bare field that serves as its own alias.
// Fields the table lacks are dropped, and when an alias repeats, the first entry keeps it.
ReportDataSet::ReportDataSet(const QString &name, DataTable table, const QStringList &aliases)
    : m_name(name), m_table(std::move(table)) {
    for (const QString &entry : aliases) {
        const qsizetype eq = entry.indexOf(u'=');
        const QString field = eq < 0 ? entry : entry.left(eq);
        const QString alias = eq < 0 ? entry : entry.mid(eq + 1);
        const int c = m_table.indexOf(field);
        if (c < 0 || m_columns.contains(alias.toUpper()))
            continue;
        m_columns.insert(alias.toUpper(), c);
        m_aliasNames << alias;
    }
}

int ReportDataSet::column(const QString &alias) const {
    return m_columns.value(alias.toUpper(), -1);
}

// A set with the same name is replaced in its place, so the order of sets stays as it was.
void ReportData::add(const ReportDataSet &dataSet) {
    for (ReportDataSet &d : m_dataSets)
        if (d.name().compare(dataSet.name(), Qt::CaseInsensitive) == 0) {
            d = dataSet;
            return;
        }
    m_dataSets << dataSet;
}

// Removes every set whose name matches without case.
void ReportData::remove(const QString &name) {
    m_dataSets.removeIf(
        [&](const ReportDataSet &d) { return d.name().compare(name, Qt::CaseInsensitive) == 0; });
}

const ReportDataSet *ReportData::find(const QString &name) const {
    for (const ReportDataSet &d : m_dataSets)
        if (d.name().compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}
