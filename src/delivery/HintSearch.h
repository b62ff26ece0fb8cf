#pragma once

#include "DataTable.h"
#include "DefaultColumnSets.h"

#include <QString>
#include <QStringList>

class DataModule;

// What a lookup hint searches: the table, the fields the typed text is looked for in, and the
// default column set of what it shows.
struct HintSource {
    QString table;
    QStringList matchFields;
    DefaultColumns columns = nullptr;

    // Products by name, model or short code; partners (of every kind) by name or short code.
    static HintSource products();
    static HintSource partners();
};

// The search behind a lookup hint. The typed text is matched literally (no wildcards) and
// without regard to letter case, anywhere in a match field. While the operator types on, a
// text that contains the previous one is answered from the previous result when that result
// was complete, without a query.
class HintSearch final {
public:
    explicit HintSearch(HintSource source) : m_source(std::move(source)) {}

    const HintSource &source() const { return m_source; }

    // The row limit the settings may hold, kept within 1..100.
    static int clampedRows(int rows);
    // The query for `text` with the columns of `selectClause`, at most `rows` rows.
    static QString query(const HintSource &source, const QString &selectClause, const QString &text,
                         int rows);

    // The rows for `text` into `result`. False when the read failed (the data module has said why).
    bool search(DataModule &dm, const QString &selectClause, const QString &text, int rows,
                DataTable &result);
    // Forgets the previous result, so that the next search reads (the master data changed).
    void reset();
    // Whether the last search was answered without a query.
    bool lastWasNarrowed() const { return m_lastWasNarrowed; }

private:
    bool rowMatches(const DataTable &table, const QList<int> &columns, int row, const QString &text) const;

    HintSource m_source;
    QString m_lastText;
    QString m_lastSelect;
    int m_lastRows = 0;
    bool m_lastComplete = false;
    bool m_lastWasNarrowed = false;
    DataTable m_lastResult;
};
