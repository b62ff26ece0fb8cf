#pragma once

#include <QList>
#include <QString>
#include <QtTest>

// What every number field and cell makes of what an operator types or pastes, at two decimal
// places: the value stored (plain, as the database gives it back), or "" when the field refuses
// the text. One table for the reading itself and for every window that reads numbers.
struct TypedNumberCase {
    const char *name;
    QString typed;
    QString stored;
};

inline QList<TypedNumberCase> typedNumberCases() {
    return {
        {"plain", "12.5", "12.5"},
        {"rounded to the places", "12.345", "12.35"},
        {"grouping commas", "1,000,000,000", "1000000000"},
        {"grouping commas and decimals", "1,000.50", "1000.5"},
        {"full-width digits", "３４６９８", "34698"},
        {"letter O for zero", "3469O", ""},
        {"exponent", "1e3", ""},
        {"misplaced comma", "1,00", ""},
        {"currency sign", "¥12", ""},
        {"beyond the column", "100000000000000", ""},
        {"beyond the column once rounded", "99999999999999.999", ""},
    };
}

// One row per case, its name prefixed, to a table whose columns are "typed" and "stored".
inline void addTypedNumberRows(const QString &prefix = QString()) {
    for (const TypedNumberCase &c : typedNumberCases())
        QTest::newRow(qPrintable(prefix + QLatin1String(c.name))) << c.typed << c.stored;
}
