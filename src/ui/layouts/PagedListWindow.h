#pragma once

#include "BackgroundCount.h"
#include "DefaultColumnSets.h"
#include "FormBase.h"
#include "PagedList.h"

class ColumnLayout;
class IniFile;
class ListGrid;
class PagingBar;
class QAction;
class QMenu;
class QHBoxLayout;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class SearchPanel;
struct PageMerge;

// The frame every paged list window shares: a toolbar with the window's commands and the
// search box; a panel on the left (a filter panel, a category tree) that "<" hides and ">"
// brings back; on the right the paging bar over the grid of a PagedList. It reads the first
// page once the window is on the screen, turns pages, searches, sorts by title clicks and by
// the sort dialog, changes the page size and the columns, keeps the page current from the
// commands other windows publish (PageMerge) and takes new decimal places in; at close it keeps
// the layout file and "PnlLeftWidth", "fRecordInAPage" and "Cbb1Text" in the INI file.
//
// A list derives from it and keeps only its own: the left panel and the condition it sets, what
// a search shows there, its commands and what it keeps besides the frame's settings.
//
//     NoteList::NoteList(QWidget *parent)
//         : PagedListWindow("shdzbst", "lsh", defaultNoteColumns, Counting::Background, parent) {
//         commandBar()->addWidget(viewButton);  ...
//         grid()->setObjectName("...");
//         buildFrame(filterPanel);             // or buildFrame(panel, area) with grid() inside area
//     }
//     void NoteList::initialize() { m_settingsName = "..."; PagedListWindow::initialize(); ... }
//     QString NoteList::initialCondition() const { return m_filter.condition(); }
//     // a filter changed: load(filter.condition(), 1, true)
class PagedListWindow : public FormBase {
    Q_OBJECT

public:
    ~PagedListWindow() override;

    void initialize() override;
    void executeCommand(Command *command) override;

    // What the list shows.
    const PagedList &list() const { return m_list; }
    ListGrid *grid() const { return m_grid; }
    ColumnLayout *columnLayout() const { return m_layout; }
    // Whether the first page has been shown (the list takes commands only after it).
    bool isLoaded() const { return m_loaded; }
    // Whether the rows of the current condition are still being counted.
    bool isCounting() const { return m_count.isRunning(); }
    // Whether the page shows a search result (a new record may not match it).
    virtual bool isSearchShown() const = 0;
    // The key of the current row; empty when there is none.
    QString currentKey() const;
    // The layout file of the grid.
    QString layoutFile() const;

protected:
    // How the rows of a condition are counted: with the page, in the same read (a short table),
    // or on a pooled connection off the UI thread while the page shows (the status line says
    // "共…条" until then).
    enum class Counting { WithPage, Background };

    PagedListWindow(const QString &source, const QString &keyField, DefaultColumns defaultColumns,
                    Counting counting, QWidget *parent);

    // Building, in the constructor of the list --------------------------------------------------
    // The command buttons go here, left of the search box.
    QHBoxLayout *commandBar() const { return m_commandBar; }
    // A command button (text only, flat, reached by Tab) at the end of the command bar.
    QToolButton *addCommand(const char *name, const QString &text);
    // An action of a command or context menu, named for the tests and the permissions.
    static QAction *addMenuAction(QMenu *menu, const char *name, const QString &text);
    // Right of the search box, at the right end of the toolbar.
    QHBoxLayout *toolbarEnd() const { return m_toolbarEnd; }
    SearchPanel *searchPanel() const { return m_searchPanel; }
    PagingBar *pagingBar() const { return m_pagingBar; }
    QWidget *leftPanel() const { return m_leftPanel; }
    // Lays the window out: `leftPanel` on the left (its minimum and maximum width bound the
    // width kept), on the right the paging bar over `gridArea`, which holds grid() (the grid
    // itself when null).
    void buildFrame(QWidget *leftPanel, QWidget *gridArea = nullptr);

    void formShown() override;
    void formClosing() override;

    // What a list adds ---------------------------------------------------------------------------
    // The condition of the first page.
    virtual QString initialCondition() const { return {}; }
    // Queries read with the first page, in the same batch, and what they gave.
    virtual QStringList firstLoadQueries() const { return {}; }
    virtual void firstLoaded(const QList<DataTable> &results) { Q_UNUSED(results) }
    // After every page read, the first row current.
    virtual void pageLoaded() {}
    // A search result is on the page: show it as such.
    virtual void searchShown() = 0;
    // A published row change is on the page.
    virtual void rowMerged(const PageMerge &step) { Q_UNUSED(step) }
    // New decimal places.
    virtual void refreshDecimals();
    // Once the window has its size; the left panel gets its stored width.
    virtual void arrangePanels();
    // Writes what the list keeps besides the frame's settings; false when a file cannot be written.
    virtual bool saveSettings(IniFile &ini) {
        Q_UNUSED(ini)
        return true;
    }
    // The layout file or the INI file could not be written at close.
    virtual void settingsNotSaved() {}

    // Reading ----------------------------------------------------------------------------------
    PagedList &pagedList() { return m_list; }
    // Reads page `page` under `condition`, counting its rows anew when `recount`; on failure (the
    // data module has told the operator) the list stays as it was.
    bool load(const QString &condition, qint64 page, bool recount);
    bool reload(bool recount) { return load(m_list.condition(), m_list.paging().currentPage(), recount); }
    void showStatus();
    // "列显示设置" of the grid.
    void editColumns();
    void toggleLeftPanel();

private:
    void firstLoad();
    void startCount();
    void pageShown();
    void countArrived(qint64 count);
    void countFailed();
    void search();
    void changePageSize(int size);
    void merge(const PageMerge &step);

    PagedList m_list;
    Counting m_counting;
    bool m_loaded = false;
    BackgroundCount m_count;
    int m_leftWidth = 0;

    QHBoxLayout *m_commandBar;
    QHBoxLayout *m_toolbarEnd;
    SearchPanel *m_searchPanel;
    PagingBar *m_pagingBar;
    ListGrid *m_grid;
    ColumnLayout *m_layout;
    QWidget *m_leftPanel = nullptr;
    QToolButton *m_leftToggle = nullptr;
    QSplitter *m_splitter = nullptr;
};
