#pragma once

#include "Command.h"

#include <QList>

// Anything that wants the commands the data module dispatches: every window of the program
// (through its form base) and tests. A receiver is registered for its whole life - from
// construction to destruction - so that the dispatch reaches every open window and never one
// that is gone.
class CommandReceiver {
public:
    CommandReceiver(const CommandReceiver &) = delete;
    CommandReceiver &operator=(const CommandReceiver &) = delete;

    // Called on the main thread, once per command, in the order the commands were queued.
    virtual void executeCommand(Command *cmd) = 0;

    // The receivers alive now, oldest first.
    static QList<CommandReceiver *> receivers();
    static bool isAlive(const CommandReceiver *receiver);

protected:
    CommandReceiver();
    virtual ~CommandReceiver();
};
