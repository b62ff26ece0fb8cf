#pragma once

#include "DataTable.h"
#include "FirebirdTransaction.h"

#include <QString>
#include <QVariantList>

#include <memory>

// One prepared SQL statement on a transaction. Parameters are "?" markers bound by position
// from QVariants: an invalid or null QVariant is SQL null; Money, numbers, dates, times and
// text are handed to the engine as text, which converts them exactly to the column's type; a
// blob parameter takes a QByteArray (binary) or a QString (stored as UTF-8).
//
// Result columns map to DataTable fields by the alias (or column) name the engine reports:
// NUMERIC/DECIMAL with a scale -> Decimal (Money; more than four decimals, e.g. from a
// division, are rounded half away from zero), integers without scale -> Integer, VARCHAR and
// CHAR -> Text (CHAR without its padding; size in characters), DATE/TIMESTAMP/TIME,
// DOUBLE/FLOAT -> Float, text blobs -> Text, other blobs -> Blob, BOOLEAN -> Integer 0/1.
//
// Transaction control ("commit", "rollback", "set transaction") is refused: the transaction
// belongs to the FirebirdTransaction object, and a statement that ended it behind its back
// would defeat the roll-back on failure.
class FirebirdStatement final {
public:
    // Prepares `sql`. Throws FirebirdError.
    FirebirdStatement(FirebirdTransaction &transaction, const QString &sql);
    ~FirebirdStatement();
    FirebirdStatement(const FirebirdStatement &) = delete;
    FirebirdStatement &operator=(const FirebirdStatement &) = delete;

    int parameterCount() const;
    // The columns of the result; empty for statements without one.
    const QList<FieldDef> &fields() const;
    bool hasResultSet() const;

    // Binds the parameters (as many as parameterCount()) and runs the statement; for a query
    // this opens its cursor, for a procedure with outputs it takes the single output row.
    // May be called again (e.g. once per row of an insert); an open cursor is closed first.
    // Throws FirebirdError.
    void execute(const QVariantList &parameters = {});
    // The next row into `row`; false after the last one. Throws FirebirdError.
    bool fetch(QVariantList &row);
    // Every remaining row, in a table with fields().
    DataTable fetchAll();
    // Rows inserted, updated or deleted by the last execute().
    int rowsAffected() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
