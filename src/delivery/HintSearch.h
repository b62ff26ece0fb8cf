#pragma once

#include "DataTable.h"
#include "DefaultColumnSets.h"

#include <QString>
#include <QStringList>

class DataModule;

// What a lookup hint searches: the table, the fields the typed text is looked for in, the
// default column set of what it shows, and the search table that holds the pieces of every
// record's match fields (see the account-set schema), with the two indexes a search walks.
struct HintSource {
    QString table;
    QStringList matchFields;
    DefaultColumns columns = nullptr;
    QString pieceTable;
    QString pieceIndex; // (gram, id) of pieceTable
    QString keyIndex;   // id of table

    // Products by name, model or short code; partners (of every kind) by name or short code.
    static HintSource products();
    static HintSource partners();
};

// The search behind a lookup hint. The typed text is matched literally (no wildcards) and
// without regard to letter case, anywhere in a match field.
//
// A search reads only the records that hold the two rarest pieces of the text: the pieces are
// its three-character runs (or the whole text when it is shorter), the search table says which
// records hold each, and a first query counts, up to a cap, how many records hold each of a few
// of them. Those records are then checked against the whole text. While the operator
// types on, a text that contains the previous one is answered from the previous result when that
// result was complete, without a query.
class HintSearch final {
public:
    explicit HintSearch(HintSource source) : m_source(std::move(source)) {}

    const HintSource &source() const { return m_source; }

    // The row limit the settings may hold, kept within 1..100.
    static int clampedRows(int rows);
    // The pieces of `text` a search may start from: distinct runs of three characters (the
    // whole text when it is shorter), at most four, spread over the text.
    static QStringList pieces(const QString &text);
    // How many records hold each piece, counted up to a cap: rows (piece index, count).
    static QString piecesQuery(const HintSource &source, const QStringList &pieces);
    // The records holding the first of `pieces` (and the second, when there is one) whose match
    // fields contain `text`, with `fields`, at most `rows` rows.
    static QString query(const HintSource &source, const QStringList &fields, const QString &text,
                         const QStringList &pieces, int rows);

    // The rows for `text` with the columns `fields` into `result`. False when a read failed (the
    // data module has said why).
    bool search(DataModule &dm, const QStringList &fields, const QString &text, int rows, DataTable &result);
    // Forgets the previous result, so that the next search reads (the master data changed).
    void reset();
    // Whether the last search was answered without a query.
    bool lastWasNarrowed() const { return m_lastWasNarrowed; }

private:
    bool rowMatches(const DataTable &table, const QList<int> &columns, int row, const QString &text) const;
    bool read(DataModule &dm, const QStringList &fields, const QString &text, int rows, DataTable &result);

    HintSource m_source;
    QString m_lastText;
    QStringList m_lastFields;
    int m_lastRows = 0;
    bool m_lastComplete = false;
    bool m_lastWasNarrowed = false;
    DataTable m_lastResult;
};
