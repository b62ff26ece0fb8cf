#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class QHeaderView;

// The footer row under the list grid: one cell per column, lined up with the grid's header
// (widths, dragged order, hidden columns, horizontal scrolling); frozen columns stay put.
class GridFooter final : public QWidget {
    Q_OBJECT

public:
    struct Cell {
        QString text;
        Qt::Alignment alignment = Qt::AlignCenter;
    };

    GridFooter(QHeaderView *header, QWidget *parent);

    // Cells by logical column; columns without a cell are blank.
    void setCells(const QHash<int, Cell> &cells);
    QString text(int logicalColumn) const { return m_cells.value(logicalColumn).text; }
    void setFrozenColumns(const QList<int> &logicalColumns);
    // Width of the row-indicator column left of the first grid column.
    void setLeftMargin(int margin);
    int rowHeight() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHeaderView *m_header;
    QHash<int, Cell> m_cells;
    QList<int> m_frozen;
    int m_leftMargin = 0;
};
