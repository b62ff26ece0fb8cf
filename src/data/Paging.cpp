/*
 * Implements the paging arithmetic and the operator-facing checks: the page count, the ROWS
 * clause, the button targets, the typed page and page size, and the status line. target() and
 * pageFromInput() only compute or refuse. The caller applies the result with setCurrentPage(),
 * which clamps it to 1..lastPage().
 */
#include "Paging.h"

void Paging::setCurrentPage(qint64 page) {
    // Clamping to lastPage() instead of pageCount() keeps the page at 1 when there are no rows.
    // With 120 rows at 50 per page, lastPage is 3, so 7 becomes 3 and 0 becomes 1.
    m_currentPage = qBound<qint64>(1, page, lastPage());
}

qint64 Paging::pageCount() const {
    // Rounds up: 120 rows at 50 per page gives 2 + 1 = 3 pages, 100 rows gives exactly 2, and no
    // rows gives 0. The divisor is never 0 because setPageSize maps values below 1 to the default.
    return m_recordCount / m_pageSize + (m_recordCount % m_pageSize ? 1 : 0);
}

QString Paging::rowsClause() const {
    // Page 3 at 50 per page gives " rows 101 to 150". The last page asks for a full page's range
    // even when fewer rows remain.
    return QStringLiteral(" rows ") + QString::number(firstRow()) + QStringLiteral(" to ") +
           QString::number(lastRow());
}

std::optional<qint64> Paging::target(Move move, QString *refusal) const {
    const bool backwards = move == Move::Previous || move == Move::First;
    // First and Previous share the first-page check, and Next and Last share the last-page check.
    // With one page or none, every button is refused.
    if (backwards ? m_currentPage <= 1 : m_currentPage >= lastPage()) {
        *refusal = backwards ? QStringLiteral("当前已是第一页!") : QStringLiteral("当前已是最后一页!");
        return std::nullopt;
    }
    switch (move) {
    case Move::Previous:
        return m_currentPage - 1;
    case Move::Next:
        return m_currentPage + 1;
    case Move::First:
        return 1;
    case Move::Last:
        // Last leaves the switch so that every path ends in a return.
        break;
    }
    return lastPage();
}

std::optional<qint64> Paging::pageFromInput(const QString &text, QString *refusal) const {
    bool ok = false;
    const qint64 page = text.trimmed().toLongLong(&ok);
    // Bounded by pageCount(), not lastPage(), so with no rows every typed page is refused.
    if (!ok || page < 1 || page > pageCount()) {
        *refusal = QStringLiteral("输入的值应该为1到总页数之间!");
        return std::nullopt;
    }
    return page;
}

QString Paging::pageSizePrompt() {
    // The engine runs embedded: the advice for a local database.
    return QStringLiteral(
        "请输入每页欲显示记录数。视电脑配置情况，建议取值1000以下。此值不宜过大，以免造成载入缓慢。");
}

std::optional<int> Paging::pageSizeFromInput(const QString &text, QString *refusal) {
    bool ok = false;
    // There is no upper bound here; setPageSize() caps the result at MaxPageSize.
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < 1) {
        *refusal = QStringLiteral("输入的值应该为大于0的整数!");
        return std::nullopt;
    }
    return size;
}

QString Paging::status(int rowsOnPage, bool countKnown, const QString &before, const QString &after) const {
    // before and after wrap each of the five numbers: nothing for the text form, <b> and </b> for
    // the HTML form. pending replaces the record and page counts while the count is unknown.
    const auto n = [&](qint64 value) { return before + QString::number(value) + after; };
    const QString pending = before + QStringLiteral("…") + after;
    return QStringLiteral("共") + (countKnown ? n(m_recordCount) : pending) + QStringLiteral("条. ") +
           n(m_pageSize) + QStringLiteral("条/页.共") + (countKnown ? n(pageCount()) : pending) +
           QStringLiteral("页第") + n(m_currentPage) + QStringLiteral("页.当前页：") + n(rowsOnPage) +
           QStringLiteral("条");
}

QString Paging::statusText(int rowsOnPage, bool countKnown) const {
    return status(rowsOnPage, countKnown, QString(), QString());
}

QString Paging::statusHtml(int rowsOnPage, bool countKnown) const {
    return status(rowsOnPage, countKnown, QStringLiteral("<b>"), QStringLiteral("</b>"));
}
