#pragma once

#include <QString>

// The demonstration account set "演示账套" in the folder data/demo: filled with generated data
// when the program is built (lumora-demo), listed in the settings database at the first start
// of the program folder, so that a newcomer has real data to look at. Once listed it is an
// account set like any other: deleting it is for good, it never comes back by itself.
class DemoAccountSet final {
public:
    DemoAccountSet() = delete;

    static QString name() { return QStringLiteral("演示账套"); }
    static QString folder() { return QStringLiteral("demo"); }

    // Whether the program folder (appPaths()) has offered the demonstration already.
    static bool wasOffered();
    // At the first start with a filled data/demo: adds its list entry and remembers that it
    // did, in the program-wide INI file. Errors only mean that the next start tries again.
    static void listOnFirstStart();
};
