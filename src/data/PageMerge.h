#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

struct Command;
class PagedList;

// What a published change does to the page a document list shows, decided without widgets so
// that the list only carries it out:
//
//     const PageMerge m = PageMerge::plan(*command, m_list, "shdzbst", handle(), isSearchShown());
//     switch (m.action) { case PageMerge::Action::Append: model->appendRow(m.values); ... }
//
// 1134 (note added) appends the row it carries, except while a search result is shown (the new
// note may not match the search); a note already on the page - read by a load between the save
// and the dispatch - is updated instead of shown twice. 1135 (note changed) updates the row
// wherever it is on the page, search or not: it never adds one. 1136 removes the row. 1137
// (batch settlement) asks for the page to be read again, 1138 (new decimal places) for the
// display formats to be refreshed. Commands of other views, and packets that do not load (logged),
// change nothing.
struct PageMerge {
    enum class Action { Ignore, Append, Update, Remove, Reload, RefreshFormats };
    Action action = Action::Ignore;
    int row = -1;        // Update, Remove: the row of the page
    QVariantList values; // Append, Update: the row laid out as the page's fields
    QDate businessDate;  // Append, Update: the note's ywrq, which may widen the date tree
    bool own = false;    // published by this window, or by another on its behalf

    // `view` names the header view the list reads, `handle` the list window, `searchShown` whether
    // the page shows a search result.
    static PageMerge plan(const Command &command, const PagedList &list, const QString &view, qintptr handle,
                          bool searchShown);
};
