#pragma once

#include "ViewBy.h"

#include <QDate>
#include <QString>

// The left panel of the delivery-note list as a value: the three status filters, the customer
// and handler filters and the node of the date tree. condition() is the WHERE condition they
// make together; the list applies a filter only once the page it gives has loaded.
//
//     NoteListFilter f;                        // as the list opens: valid notes only
//     f.auditFilter = true;                    // "审核状态" ticked, "已审核" chosen
//     f.year = 2011; f.month = 3;              // the node "3月" under "2011年"
//     list.setCondition(f.condition());
//     // (ysh = 1) and (yx = 1) and (ywrq >= '2011-3-1' and ywrq < '2011-4-1')
class NoteListFilter final {
public:
    bool auditFilter = false;      // "审核状态"
    bool showAudited = true;       // "已审核", else "未审核"
    bool settlementFilter = false; // "账款状态"
    bool showSettled = true;       // "已结清", else "未结清"
    bool validityFilter = true;    // "单据状态"
    bool showVoided = false;       // "已作废", else "未作废"
    ViewBy customer;
    ViewBy handler;
    // The date tree: year 0 for "(所有日期)", month 0 for a whole year.
    int year = 0;
    int month = 0;

    // The conditions of every filter in force, joined by " and " (no " where "); empty when none
    // is. Years and months are ywrq ranges, so the engine finds them through its index.
    QString condition() const;

    // The first day of the date node and the day after its last; invalid for "(所有日期)".
    QDate dateFrom() const;
    QDate dateBefore() const;

    friend bool operator==(const NoteListFilter &, const NoteListFilter &) = default;
};
