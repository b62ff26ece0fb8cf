#pragma once

#include "DefaultColumnSets.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class ColumnSet;
class ListGrid;
class QAbstractButton;
class QWidget;

// The column layout of one list grid as the operator arranges it, for every window that shows
// rows in a ListGrid - the paged lists and the result windows alike: the set's defaults
// overlaid by its layout file, written back at close; the column dialog; sorting by a click on
// a title or by the sort dialog, with the arrows in the titles and the caption of the sort
// button; a totals row kept through column changes; new decimal places taken in without
// touching the operator's layout.
//
// A result window without paging (a statement with a 合计 row) uses it so:
//
//     m_layout = new ColumnLayout(m_grid, m_columns, defaultStatementColumns, this);
//     m_layout->setSortButton(sortButton);         // "多列排序": opens the sort dialog
//     m_layout->setTotals({"SL", "JE"});           // the sums and "合计" after each query
//     connect(m_layout, &ColumnLayout::sortChanged, this, &Window::query);  // read again, new order
//     m_layout->load(layoutFile);                  // at show
//     // after each query:
//     m_layout->showResult(rows > 0);             // arrows, totals; titles sort only with rows
//     connect(columnsButton, &QAbstractButton::clicked, m_layout, &ColumnLayout::editColumns);
//     m_layout->save(layoutFile);                  // at close
//
// The grid's "保存Excel" is ListGrid::saveAsExcel; its "合计" and sums, setTotals.
class ColumnLayout final : public QObject {
    Q_OBJECT

public:
    // `grid` and `columns` must outlive it; `defaults` fills a fresh set (the columns a layout
    // file overlays, the decimals of new settings). Dialogs open over `window`.
    ColumnLayout(ListGrid *grid, ColumnSet &columns, DefaultColumns defaults, QWidget *window);

    ColumnSet &columns() const { return m_columns; }
    ListGrid *grid() const { return m_grid; }

    // The defaults overlaid by `layoutFile`, shown in the grid (columns, arrows, totals, the
    // sort button's caption).
    void load(const QString &layoutFile);
    // The grid's column order and widths, then the file whole; false when it cannot be written.
    bool save(const QString &layoutFile);

    // Makes the grid sortable by the operator: title clicks (while accepted) and `button`, which
    // opens the sort dialog and is captioned "多列排序" or "单列排序". A grid without one never
    // sorts on a title click and shows no arrows.
    void setSortButton(QAbstractButton *button);
    bool isSortable() const { return !m_sortButton.isNull(); }
    // Whether a title click sorts now (a list once it has loaded; a result once it has rows).
    void setTitleClicksAccepted(bool accepted) { m_titleClicksAccepted = accepted; }
    // The sort arrows in the titles, for the sort state of the set.
    void showSortArrows();

    // The footer with the sums of `sumFields` and "合计" in the first visible column not summed;
    // set again whenever the columns change.
    void setTotals(const QStringList &sumFields);

    // After each read of a sortable grid: the arrows, and whether titles sort.
    void showResult(bool hasRows);

    // "列显示设置" / "置列显示": the column dialog in display mode over the grid's current order
    // and widths; when saved the grid is rebuilt (arrows, totals). True when saved.
    bool editColumns();
    // "多列排序": the sort dialog; when saved sortChanged() follows. The button's caption is set
    // again either way. True when saved.
    bool editSort();

    // New decimal places (a settings notice): the decimals of the defaults, the formats of the
    // rows shown; the operator's layout and the current row stay.
    void refreshDecimals();

signals:
    // The order changed (a title click, the sort dialog): the rows must be read again.
    void sortChanged();

private:
    void titleClicked(const QString &fieldName);
    void showColumns();

    ListGrid *m_grid;
    ColumnSet &m_columns;
    DefaultColumns m_defaults;
    QWidget *m_window;
    QPointer<QAbstractButton> m_sortButton;
    bool m_titleClicksAccepted = false;
    QStringList m_sumFields;
    bool m_totals = false;
};
