#pragma once

#include "Paging.h"

#include <QWidget>

class QLabel;
class QToolButton;

// The paging bar over a list grid: "上一页", "下一页", "到首页", "到尾页", "到指定页",
// "修改每页记录数", the status line "REdt1" with its numbers in bold, and the sort button at the
// right. The bar checks and asks (messages and input boxes through the dialog service); the
// list loads what it asks for and shows the paging it then has:
//
//     connect(bar, &PagingBar::pageRequested, this, [this](qint64 page) { loadPage(page); });
//     connect(bar, &PagingBar::pageSizeRequested, this, [this](int size) { ... reload from page 1 ... });
//     bar->showPaging(list.paging(), list.page().rowCount());   // after every load or merge
class PagingBar final : public QWidget {
    Q_OBJECT

public:
    explicit PagingBar(QWidget *parent = nullptr);

    // Shows the status line and takes the paging the buttons check against.
    void showPaging(const Paging &paging, int rowsOnPage);
    // Shows the page while its rows are still being counted ("共…条. ...") and holds the buttons
    // that move between pages until the next showPaging.
    void showCounting(const Paging &paging, int rowsOnPage);
    const Paging &paging() const { return m_paging; }
    // The status line as plain text.
    QString statusText() const;
    // The sort button ("单列排序" or "多列排序"): the list's column layout answers and captions it.
    QToolButton *sortButton() const { return m_sortButton; }

signals:
    // A paging button chose this page (already checked against the page count).
    void pageRequested(qint64 page);
    // "修改每页记录数" was answered with a valid size.
    void pageSizeRequested(int size);

private:
    void move(Paging::Move move);
    void goToPage();
    void askPageSize();

    Paging m_paging;
    QList<QToolButton *> m_moveButtons;
    QLabel *m_status;
    QToolButton *m_sortButton;
};
