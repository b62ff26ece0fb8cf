#pragma once

#include "DataTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One data set a report reads: a table and the aliases under which templates see its fields
// ("WLDW=客户名称", as ColumnSet::fieldAliases() gives them). Only aliased fields are offered.
class ReportDataSet final {
public:
    ReportDataSet() = default;
    ReportDataSet(const QString &name, DataTable table, const QStringList &aliases);

    const QString &name() const { return m_name; }
    const DataTable &table() const { return m_table; }
    int rowCount() const { return m_table.rowCount(); }
    // The aliases in the order given.
    const QStringList &aliases() const { return m_aliasNames; }
    // The column of an alias (no case), or -1.
    int column(const QString &alias) const;

private:
    QString m_name;
    DataTable m_table;
    QStringList m_aliasNames;
    QHash<QString, int> m_columns; // upper-cased alias -> column
};

// The data sets of one report, by name ("主表", "从表", "系统设置", "统计条件").
class ReportData final {
public:
    // Replaces a data set of the same name (no case).
    void add(const ReportDataSet &dataSet);
    void remove(const QString &name);
    const ReportDataSet *find(const QString &name) const;
    const QList<ReportDataSet> &dataSets() const { return m_dataSets; }

private:
    QList<ReportDataSet> m_dataSets;
};
