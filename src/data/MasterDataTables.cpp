/*
 * Builds the table sets for products, partners and employees. Each is a function-local static
 * created on the first call and returned by reference, so every caller shares one instance that
 * lasts until the program ends.
 */
#include "MasterDataTables.h"

const MasterDataTables &MasterDataTables::products() {
    static const MasterDataTables tables{QStringLiteral("spzl"), QStringLiteral("spfl"),
                                         QStringLiteral("fun_spxq"), defaultProductColumns};
    return tables;
}

const MasterDataTables &MasterDataTables::partners() {
    static const MasterDataTables tables{QStringLiteral("wldwzl"), QStringLiteral("wldwfl"),
                                         QStringLiteral("fun_wldwxq"), defaultPartnerColumns};
    return tables;
}

const MasterDataTables &MasterDataTables::employees() {
    static const MasterDataTables tables{QStringLiteral("ygzl"), QStringLiteral("ygfl"),
                                         QStringLiteral("fun_ygxxxq"), defaultEmployeeColumns};
    return tables;
}
