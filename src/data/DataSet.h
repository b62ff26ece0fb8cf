#pragma once

#include "DataTable.h"
#include "FieldValue.h"

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QVariantList>

class FirebirdConnection;

// A query and its whole result in memory, with a cursor over the rows: what the data module
// reads with, and what a window uses to load a data packet and look through it locally.
//
//     DataSet ds(&connection);
//     ds.setCommandText("select ygxm from ygzl");
//     ds.open();                       // throws FirebirdError
//     for (ds.first(); !ds.atEnd(); ds.next())
//         names << ds.field("ygxm").asString();
//
// A data set without a connection only holds tables (setTable, loadTextPacket).
class DataSet final {
public:
    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit DataSet(FirebirdConnection *connection = nullptr);

    const QString &commandText() const { return m_commandText; }
    void setCommandText(const QString &sql) { m_commandText = sql; }

    // Runs commandText on the connection, in a read-only transaction of its own, and loads every
    // row; the cursor stands on the first row. Throws FirebirdError; the table is then empty.
    void open();
    // Empties the table, so that another commandText can be opened.
    void close();

    int recordCount() const { return m_table.rowCount(); }
    // The table as a text packet, and loading one (refused whole when it does not parse).
    QString textPacket() const;
    bool loadTextPacket(const QString &packet, QString *error = nullptr);
    // The table as a binary packet.
    QByteArray binaryPacket() const;

    void first() { m_row = 0; }
    void next();
    bool atEnd() const { return m_row >= m_table.rowCount(); }
    // The row the cursor stands on (0 = first).
    int recordNumber() const { return m_row; }

    // The named column (any letter case) of the current row; a null value when the cursor is
    // past the last row. Throws std::out_of_range for a column the table does not have.
    FieldValue field(const QString &name) const;

    // Moves the cursor to the first row whose key columns (names separated by ';') hold the
    // key values; false, and the cursor stays, when there is none. PartialKey matches texts
    // that start with the value.
    bool locate(const QString &keyFields, const QVariantList &keyValues, LocateOptions options = {});

    DataTable &table() { return m_table; }
    const DataTable &table() const { return m_table; }
    // Replaces the table; the cursor goes to the first row.
    void setTable(DataTable table);

private:
    FirebirdConnection *m_connection;
    QString m_commandText;
    DataTable m_table;
    int m_row = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataSet::LocateOptions)
