#pragma once

#include "VariantArray.h"

#include <QString>

// An operator: an employee whose login flag is set.
class TUser final {
public:
    QString ID;       // ygzl.id
    QString Name;     // ygzl.ygxm
    QString Pass;     // the password digest (PasswordDigest)
    QString QuanXian; // permission string: character n ("1"/"0") grants permission n

    // The operator packet: four texts, bounds 0..3: ID, Name, Pass, QuanXian.
    VariantArray ToOle() const;
    // Fills all four fields from a packet; a value that is not a four-element list clears them.
    void FromOle(const VariantArray &packet);
    // Permission n (1..44; 2 is always granted, 0 and numbers above 44 never).
    bool GetQuanXian(quint8 n) const;
};

// The logged-in operator: empty until a login succeeds, never cleared during the run.
extern TUser CurUser;
