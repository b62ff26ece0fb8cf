#pragma once

#include "FirebirdConnection.h"

// One pooled connection: a clone of the account-set connection, lent to one reader at a time.
// The borrower gives it back by setting inUse to false (ReadPool::Lease does that).
struct PooledConnection {
    FirebirdConnection connection;
    bool inUse = false;
};
