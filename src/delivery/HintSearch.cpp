#include "HintSearch.h"

#include "DataModule.h"
#include "DataPacket.h"
#include "Permissions.h"
#include "StringUtils.h"

HintSource HintSource::products() {
    return {QStringLiteral("spzl"), {"spmc", "xhgg", "jm"}, defaultProductColumns};
}

HintSource HintSource::partners() {
    return {QStringLiteral("wldwzl"), {"dwmc", "jm"}, defaultPartnerColumns};
}

int HintSearch::clampedRows(int rows) {
    return std::clamp(rows, 1, 100);
}

QString HintSearch::query(const HintSource &source, const QString &selectClause, const QString &text,
                          int rows) {
    // "containing" is the engine's literal, case-insensitive substring test: % and _ are plain
    // characters to it.
    QStringList conditions;
    for (const QString &field : source.matchFields)
        conditions << field + " containing " + sqlQuote(text);
    return selectClause + " from " + source.table + " where " + conditions.join(QLatin1String(" or ")) +
           " rows 1 to " + QString::number(clampedRows(rows));
}

bool HintSearch::rowMatches(const DataTable &table, const QList<int> &columns, int row,
                            const QString &text) const {
    for (int c : columns)
        if (table.value(row, c).toString().contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

bool HintSearch::search(DataModule &dm, const QString &selectClause, const QString &text, int rows,
                        DataTable &result) {
    rows = clampedRows(rows);
    m_lastWasNarrowed = false;
    if (m_lastComplete && !m_lastText.isEmpty() && text.contains(m_lastText, Qt::CaseInsensitive) &&
        rows == m_lastRows && selectClause == m_lastSelect) {
        // Every row for the longer text is among the complete rows for the shorter one.
        QList<int> columns;
        for (const QString &field : m_source.matchFields)
            if (const int c = m_lastResult.indexOf(field); c >= 0)
                columns << c;
        DataTable narrowed(m_lastResult.fields());
        for (int r = 0; r < m_lastResult.rowCount(); ++r)
            if (rowMatches(m_lastResult, columns, r, text))
                narrowed.appendRow(m_lastResult.row(r));
        result = narrowed;
        m_lastWasNarrowed = true;
    } else {
        VariantArray results;
        DataTable read;
        if (!dm.readBinary({query(m_source, selectClause, text, rows)}, results, Permissions::NoneNeeded) ||
            !DataPacket::load(results.at(0), read)) {
            reset();
            return false;
        }
        result = read;
        m_lastResult = read;
        m_lastComplete = read.rowCount() < rows;
    }
    m_lastText = text;
    m_lastRows = rows;
    m_lastSelect = selectClause;
    if (m_lastWasNarrowed)
        m_lastResult = result; // still complete for this text
    return true;
}

void HintSearch::reset() {
    m_lastText.clear();
    m_lastSelect.clear();
    m_lastComplete = false;
    m_lastResult = DataTable();
}
