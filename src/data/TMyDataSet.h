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
//     TMyDataSet ds(&connection);
//     ds.SetCommandText("select ygxm from ygzl");
//     ds.Open();                       // throws FirebirdError
//     for (ds.First(); !ds.Eof(); ds.Next())
//         names << ds.FieldByName("ygxm").asString();
//
// A data set without a connection only holds tables (SetCds, SetXmlData).
class TMyDataSet final {
public:
    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit TMyDataSet(FirebirdConnection *connection = nullptr);

    const QString &CommandText() const { return m_commandText; }
    void SetCommandText(const QString &sql) { m_commandText = sql; }

    // Runs CommandText on the connection, in a read-only transaction of its own, and loads every
    // row; the cursor stands on the first row. Throws FirebirdError; the table is then empty.
    void Open();
    // Empties the table, so that another CommandText can be opened.
    void Close();

    int RecordCount() const { return m_cds.rowCount(); }
    // The table as a text packet, and loading one (refused whole when it does not parse).
    QString XmlData() const;
    bool SetXmlData(const QString &packet, QString *error = nullptr);
    // The table as a binary packet.
    QByteArray Data() const;

    void First() { m_row = 0; }
    void Next();
    bool Eof() const { return m_row >= m_cds.rowCount(); }
    // The row the cursor stands on (0 = first).
    int RecNo() const { return m_row; }

    // The named column (any letter case) of the current row; a null value when the cursor is
    // past the last row. Throws std::out_of_range for a column the table does not have.
    FieldValue FieldByName(const QString &name) const;

    // Moves the cursor to the first row whose key columns (names separated by ';') hold the
    // key values; false, and the cursor stays, when there is none. PartialKey matches texts
    // that start with the value.
    bool Locate(const QString &keyFields, const QVariantList &keyValues, LocateOptions options = {});

    DataTable &Cds() { return m_cds; }
    const DataTable &Cds() const { return m_cds; }
    // Replaces the table; the cursor goes to the first row.
    void SetCds(DataTable table);

private:
    FirebirdConnection *m_connection;
    QString m_commandText;
    DataTable m_cds;
    int m_row = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TMyDataSet::LocateOptions)
