#pragma once

#include "FirebirdConnection.h"

// One pooled connection: a clone of the account-set connection, lent to one reader at a time.
// The borrower gives it back by setting OnUse to false (TNetConClass::Lease does that).
struct TNetCon {
    FirebirdConnection SqlCon;
    bool OnUse = false;
};
