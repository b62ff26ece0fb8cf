#pragma once

#include <functional>

class FirebirdConnection;

// An account set made by an older program: its database has an older definition than
// schema/account.sql. Every change of that definition since the first is a step here, applied in
// order when the program opens an account set; the account set keeps the number of the last step
// it has (ztbb.bbh; a database without ztbb has none, 0). A step may run again after a failure
// halfway: each of its statements first looks whether its work is done. schema/account.sql
// makes new account sets at the latest version, and a test holds the two to the same result.
//
// To change the definition: change schema/account.sql (and its ztbb row), and add the step that
// makes the same change to an existing database at the end of the list in SchemaUpgrade.cpp.
class SchemaUpgrade final {
public:
    SchemaUpgrade() = delete;

    // The version schema/account.sql makes.
    static int latestVersion();
    // The version the database of `connection` has. Throws FirebirdError.
    static int version(FirebirdConnection &connection);
    // Called now and then during a long step with the parts done and the parts in all.
    using Progress = std::function<void(int done, int total)>;
    // Brings the database of `connection` to latestVersion(); nothing when it is there. Throws
    // FirebirdError: the steps done so far stay, the next opening goes on from there. A step that
    // rebuilds data over every note (the sales statistics' sums: seconds to a minute for years of
    // notes) reports its progress.
    static void apply(FirebirdConnection &connection, const Progress &progress = {});
};
