#pragma once

#include <QString>
#include <QtGlobal>

// The 44 numbered permissions. Numbers 1 and 44 only mark the ends of the table; 2 is granted
// to every operator and is what operations open to all of them ask for.
namespace Permissions {

inline constexpr int Count = 44;
inline constexpr quint8 NoneNeeded = 2;
inline constexpr quint8 SystemSettings = 3;
inline constexpr quint8 Operators = 4;
inline constexpr quint8 NumberingRules = 5;
inline constexpr quint8 Backup = 6;
inline constexpr quint8 Restore = 7;
inline constexpr quint8 DeliveryNoteAdd = 8;
inline constexpr quint8 DeliveryNoteChange = 9;
inline constexpr quint8 DeliveryNoteDelete = 10;
inline constexpr quint8 DeliveryNoteAudit = 11;
inline constexpr quint8 DeliveryNoteUnaudit = 12;
inline constexpr quint8 DeliveryNotePrint = 13;
inline constexpr quint8 DeliveryNoteVoid = 14;
inline constexpr quint8 DeliveryNoteRestore = 15;
inline constexpr quint8 DeliveryNoteReceipt = 16;
inline constexpr quint8 DeliveryNoteDiscount = 17;
inline constexpr quint8 DeliveryNoteBatchSettle = 18;
inline constexpr quint8 ProductCategoryAdd = 19;
inline constexpr quint8 ProductCategoryChange = 20;
inline constexpr quint8 ProductAdd = 21;
inline constexpr quint8 ProductChange = 22;
inline constexpr quint8 ProductDelete = 23;
inline constexpr quint8 ProductExport = 24;
inline constexpr quint8 PartnerCategoryAdd = 25;
inline constexpr quint8 PartnerCategoryChange = 26;
inline constexpr quint8 PartnerAdd = 27;
inline constexpr quint8 PartnerChange = 28;
inline constexpr quint8 PartnerDelete = 29;
inline constexpr quint8 PartnerExport = 30;
inline constexpr quint8 EmployeeCategoryAdd = 31;
inline constexpr quint8 EmployeeCategoryChange = 32;
inline constexpr quint8 EmployeeAdd = 33;
inline constexpr quint8 EmployeeChange = 34;
inline constexpr quint8 EmployeeDelete = 35;
inline constexpr quint8 EmployeeExport = 36;
inline constexpr quint8 Reconciliation = 37;
inline constexpr quint8 SalesStatistics = 38;
inline constexpr quint8 TemplateManagement = 39;
inline constexpr quint8 ClearAllData = 40;

// The name of permission n (1..44), as messages show it; empty for other numbers.
QString name(int n);

} // namespace Permissions

// The names in number order: entry n-1 names permission n.
extern const char *const PermissionNames[Permissions::Count];
