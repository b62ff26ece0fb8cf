#pragma once

#include "FirebirdConnection.h"

#include <atomic>

// One pooled connection: a clone of the account-set connection, lent to one reader at a time.
// The borrower gives it back by setting inUse to false (ReadPool::Lease does that).
struct PooledConnection {
    FirebirdConnection connection;
    std::atomic<bool> inUse{false}; // written without the pool's lock, also from a counting thread
};
