#include "HintSearch.h"

#include "DataModule.h"
#include "DataPacket.h"
#include "MasterDataTables.h"
#include "Permissions.h"
#include "StringUtils.h"

namespace {

// Records counted per piece before it counts as common: enough to tell the rarest of a few
// pieces, cheap enough to count for four of them.
constexpr int PieceCountCap = 1000;

} // namespace

HintSource HintSource::products() {
    const MasterDataTables &products = MasterDataTables::products();
    return {products.recordTable,        {"spmc", "xhgg", "jm"},         products.columns,
            QStringLiteral("spzl_sstx"), QStringLiteral("pk_spzl_sstx"), QStringLiteral("pk_spzl")};
}

HintSource HintSource::partners() {
    const MasterDataTables &partners = MasterDataTables::partners();
    return {partners.recordTable,
            {"dwmc", "jm"},
            partners.columns,
            QStringLiteral("wldwzl_sstx"),
            QStringLiteral("pk_wldwzl_sstx"),
            QStringLiteral("pk_wldwzl")};
}

int HintSearch::clampedRows(int rows) {
    return std::clamp(rows, 1, 100);
}

QStringList HintSearch::pieces(const QString &text) {
    // By characters, not UTF-16 units, as the engine counts them.
    const QList<uint> chars = text.toUcs4();
    const int size = std::min<int>(3, int(chars.size()));
    QStringList all, seen;
    for (int i = 0; size > 0 && i + size <= chars.size(); ++i) {
        const QString piece =
            QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData() + i), size);
        if (!seen.contains(piece.toUpper())) {
            seen << piece.toUpper();
            all << piece;
        }
    }
    if (all.size() <= 4)
        return all;
    return {all.first(), all[all.size() / 3], all[2 * all.size() / 3], all.last()};
}

QString HintSearch::piecesQuery(const HintSource &source, const QStringList &pieces) {
    // The engine folds the pieces as the search table's triggers did.
    QStringList counts;
    for (int i = 0; i < pieces.size(); ++i)
        counts << QStringLiteral(
                      "select %1 i, (select count(*) from (select first %2 1 x from %3 where gram = "
                      "upper(%4)) t) n from rdb$database")
                      .arg(i)
                      .arg(PieceCountCap)
                      .arg(source.pieceTable, sqlQuote(pieces[i]));
    return counts.join(QLatin1String(" union all "));
}

QString HintSearch::query(const HintSource &source, const QStringList &fields, const QString &text,
                          const QStringList &pieces, int rows) {
    // "containing" is the engine's literal, case-insensitive substring test: % and _ are plain
    // characters to it.
    QStringList columns, conditions;
    for (const QString &field : fields)
        columns << "z." + field;
    for (const QString &field : source.matchFields)
        conditions << "z." + field + " containing " + sqlQuote(text);
    // The records of the rarest piece, narrowed by the next rarest one through the same index,
    // then read by key and checked against the whole text. The plan keeps the engine from
    // reading the whole table first.
    QString from = source.pieceTable + " g";
    QString plan = "g index (" + source.pieceIndex + ")";
    if (pieces.size() > 1) {
        from += " join " + source.pieceTable + " g2 on g2.id = g.id and g2.gram = upper(" +
                sqlQuote(pieces[1]) + ')';
        plan += ", g2 index (" + source.pieceIndex + ")";
    }
    return "select " + columns.join(u',') + " from " + from + " join " + source.table +
           " z on z.id = g.id where g.gram = upper(" + sqlQuote(pieces.value(0)) + ") and (" +
           conditions.join(QLatin1String(" or ")) + ") plan join (" + plan + ", z index (" + source.keyIndex +
           ")) rows 1 to " + QString::number(clampedRows(rows));
}

bool HintSearch::rowMatches(const DataTable &table, const QList<int> &columns, int row,
                            const QString &text) const {
    for (int c : columns)
        if (table.value(row, c).toString().contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

bool HintSearch::read(DataModule &dm, const QStringList &fields, const QString &text, int rows,
                      DataTable &result) {
    QStringList candidates = pieces(text);
    if (candidates.isEmpty())
        return false;
    VariantArray results;
    if (candidates.size() > 1) {
        DataTable counts;
        if (!dm.readBinary({piecesQuery(m_source, candidates)}, results, Permissions::NoneNeeded) ||
            !DataPacket::load(results.at(0), counts))
            return false;
        // Rarest first; among pieces counted alike (common ones reach the cap together) the later
        // one, as what is typed last tells most.
        QList<QPair<qint64, int>> byCount;
        for (int r = 0; r < counts.rowCount(); ++r)
            byCount.append({counts.value(r, 1).toLongLong(), counts.value(r, 0).toInt()});
        std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first < b.first : a.second > b.second;
        });
        if (byCount.isEmpty() || byCount.first().first == 0) {
            // A piece no record holds: nothing matches. Columns as the query would give them.
            QList<FieldDef> defs;
            for (const QString &field : fields)
                defs << FieldDef{field.toUpper(), FieldKind::Text};
            result = DataTable(defs);
            return true;
        }
        const QStringList all = candidates;
        candidates.clear();
        for (int i = 0; i < std::min<qsizetype>(2, byCount.size()); ++i)
            candidates << all.value(byCount[i].second);
    }
    return dm.readBinary({query(m_source, fields, text, candidates, rows)}, results,
                         Permissions::NoneNeeded) &&
           DataPacket::load(results.at(0), result);
}

bool HintSearch::search(DataModule &dm, const QStringList &fields, const QString &text, int rows,
                        DataTable &result) {
    rows = clampedRows(rows);
    m_lastWasNarrowed = false;
    if (m_lastComplete && !m_lastText.isEmpty() && text.contains(m_lastText, Qt::CaseInsensitive) &&
        rows == m_lastRows && fields == m_lastFields) {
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
        DataTable read;
        if (!this->read(dm, fields, text, rows, read)) {
            reset();
            return false;
        }
        result = read;
        m_lastComplete = read.rowCount() < rows;
    }
    m_lastText = text;
    m_lastRows = rows;
    m_lastFields = fields;
    m_lastResult = result; // complete for this text when the one it came from was
    return true;
}

void HintSearch::reset() {
    m_lastText.clear();
    m_lastFields.clear();
    m_lastComplete = false;
    m_lastResult = DataTable();
}
