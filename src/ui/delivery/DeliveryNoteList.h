#pragma once

#include "ColumnSet.h"
#include "DataTable.h"
#include "NoteListCommands.h"
#include "NoteListFilter.h"
#include "PagedListWindow.h"

#include <QTimer>

class ColumnLayout;
class NoteFilterPanel;
class QMenu;
class QSplitter;
class QToolButton;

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
class DeliveryNoteList final : public PagedListWindow {
    Q_OBJECT

public:
    explicit DeliveryNoteList(QWidget *parent = nullptr);
    ~DeliveryNoteList() override;

    void initialize() override;

    const DataTable &lines() const { return m_lines; }
    // The note whose lines are shown; empty while none are.
    const QString &linesSerialKey() const { return m_linesKey; }
    const ColumnSet &lineColumns() const { return m_lineColumns; }
    // The filter in force (a search shown replaces it until a filter control is used).
    const NoteListFilter &filter() const { return m_filter; }
    bool isSearchShown() const override { return !m_search.isEmpty(); }
    // The serial key of the current note; empty when there is none.
    QString currentSerialKey() const { return currentKey(); }
    ListGrid *headerGrid() const { return grid(); }
    ListGrid *lineGrid() const { return m_lineGrid; }
    NoteFilterPanel *filterPanel() const { return m_filterPanel; }
    QString headerLayoutFile() const { return layoutFile(); }
    QString lineLayoutFile() const;

    // How long the lines wait for the current row to settle.
    static constexpr int LinesDelayMs = 120;

protected:
    QString initialCondition() const override { return m_filter.condition(); }
    QStringList firstLoadQueries() const override;
    void firstLoaded(const QList<DataTable> &results) override;
    void pageLoaded() override;
    void searchShown() override;
    void rowMerged(const PageMerge &step) override;
    void refreshDecimals() override;
    void arrangePanels() override;
    bool saveSettings(IniFile &ini) override;
    void settingsNotSaved() override;

private:
    void buildWindow();
    void buildToolbar();
    QMenu *makeHeaderMenu();

    void loadLines();
    void showLines(DataTable lines, const QString &serialKey);
    void applyFilter(const NoteListFilter &next);
    void setLinesShown(bool shown);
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

    NoteListFilter m_filter;
    QString m_search; // the condition of the search shown; empty while the filter is in force
    ColumnSet m_lineColumns;
    ColumnLayout *m_lineLayout;
    DataTable m_lines;
    QString m_linesKey;
    QTimer m_linesTimer;
    bool m_linesShown = true;
    int m_linesHeight = 0;

    NoteFilterPanel *m_filterPanel;
    QSplitter *m_gridSplitter;
    QToolButton *m_linesToggle;
    ListGrid *m_lineGrid;
};
