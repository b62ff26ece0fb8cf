#pragma once

#include "TCommandInfo.h"

#include <QList>

// Anything that wants the commands the data module dispatches: every window of the program
// (through its form base) and tests. A receiver is registered for its whole life - from
// construction to destruction - so that the dispatch reaches every open window and never one
// that is gone.
class TCommandReceiver {
public:
    TCommandReceiver(const TCommandReceiver &) = delete;
    TCommandReceiver &operator=(const TCommandReceiver &) = delete;

    // Called on the main thread, once per command, in the order the commands were queued.
    virtual void ExecuteCmd(TCommandInfo *cmd) = 0;

    // The receivers alive now, oldest first.
    static QList<TCommandReceiver *> receivers();
    static bool isAlive(const TCommandReceiver *receiver);

protected:
    TCommandReceiver();
    virtual ~TCommandReceiver();
};
