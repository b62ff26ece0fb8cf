/*
 * Keeps a process-wide list of live receivers: each constructor appends itself and each destructor
 * removes itself, so the list stays oldest first.
 */
#include "CommandReceiver.h"

namespace {

QList<CommandReceiver *> &registry() {
    static QList<CommandReceiver *> list;
    return list;
}

} // namespace

CommandReceiver::CommandReceiver() {
    registry().append(this);
}

CommandReceiver::~CommandReceiver() {
    registry().removeOne(this);
}

QList<CommandReceiver *> CommandReceiver::receivers() {
    return registry();
}

bool CommandReceiver::isAlive(const CommandReceiver *receiver) {
    return registry().contains(const_cast<CommandReceiver *>(receiver));
}
