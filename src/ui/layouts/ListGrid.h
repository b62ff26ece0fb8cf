#pragma once

#include "ColumnSet.h"
#include "Money.h"

#include <QHash>
#include <QTableView>

class DataTable;
class GridFooter;
class DataTableModel;

// The read-only list grid every list window shows: columns from a column set (captions, widths,
// alignment, hidden columns, yes/no columns as check boxes, frozen left columns), clickable
// titles with sort arrows, whole-row selection, alternating row colours, an optional footer row
// with column sums or fixed texts, and export of what it shows to an .xlsx workbook.
//
//     grid->setColumnSet(Zbzd);            // once, and after the column dialog
//     Zbzd.applyDisplayFormats(table);               // after each query
//     grid->setTable(&table);              // or grid->tableModel()->refresh()
//     grid->showSortArrows(Zbzd);
//     connect(grid, &ListGrid::titleClicked, ...);
class ListGrid final : public QTableView {
    Q_OBJECT

public:
    explicit ListGrid(QWidget *parent = nullptr);
    ~ListGrid() override;

    // The table shown (not owned); null detaches the grid while its table is reloaded.
    void setTable(DataTable *table);
    DataTable *table() const;
    DataTableModel *tableModel() const { return m_model; }

    // Rebuilds the columns from the set: every column in array order, the hidden ones
    // invisible, then the frozen-column count.
    void setColumnSet(const ColumnSet &cols);
    // Columns in their current on-screen order with their widths (hidden ones included), for
    // ColumnSet::takeOrderAndWidthsFromDataGrid.
    QList<GridColumnState> columnStates() const;
    // Removes every sort arrow from the titles, then marks the set's sort columns.
    void showSortArrows(const ColumnSet &cols);
    QString columnTitle(const QString &fieldName) const;

    // The first `count` visible columns (on-screen order) stay put while scrolling sideways.
    void setFrozenColumnCount(int count);
    int frozenColumnCount() const { return m_frozenCount; }
    QList<int> frozenColumns() const { return m_frozenColumns; }

    // Footer: cells are set per field and kept until cleared; the row shows only when visible.
    void clearFooter();
    void setFooterSum(const QString &fieldName);
    void setFooterText(const QString &fieldName, const QString &text,
                       Qt::Alignment alignment = Qt::AlignCenter);
    void setFooterVisible(bool visible);
    bool isFooterVisible() const { return m_footerVisible; }
    // The common totals row: the sum columns show their sums, the first visible column that is
    // not summed shows `text` centred, and the footer is switched on.
    void setTotalsRow(const QStringList &sumFields, const QString &text = QStringLiteral("合计"));
    QString footerText(const QString &fieldName) const;
    // The exact sum of a column over all rows.
    Money columnSum(const QString &fieldName) const;

    int currentRow() const;
    void setCurrentRow(int row);

    // Writes the visible columns (on-screen order, titles without sort arrows), all rows and
    // the footer when shown. False and a message for the user on failure.
    bool exportToXlsx(const QString &path, QString *errorMessage = nullptr) const;
    // The "保存Excel" command: asks for the file (.xlsx), confirms overwriting, exports and
    // reports problems through the dialog service. True when a file was written.
    bool saveAsExcel(const QString &suggestedPath = {});

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    void titleClicked(const QString &fieldName);
    // Enter or a double click on a row. The grid keeps that Enter to itself, so a default button
    // of its dialog does not act on it as well.
    void rowActivated(int row);
    void currentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct FooterCell {
        enum Kind { Sum, Text } kind = Text;
        QString text;
        Qt::Alignment alignment = Qt::AlignCenter;
    };

    void setUpView(QTableView *view);
    void applyColumnState();
    void rememberColumnState();
    void updateFrozenColumns();
    void updateFrozenGeometry();
    void updateFooterGeometry();
    void updateFooter();
    int footerHeight() const;
    QString footerCellText(int column, const FooterCell &cell) const;

    DataTableModel *m_model;
    QTableView *m_frozenView;
    GridFooter *m_footer;
    int m_frozenCount = 0;
    QList<int> m_frozenColumns;
    QList<int> m_savedVisualOrder;
    QHash<QString, FooterCell> m_footerCells; // by lower-case field name
    bool m_footerVisible = false;
    bool m_restoringState = false;
};
