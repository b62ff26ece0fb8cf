#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

struct Command;
class PagedList;

// What a published change does to the page a paged list shows (the notes, a kind of master
// data), decided without widgets so that the list only carries it out:
//
//     for (const PageMerge &m : PageMerge::plan(*command, m_list, "shdzbst", handle(), isSearchShown()))
//         switch (m.action) { case PageMerge::Action::Append: model->appendRow(m.values); ... }
//
// 1134 (record added) appends each row its packets carry, except while a search result is shown
// (the new record may not match the search); a record already on the page - read by a load
// between the save and the dispatch - is updated instead of shown twice. 1135 (record changed)
// updates the row wherever it is on the page, search or not: it never adds one. 1136 removes the
// row. 1137 (batch settlement) asks for the page to be read again, 1138 (new decimal places) for
// the display formats to be refreshed. Commands of other tables or views, and packets that do
// not load (logged), change nothing.
struct PageMerge {
    enum class Action { Ignore, Append, Update, Remove, Reload, RefreshFormats };
    Action action = Action::Ignore;
    int row = -1;        // Update, Remove: the row of the page
    QVariantList values; // Append, Update: the row laid out as the page's fields
    QDate businessDate;  // Append, Update: the note's ywrq, which may widen the date tree
    bool own = false;    // published by this window, or by another on its behalf

    // `view` names the table or view the list reads, `handle` the list window, `searchShown`
    // whether the page shows a search result. One step per row the command carries (a document
    // saved with several new products brings them all); a single Ignore step when it changes
    // nothing on the page.
    static QList<PageMerge> plan(const Command &command, const PagedList &list, const QString &view,
                                 qintptr handle, bool searchShown);
};
