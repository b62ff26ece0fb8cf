#pragma once

#include "DefaultColumnSets.h"

#include <QString>

// Where one kind of master data - products, partners, employees - is kept: its record table,
// its category table, the function that reads one record with its category path, and the
// columns of its list, which the row a saved record publishes carries. The one place these
// names are written; MasterDataStore reads and writes through them.
struct MasterDataTables {
    QString recordTable;    // "spzl"
    QString categoryTable;  // "spfl"
    QString detailFunction; // "fun_spxq": (id, root caption) -> the record with lbpath
    DefaultColumns columns = nullptr;

    static const MasterDataTables &products();
    static const MasterDataTables &partners();
    static const MasterDataTables &employees();
};
