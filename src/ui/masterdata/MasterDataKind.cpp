/*
 * Defines the three master-data kinds as function-local statics, each built on its first call and
 * then returned by reference, so every caller shares one instance per kind. Each initializer fills
 * the MasterDataKind fields in declaration order: registered list and form names, list object
 * name, caption, the two settings names, the tables, six permission numbers, the message prefix
 * and the indexed text sorts. The struct is aggregate-initialized, so adding or moving a field in
 * the header without changing all three initializers shifts every value after it.
 */
#include "MasterDataKind.h"

#include "Permissions.h"

const MasterDataKind &MasterDataKind::products() {
    // Only products name an indexed long text column, so only the product list sorts that column
    // by walking it; partners and employees pass an empty list.
    static const MasterDataKind kind{QStringLiteral("ProductList"),
                                     QStringLiteral("ProductForm"),
                                     QStringLiteral("FrmSangPinZiLiaoGuanLi"),
                                     QStringLiteral("商品资料管理"),
                                     QStringLiteral("SpzlGlSname"),
                                     QStringLiteral("SpZlXzSname"),
                                     MasterDataTables::products(),
                                     Permissions::ProductCategoryAdd,
                                     Permissions::ProductCategoryChange,
                                     Permissions::ProductAdd,
                                     Permissions::ProductChange,
                                     Permissions::ProductDelete,
                                     Permissions::ProductExport,
                                     QStringLiteral("商品资料"),
                                     {QStringLiteral("BZ")}};
    // Since C++11 a function-local static is initialized once even with concurrent first calls,
    // and the returned reference stays valid until program exit.
    return kind;
}

const MasterDataKind &MasterDataKind::partners() {
    static const MasterDataKind kind{QStringLiteral("PartnerList"),
                                     QStringLiteral("PartnerForm"),
                                     QStringLiteral("FrmWangLaiDanWeiGuanLi"),
                                     QStringLiteral("客户资料管理"),
                                     QStringLiteral("WldwGlSname"),
                                     QStringLiteral("WldwXzSname"),
                                     MasterDataTables::partners(),
                                     Permissions::PartnerCategoryAdd,
                                     Permissions::PartnerCategoryChange,
                                     Permissions::PartnerAdd,
                                     Permissions::PartnerChange,
                                     Permissions::PartnerDelete,
                                     Permissions::PartnerExport,
                                     QStringLiteral("往来单位"),
                                     {}};
    return kind;
}

const MasterDataKind &MasterDataKind::employees() {
    static const MasterDataKind kind{QStringLiteral("EmployeeList"),
                                     QStringLiteral("EmployeeForm"),
                                     QStringLiteral("FrmYuanGonZiLiaoGuanLi"),
                                     QStringLiteral("员工资料管理"),
                                     QStringLiteral("YgzlGlSname"),
                                     QStringLiteral("YgzlXzSname"),
                                     MasterDataTables::employees(),
                                     Permissions::EmployeeCategoryAdd,
                                     Permissions::EmployeeCategoryChange,
                                     Permissions::EmployeeAdd,
                                     Permissions::EmployeeChange,
                                     Permissions::EmployeeDelete,
                                     Permissions::EmployeeExport,
                                     QStringLiteral("员工资料"),
                                     {}};
    return kind;
}
