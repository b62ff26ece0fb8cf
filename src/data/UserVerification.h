#pragma once

#include "VariantArray.h"

#include <QString>

class FirebirdConnection;

// Checks an operator packet (id, name, password digest, permissions) against ygzl on `connection`:
// the name must belong to exactly one employee with the login flag set, and the digest must
// equal the stored one (an empty or null password counts as the digest of the empty string).
// On success ID and permissions are filled from the database and written back into the packet.
// On failure `error` holds the message for the user: "此用户不存在！", "用户密码错误！" or
// "用户验证失败！" (the query failed; logged under 201101241450).
bool verifyOperator(FirebirdConnection &connection, VariantArray &userPacket, QString &error);
