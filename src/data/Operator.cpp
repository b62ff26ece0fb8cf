/*
 * Holds the login identity and packs it into, and unpacks it from, a four-element packet.
 * hasPermission reads one character of the permission string.
 */
#include "Operator.h"

#include "Permissions.h"

Operator &currentOperator() {
    static Operator op;
    return op;
}

VariantArray Operator::toPacket() const {
    return VariantArray{id, name, passwordDigest, permissions};
}

void Operator::fromPacket(const VariantArray &packet) {
    // A malformed packet resets every field instead of leaving a half-filled operator.
    if (!packet.isArray() || packet.count() != 4) {
        *this = Operator();
        return;
    }
    const int low = packet.lowBound();
    id = packet.at(low).toString();
    name = packet.at(low + 1).toString();
    passwordDigest = packet.at(low + 2).toString();
    permissions = packet.at(low + 3).toString();
}

bool Operator::hasPermission(quint8 n) const {
    if (n == 0 || n > Permissions::Count)
        return false;
    if (n == Permissions::NoneNeeded)
        return true;
    // Permission n is character n-1. A string shorter than n denies it, so n = 5 against "1101" is
    // false.
    return permissions.size() >= n && permissions[n - 1] == u'1';
}
