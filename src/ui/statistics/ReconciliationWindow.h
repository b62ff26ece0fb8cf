#pragma once

#include "ColumnSet.h"
#include "Reconciliation.h"
#include "StatisticsWindow.h"

class ColumnLayout;
class ListGrid;
class QToolButton;

// 送货明细对账 (a row per line) and 送货单据对账 (a row per note): one window over the two
// statements. "生成报表" produces the statement of the conditions; the grid shows it with its
// "合计" row, sorts by a title click or "多列排序" (reading it again), and its commands view the
// current note, arrange the columns, print the statement through a template and save it as a
// workbook. A statement that fails, is refused or cancelled leaves the last one on the screen,
// and that one is what prints, exports and sorts.
class ReconciliationWindow final : public StatisticsWindow {
    Q_OBJECT

public:
    explicit ReconciliationWindow(ReconciliationKind kind, QWidget *parent = nullptr);
    ~ReconciliationWindow() override;

    void initialize() override;

    const ReconciliationDefinition &definition() const { return m_reconciliation.definition(); }
    Reconciliation &reconciliation() { return m_reconciliation; }
    ListGrid *grid() const { return m_grid; }
    const ColumnSet &columns() const { return m_columns; }
    QString layoutFile() const;

    // The commands.
    void produce();
    void viewNote();
    void editColumns();
    void print();
    void saveAsExcel();

protected:
    void formShown() override;
    void formClosing() override;

private:
    struct SortState {
        QStringList fields;
        QStringList directions;
        QString field;
        QString direction;
        SortType type = SortType::SingleColumn;
    };

    void resort();
    void started();
    void finished(bool ok);
    void showResult();
    bool requireRows() const;
    SortState sortState() const;
    void restoreSort(const SortState &state);

    Reconciliation m_reconciliation;
    ColumnSet m_columns;
    DataTable m_rows; // what the grid shows: the rows of the last statement that succeeded
    SortState m_shownSort;
    ListGrid *m_grid;
    ColumnLayout *m_layout;
    QToolButton *m_sortButton;
};
