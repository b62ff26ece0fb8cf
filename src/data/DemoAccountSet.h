#pragma once

#include <QString>

// The demonstration account set "演示账套" in the folder data/demo: made with generated data at
// the first start of a program folder (so that its notes end on the day the newcomer first looks)
// and listed in the settings database, so that a newcomer has real data to look at. Once listed
// it is an account set like any other: deleting it is for good, it never comes back by itself.
class DemoAccountSet final {
public:
    DemoAccountSet() = delete;

    static QString name() { return QStringLiteral("演示账套"); }
    static QString folder() { return QStringLiteral("demo"); }

    // Whether the program folder (appPaths()) has offered the demonstration already.
    static bool wasOffered();
    // Whether data/demo is still to be made: never offered, not there, and the template
    // account set it is made from is.
    static bool isDue();
    // At the first start with a filled data/demo: adds its list entry and remembers that it
    // did, in the program-wide INI file. Errors only mean that the next start tries again.
    static void listOnFirstStart();
};
