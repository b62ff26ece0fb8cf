#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Which page of a list is shown, and everything that follows from the page size and the number
// of rows: the ROWS clause, the page count, the checks of the paging buttons and the status line.
// A value type: a list tries a page on a copy and keeps it only once that page has loaded.
//
//     Paging next = m_paging;
//     QString refusal;
//     const std::optional<qint64> page = next.target(Paging::Move::Next, &refusal);
//     if (!page) { showInfo(refusal); return; }
//     next.setCurrentPage(*page);
//     if (load(next)) m_paging = next;
//
// With no rows the page count is 0, as the status line says, but the list stays on page 1 and
// the buttons treat it as one page. Row numbers are 64-bit, so no page size or page number the
// operator can type overflows them.
class Paging final {
public:
    static constexpr int DefaultPageSize = 50;
    // A page of more rows would take minutes to read and show; a size read from a settings file
    // that someone edited (2147483647) must not freeze the list.
    static constexpr int MaxPageSize = 10000;

    int pageSize() const { return m_pageSize; }
    // Values below 1 give the default, values above MaxPageSize give MaxPageSize.
    void setPageSize(int size) { m_pageSize = size < 1 ? DefaultPageSize : qMin(size, MaxPageSize); }
    qint64 recordCount() const { return m_recordCount; }
    void setRecordCount(qint64 count) { m_recordCount = qMax<qint64>(count, 0); }
    qint64 currentPage() const { return m_currentPage; }
    // Held between 1 and lastPage().
    void setCurrentPage(qint64 page);

    // Pages of the last count: 0 with no rows.
    qint64 pageCount() const;
    // The last page the buttons move to: never below 1.
    qint64 lastPage() const { return qMax<qint64>(pageCount(), 1); }
    // The first and last row of the current page, counted from 1.
    qint64 firstRow() const { return (m_currentPage - 1) * m_pageSize + 1; }
    qint64 lastRow() const { return m_currentPage * m_pageSize; }
    // " rows <first> to <last>".
    QString rowsClause() const;

    enum class Move { Previous, Next, First, Last };
    // The page a paging button leads to, or nothing and the message that refuses it
    // ("当前已是第一页!", "当前已是最后一页!").
    std::optional<qint64> target(Move move, QString *refusal) const;
    // "到指定页": refused at once with "共计仅有一页!" when there is only one page; the typed
    // page when it is a whole number from 1 to the page count, else nothing and
    // "输入的值应该为1到总页数之间!".
    bool hasSinglePage() const { return pageCount() <= 1; }
    std::optional<qint64> pageFromInput(const QString &text, QString *refusal) const;

    // "修改每页记录数": the question, and the typed size when it is a whole number above 0
    // (else nothing and "输入的值应该为大于0的整数!").
    static QString pageSizePrompt();
    static std::optional<int> pageSizeFromInput(const QString &text, QString *refusal);

    // "共120条. 50条/页.共3页第1页.当前页：50条", and the same with the five numbers in bold.
    // While the count is still coming (countKnown false) "…" stands for the rows and the pages.
    QString statusText(int rowsOnPage, bool countKnown = true) const;
    QString statusHtml(int rowsOnPage, bool countKnown = true) const;

    static QString singlePageMessage() { return QStringLiteral("共计仅有一页!"); }
    static QString goToPrompt() { return QStringLiteral("请输入欲跳转的页"); }

    friend bool operator==(const Paging &, const Paging &) = default;

private:
    QString status(int rowsOnPage, bool countKnown, const QString &before, const QString &after) const;

    int m_pageSize = DefaultPageSize;
    qint64 m_recordCount = 0;
    qint64 m_currentPage = 1;
};
