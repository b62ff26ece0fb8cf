#pragma once

#include "ColumnSet.h"

#include <QDialog>

class QPushButton;
class QSpinBox;
class QTableWidget;

// "列设置": the operator reorders the columns of a grid, switches their alignment and whether
// they are shown (data grids) or filled in (entry grids), and sets the frozen columns. Works on
// the caller's column set, which it changes only on "保存当前设置":
//
//     cols.takeOrderAndWidthsFromDataGrid(grid->columnStates());
//     ColumnSettingsDialog dialog(cols, ColumnSettingsDialog::Mode::Display, this);
//     if (dialog.exec() == QDialog::Accepted) {
//         grid->setColumnSet(cols);
//         grid->showSortArrows(cols);
//     }
//
// Columns the operator may not see in that mode (always hidden, never filled in) are not listed
// and keep their relative order after the listed ones. Order numbers are left to the caller,
// who takes them from its rebuilt grid before saving the layout.
class ColumnSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Display, Entry };

    ColumnSettingsDialog(ColumnSet &columns, Mode mode, QWidget *parent = nullptr);

    // The list as the operator sees it: one row per listed column, cells joined by '|'.
    QStringList rows() const;

private:
    void fillRows();
    void moveCurrentRow(int step);
    void toggleAlignment();
    void toggleMode();
    void save();
    int currentRow() const;

    ColumnSet &m_columns;
    ColumnSet m_sorted; // the caller's columns in order-number order
    Mode m_mode;
    QTableWidget *m_grid;
    QSpinBox *m_lockedSpin;
};
