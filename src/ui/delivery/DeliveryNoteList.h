#pragma once

#include "BackgroundCount.h"
#include "ColumnSet.h"
#include "DataTable.h"
#include "FormBase.h"
#include "NoteListCommands.h"
#include "NoteListFilter.h"
#include "PagedList.h"

#include <QTimer>

class ListGrid;
class NoteFilterPanel;
class QHBoxLayout;
class QMenu;
class PagingBar;
class QSplitter;
class QToolButton;
class QWidget;
class SearchPanel;
struct PageMerge;

// "送货单据管理": the delivery notes page by page with the lines of the current note below and
// their 合计 row; the filter panel on the left (states, customer, handler, the year/month
// tree), a free search on any column, sorting by title clicks or by several columns, and the
// commands of a note: view, add, change (through the entry form), void, restore, delete,
// audit, un-audit, print (through the template chooser), the received amount and the discount,
// and batch settlement.
//
// Reading stays quick on a large account set: the page shows first and its rows are counted on
// a pooled connection off the UI thread (the status line reads "共…条" until then); page turns
// and title clicks never count again; the lines follow the current row after a short pause, so
// holding the arrow key does not queue a read per row.
//
// It keeps itself current from the commands other windows publish (1134-1138), merging the rows
// they carry into the page without reading it again.
class DeliveryNoteList final : public FormBase {
    Q_OBJECT

public:
    explicit DeliveryNoteList(QWidget *parent = nullptr);
    ~DeliveryNoteList() override;

    void initialize() override;
    void executeCommand(Command *command) override;

    // What the list shows.
    const PagedList &list() const { return m_list; }
    const DataTable &lines() const { return m_lines; }
    // The note whose lines are shown; empty while none are.
    const QString &linesSerialKey() const { return m_linesKey; }
    const ColumnSet &lineColumns() const { return m_lineColumns; }
    // The filter in force (a search shown replaces it until a filter control is used).
    const NoteListFilter &filter() const { return m_filter; }
    bool isSearchShown() const { return !m_search.isEmpty(); }
    // Whether the first page has been shown (the list takes commands only after it).
    bool isLoaded() const { return m_loaded; }
    // Whether the rows of the current condition are still being counted.
    bool isCounting() const { return m_count.isRunning(); }
    // The serial key of the current note; empty when there is none.
    QString currentSerialKey() const;
    ListGrid *headerGrid() const { return m_headerGrid; }
    ListGrid *lineGrid() const { return m_lineGrid; }
    NoteFilterPanel *filterPanel() const { return m_filterPanel; }
    QString headerLayoutFile() const;
    QString lineLayoutFile() const;

    // How long the lines wait for the current row to settle.
    static constexpr int LinesDelayMs = 120;

protected:
    void formShown() override;
    void formClosing() override;

private:
    void buildWindow();
    void buildToolbar(QHBoxLayout *toolbar);
    QMenu *makeHeaderMenu();

    // Reading
    void firstLoad();
    // Reads page `page` under `condition`, counting its rows anew when `recount` (on a pooled
    // connection, while the page is read); on failure (the data module has told the operator)
    // the list stays as it was.
    bool load(const QString &condition, qint64 page, bool recount);
    bool reload(bool recount) { return load(m_list.condition(), m_list.paging().currentPage(), recount); }
    void startCount();
    // After every page read: the count when the page tells it, the status line, the first note.
    void pageShown();
    void countArrived(qint64 count);
    void countFailed();
    void showStatus();
    void loadLines();
    void showLines(DataTable lines, const QString &serialKey);

    // Filters, search, sorting
    void applyFilter(const NoteListFilter &next);
    void search();
    void titleClicked(const QString &fieldName);
    void sortSettings();
    void changePageSize(int size);
    void headerColumnSettings();
    void lineColumnSettings();
    void toggleFilterPanel();
    void setLinesShown(bool shown);
    void arrangePanels();
    void fitLines();

    // Commands
    bool hasCurrentNote();
    bool allowed(quint8 permission, const QString &word) const;
    QVariant currentValue(const QString &field) const;
    // The count of changes of the current note as the page shows it: the commands act only on
    // that version.
    qint64 currentVersion() const;
    // Shows a command's outcome, after merging its change into the page.
    void report(NoteListCommands::Outcome done);
    void openEntry(DisplayMode mode, const QString &word);
    void viewNote();
    void addNote();
    void changeNote();
    void voidNote();
    void restoreNote();
    void deleteNote();
    void auditNote();
    void unauditNote();
    void printNote();
    void changeReceived();
    void changeDiscount();
    void changeAmount(NoteListCommands::Amount which);
    void batchSettle();

    // Merging
    void merge(const PageMerge &change);
    void refreshDecimals();

    PagedList m_list;
    NoteListFilter m_filter;
    QString m_search; // the condition of the search shown; empty while the filter is in force
    bool m_loaded = false;
    BackgroundCount m_count;
    ColumnSet m_lineColumns;
    DataTable m_lines;
    QString m_linesKey;
    QTimer m_linesTimer;
    bool m_linesShown = true;
    int m_leftWidth = 0;
    int m_linesHeight = 0;

    NoteFilterPanel *m_filterPanel;
    QSplitter *m_splitter;
    QSplitter *m_gridSplitter;
    QToolButton *m_filterToggle;
    QToolButton *m_linesToggle;
    PagingBar *m_pagingBar;
    ListGrid *m_headerGrid;
    ListGrid *m_lineGrid;
    SearchPanel *m_searchPanel;
};
