#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The kinds of value a column holds. Each maps to one C++ type inside the QVariant of a cell:
// Text QString, Integer qint64, Decimal Money, Float double, Date QDate, DateTime QDateTime,
// Time QTime, Blob QByteArray. A null cell is an invalid QVariant.
enum class FieldKind { Text, Integer, Decimal, Float, Date, DateTime, Time, Blob };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;  // characters of a text column, bytes of a blob (0: unbounded)
    int scale = 0; // decimals of a Decimal column

    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

// The in-memory table ("client data set") that every query result lands in: named, typed
// columns and rows of values. Windows load it from data packets and show it through table
// models; it knows nothing of databases or widgets.
class DataTable final {
public:
    DataTable() = default;
    explicit DataTable(QList<FieldDef> fields) : m_fields(std::move(fields)) {}

    const QList<FieldDef> &fields() const { return m_fields; }
    void setFields(QList<FieldDef> fields);
    int fieldCount() const { return int(m_fields.size()); }
    // Column index by name, without regard to case; -1 when there is none.
    int indexOf(const QString &name) const;

    int rowCount() const { return int(m_rows.size()); }
    const QVariantList &row(int r) const { return m_rows[r]; }
    const QVariant &value(int r, int c) const { return m_rows[r][c]; }
    QVariant value(int r, const QString &field) const;
    void setValue(int r, int c, const QVariant &v) { m_rows[r][c] = v; }

    // Rows are padded or cut to the number of columns.
    void appendRow(QVariantList values);
    void insertRow(int r, QVariantList values);
    void removeRow(int r) { m_rows.removeAt(r); }
    void clearRows() { m_rows.clear(); }

    // How a grid shows a column ("0.00", "yyyy-mm-dd"; empty: the plain value). Presentation
    // only: not part of the table's equality, cleared by setFields().
    QString displayFormat(int c) const { return m_displayFormats.value(c); }
    void setDisplayFormat(int c, const QString &format);

    friend bool operator==(const DataTable &, const DataTable &);

private:
    QVariantList fitted(QVariantList values) const;

    QList<FieldDef> m_fields;
    QList<QVariantList> m_rows;
    QStringList m_displayFormats;
};
