#pragma once

#include "ColumnSet.h"
#include "DataTable.h"
#include "Paging.h"

#include <QString>
#include <QStringList>

class DataModule;

// The data behind one paged list window: the table or view it reads, its column set with the
// sort state, the current condition, the page shown and the queries that read it. The windows
// show it; every list reads the same way:
//
//     PagedList list("spzl", "id");
//     defaultProductColumns(list.columns());
//     list.setCondition(SearchCondition::inList("lbbh", codes));
//     if (list.load(dm, list.pagingAt(1), PagedList::Count::Recount))
//         grid->tableModel()->refresh();
//
// Sorting reads only the keys and joins the page back by the primary key:
//
//     select z.SPMC,... from spzl z
//       join (select id, SPMC from spzl where ... order by SPMC desc, id desc rows 1 to 50) p
//         on p.id = z.id
//     order by p.SPMC desc, p.id desc
//
// so the engine sorts short key records instead of whole rows (or walks a matching descending
// index), and every sort ends with the key, so pages never repeat or skip a row. Texts declared
// longer than 100 characters sort by their first 100.
class PagedList final {
public:
    PagedList(QString source, QString keyField);

    const QString &source() const { return m_source; }
    const QString &keyField() const { return m_keyField; }
    ColumnSet &columns() { return m_columns; }
    const ColumnSet &columns() const { return m_columns; }
    const Paging &paging() const { return m_paging; }
    // For the page size before the first load; later pages go through load().
    Paging &paging() { return m_paging; }
    // The rows of the page shown (with the display formats of the column set).
    DataTable &page() { return m_page; }
    const DataTable &page() const { return m_page; }

    // The condition without " where "; empty for every row.
    const QString &condition() const { return m_condition; }
    void setCondition(const QString &condition) { m_condition = condition; }

    // Long texts this list sorts whole all the same, because an ascending and a descending index
    // on (field, key) give their order without any sort.
    void setIndexedTextSorts(const QStringList &fields) { m_indexedTextSorts = fields; }

    // The current paging moved to another page (held within the known pages).
    Paging pagingAt(qint64 page) const;

    // "select count(*) as jls from <source> where <condition>".
    QString countSql() const;
    // The rows of `paging`'s current page in the sort order of the column set.
    QString pageSql(const Paging &paging) const;

    enum class Count { Keep, Recount };
    // Reads the page `paging` stands on - counting the rows first for a new condition, a
    // refresh or a new page size - with `extraQueries` in the same batch (their tables go to
    // `extraResults`). On success takes over the rows, the count and `paging`; when the count
    // shrank under the page, the last page is read instead. On failure (the data module has
    // told the operator) nothing changes and the result is false.
    bool load(DataModule &dm, const Paging &paging, Count count, const QStringList &extraQueries = {},
              QList<DataTable> *extraResults = nullptr);

    // Re-applies the column set's display formats to the page (new decimal places).
    void applyDisplayFormats() { m_columns.applyDisplayFormats(m_page); }

    // Merging a change into the page --------------------------------------------------------
    // The row of the page whose key column holds `key` (compared as text), or -1.
    int rowOfKey(const QString &key) const;
    // The values of row `row` of `other` laid out as the page's fields, by field name (fields
    // `other` lacks stay null).
    QVariantList rowFrom(const DataTable &other, int row) const;
    // Keeps the record count in step with rows added or removed on the page.
    void adjustRecordCount(qint64 delta) { m_paging.setRecordCount(m_paging.recordCount() + delta); }

private:
    // The page query for the fields of `shape` (the sizes of its texts decide how they sort).
    QString pageSql(const Paging &paging, const DataTable &shape) const;

    QString m_source;
    QString m_keyField;
    ColumnSet m_columns;
    Paging m_paging;
    QString m_condition;
    QStringList m_indexedTextSorts;
    DataTable m_page;
};
