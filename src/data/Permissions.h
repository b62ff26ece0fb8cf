#pragma once

#include <QString>
#include <QtGlobal>

// The 44 numbered permissions. Numbers 1 and 44 only mark the ends of the table; 2 is granted
// to every operator and is what operations open to all of them ask for.
namespace Permissions {

inline constexpr int Count = 44;
inline constexpr quint8 NoneNeeded = 2;

// The name of permission n (1..44), as messages show it; empty for other numbers.
QString name(int n);

} // namespace Permissions

// The names in number order: entry n-1 names permission n.
extern const char *const QuanXianMinCen[Permissions::Count];
