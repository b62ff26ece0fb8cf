#pragma once

#include "VariantArray.h"

#include <QString>

// An operator: an employee whose login flag is set.
class Operator final {
public:
    QString id;             // ygzl.id
    QString name;           // ygzl.ygxm
    QString passwordDigest; // see passwordDigest()
    QString permissions;    // permission string: character n ("1"/"0") grants permission n

    // The operator packet: four texts, bounds 0..3: id, name, passwordDigest, permissions.
    VariantArray toPacket() const;
    // Fills all four fields from a packet; a value that is not a four-element list clears them.
    void fromPacket(const VariantArray &packet);
    // Permission n (1..44; 2 is always granted, 0 and numbers above 44 never).
    bool hasPermission(quint8 n) const;
};

// The logged-in operator: empty until a login succeeds, never cleared during the run.
Operator &currentOperator();
