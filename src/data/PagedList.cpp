#include "PagedList.h"

#include "DataModule.h"
#include "DataPacket.h"
#include "Permissions.h"

namespace {

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString joinTerms(const QList<std::pair<QString, QString>> &terms, const QString &prefix) {
    QStringList parts;
    for (const auto &[field, direction] : terms)
        parts << prefix + field + u' ' + direction;
    return parts.join(u',');
}

// Texts longer than this are sorted by their first this many characters: the engine sorts
// whole declared widths (a remark of 500 characters makes 2,000-byte sort records and a sort
// that no longer fits in memory), and two texts that agree so far are rare enough to be ordered
// by their key.
constexpr int LongTextSortLength = 100;

} // namespace

PagedList::PagedList(QString source, QString keyField)
    : m_source(std::move(source)), m_keyField(std::move(keyField)) {}

Paging PagedList::pagingAt(qint64 page) const {
    Paging paging = m_paging;
    paging.setCurrentPage(page);
    return paging;
}

QString PagedList::countSql() const {
    QString sql = QStringLiteral("select count(*) as jls from ") + m_source;
    if (!m_condition.isEmpty())
        sql += QStringLiteral(" where ") + m_condition;
    return sql;
}

QString PagedList::pageSql(const Paging &paging) const {
    return pageSql(paging, m_page);
}

QString PagedList::pageSql(const Paging &paging, const DataTable &shape) const {
    // The sort keys, ending with the key itself (in the direction of the last key, so that a
    // descending index on "name, key" serves the default sort).
    QList<std::pair<QString, QString>> terms;
    bool endsWithKey = false;
    for (const auto &term : m_columns.sortTerms()) {
        if (endsWithKey)
            break; // nothing after a unique key changes the order
        terms << term;
        endsWithKey = sameName(term.first, m_keyField);
    }
    if (!endsWithKey)
        terms.append({m_keyField, terms.isEmpty() ? QStringLiteral("desc") : terms.last().second});

    // The key columns of the inner query; a long text column by its first characters, under its
    // own name.
    QStringList keys{m_keyField};
    QList<std::pair<QString, QString>> innerTerms;
    for (const auto &[field, direction] : std::as_const(terms)) {
        QString key = field;
        const int column = shape.indexOf(field);
        if (column >= 0 && shape.fields()[column].kind == FieldKind::Text &&
            shape.fields()[column].size > LongTextSortLength &&
            !m_indexedTextSorts.contains(field, Qt::CaseInsensitive))
            key = QStringLiteral("cast(substring(%1 from 1 for %2) as varchar(%2))")
                      .arg(field)
                      .arg(LongTextSortLength);
        innerTerms.append({key, direction});
        if (!sameName(field, m_keyField))
            keys << (key == field ? field : key + QStringLiteral(" as ") + field);
    }

    QStringList columns;
    for (const ColumnInfo &col : m_columns.columns)
        columns << QStringLiteral("z.") + col.fieldName;

    QString inner = QStringLiteral("select ") + keys.join(u',') + QStringLiteral(" from ") + m_source;
    if (!m_condition.isEmpty())
        inner += QStringLiteral(" where ") + m_condition;
    inner += QStringLiteral(" order by ") + joinTerms(innerTerms, QString()) + paging.rowsClause();

    return QStringLiteral("select ") + columns.join(u',') + QStringLiteral(" from ") + m_source +
           QStringLiteral(" z join (") + inner + QStringLiteral(") p on p.") + m_keyField +
           QStringLiteral(" = z.") + m_keyField + QStringLiteral(" order by ") +
           joinTerms(terms, QStringLiteral("p."));
}

bool PagedList::load(DataModule &dm, const Paging &paging, Count count, const QStringList &extraQueries,
                     QList<DataTable> *extraResults) {
    QStringList queries;
    if (count == Count::Recount)
        queries << countSql();
    const int pageIndex = int(queries.size());
    const QString sql = pageSql(paging);
    queries << sql << extraQueries;
    VariantArray results;
    if (!dm.readText(VariantArray::fromStrings(queries), results, Permissions::NoneNeeded))
        return false;

    Paging loaded = paging;
    if (count == Count::Recount) {
        DataTable counted;
        if (!DataPacket::load(results.value(0), counted) || counted.rowCount() != 1)
            return false;
        loaded.setRecordCount(counted.value(0, 0).toLongLong());
        loaded.setCurrentPage(paging.currentPage());
    }
    DataTable rows;
    if (!DataPacket::load(results.value(pageIndex), rows))
        return false;
    QList<DataTable> extras;
    for (int i = 0; i < extraQueries.size(); ++i) {
        DataTable extra;
        if (!DataPacket::load(results.value(pageIndex + 1 + i), extra))
            return false;
        extras << extra;
    }
    // Read again when rows went away since the page was chosen (the last page there is), or
    // when the first rows tell that a sort column is a long text (every page sorts it the same way).
    if (const QString again = pageSql(loaded, rows); again != sql) {
        VariantArray reread;
        if (!dm.readText({again}, reread, Permissions::NoneNeeded) ||
            !DataPacket::load(reread.value(0), rows))
            return false;
    }

    m_columns.applyDisplayFormats(rows);
    m_page = std::move(rows);
    m_paging = loaded;
    if (extraResults)
        *extraResults = extras;
    return true;
}

int PagedList::rowOfKey(const QString &key) const {
    const int column = m_page.indexOf(m_keyField);
    if (column < 0)
        return -1;
    for (int r = 0; r < m_page.rowCount(); ++r)
        if (m_page.value(r, column).toString() == key)
            return r;
    return -1;
}

QVariantList PagedList::rowFrom(const DataTable &other, int row) const {
    QVariantList values;
    values.reserve(m_page.fieldCount());
    for (const FieldDef &field : m_page.fields()) {
        const int c = other.indexOf(field.name);
        values << (c >= 0 && row >= 0 && row < other.rowCount() ? other.value(row, c) : QVariant());
    }
    return values;
}
