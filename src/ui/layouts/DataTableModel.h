#pragma once

#include "DisplayFormat.h"
#include "GridColumn.h"

#include <QAbstractTableModel>
#include <QList>

class DataTable;

// A read-only table model over an in-memory table, column by column as the grid's column set
// says: each grid column shows the table field of its name (an unknown field shows empty
// cells), formatted by the table's display format; yes/no columns give check states.
//
// The model does not own the table. Change rows through the model (appendRow, removeRow, ...)
// so that views follow; after refilling the table or changing its display formats as a whole,
// call refresh().
class DataTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DataTableModel(QObject *parent = nullptr);

    // Null detaches the model (no rows).
    void setTable(DataTable *table);
    DataTable *table() const { return m_table; }

    // With no columns set, every field of the table is a column titled by its name.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int c) const { return m_columns[c]; }
    void setColumnTitle(int c, const QString &title);
    void setColumnWidth(int c, int width) { m_columns[c].width = width; }
    // The grid column that shows this field (no case), or -1.
    int columnOfField(const QString &fieldName) const;
    // The table column behind a grid column, or -1.
    int tableColumn(int c) const { return m_tableColumns.value(c, -1); }

    void refresh();
    void appendRow(const QVariantList &values);
    void insertRow(int row, const QVariantList &values);
    void removeRow(int row);
    // Replaces the values of a row (by table column).
    void setRowValues(int row, const QVariantList &values);
    void setValue(int row, const QString &fieldName, const QVariant &value);

    QVariant cellValue(int row, int c) const;
    QString cellText(int row, int c) const;
    // The display format of a grid column's field.
    DisplayFormat columnFormat(int c) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void mapColumns();
    const DisplayFormat &formatOf(int c) const;

    DataTable *m_table = nullptr;
    QList<GridColumn> m_columns;
    bool m_columnsFromTable = true;
    QList<int> m_tableColumns;
    // Parsed display formats, re-parsed when the table's pattern changes.
    mutable QList<DisplayFormat> m_formats;
};
