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

    QStringList keys{m_keyField};
    for (const auto &term : std::as_const(terms))
        if (!sameName(term.first, m_keyField))
            keys << term.first;

    QStringList columns;
    for (const ColumnInfo &col : m_columns.columns)
        columns << QStringLiteral("z.") + col.fieldName;

    QString inner = QStringLiteral("select ") + keys.join(u',') + QStringLiteral(" from ") + m_source;
    if (!m_condition.isEmpty())
        inner += QStringLiteral(" where ") + m_condition;
    inner += QStringLiteral(" order by ") + joinTerms(terms, QString()) + paging.rowsClause();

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
    queries << pageSql(paging) << extraQueries;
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
    // Rows went away since the page was chosen: show the last page there is.
    if (loaded.currentPage() != paging.currentPage()) {
        VariantArray again;
        if (!dm.readText({pageSql(loaded)}, again, Permissions::NoneNeeded) ||
            !DataPacket::load(again.value(0), rows))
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
