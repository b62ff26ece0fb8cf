#pragma once

#include "ColumnSet.h"
#include "DataTable.h"
#include "HintSearch.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

class ListGrid;

// The list of matching master records that opens under a field while the operator types a
// customer, a carrier or a product. It never takes the focus: the window moves through it with
// Up and Down and takes its current row with Enter (or a double click). Searches wait for a short
// pause in typing, so that only the latest text of a burst is searched, and a text that grows is
// answered from the previous result when that was complete (HintSearch).
class LookupHint final : public QFrame {
    Q_OBJECT

public:
    // Milliseconds of quiet typing before a search runs.
    static constexpr int Pause = 120;

    LookupHint(const HintSource &source, const QString &settingsName, QWidget *parent);

    const QString &settingsName() const { return m_settingsName; }
    // Default columns, then the operator's layout file, then the grid's columns.
    void setUp(const QString &layoutFolder);
    // Writes the grid's column order and widths to the layout file.
    void saveLayout();

    // The field this hint serves now (the partner hint serves the customer and the carrier).
    QWidget *owner() const { return m_owner; }
    void setOwner(QWidget *owner) { m_owner = owner; }

    // Searches `text` (trimmed) after the pause; an empty text hides the hint at once.
    void requestSearch(const QString &text);
    // Drops a search that is waiting for the pause, and hides the hint.
    void dismiss();
    bool isSearchPending() const { return m_pause.isActive(); }
    // Runs the search at once. Shows "实时提示失败！" and keeps the rows it had when the read fails.
    bool searchNow(const QString &text);
    // The (trimmed) text the rows shown were found for.
    const QString &rowsText() const { return m_rowsText; }

    int rowCount() const { return m_rows.rowCount(); }
    // The height that shows `rows` rows (at most 8, then it scrolls) with the title and the bar.
    int heightFor(int rows) const;
    int currentRow() const;
    void next();
    void previous();
    // The current row by lower-case field name; empty without one.
    QVariantMap currentRecord() const;
    const ColumnSet &columns() const { return m_columns; }
    // Master data changed: the next search reads again.
    void forgetResults() { m_search.reset(); }

signals:
    // A search found rows: the window places the hint and shows it.
    void rowsFound();
    // A row was double-clicked: taken as Enter takes it.
    void rowChosen();

private:
    // ">>": the column settings of the hint's grid.
    void configureColumns();

    HintSearch m_search;
    QString m_settingsName;
    QString m_layoutFile;
    ColumnSet m_columns;
    DataTable m_rows;
    ListGrid *m_grid;
    QWidget *m_bar;
    QTimer m_pause;
    QString m_pendingText;
    QString m_rowsText;
    QPointer<QWidget> m_owner;
};
