/*
 * Keeps a process-wide list of live receivers, which each receiver joins in its constructor and
 * leaves in its destructor.
 */
#include "TCommandReceiver.h"

namespace {

QList<TCommandReceiver *> &registry() {
    // A function-local static is created on first use, so receivers built during static
    // initialisation still find it.
    static QList<TCommandReceiver *> list;
    return list;
}

} // namespace

TCommandReceiver::TCommandReceiver() {
    registry().append(this);
}

TCommandReceiver::~TCommandReceiver() {
    registry().removeOne(this);
}

QList<TCommandReceiver *> TCommandReceiver::receivers() {
    // Returns a copy, which callers can walk while receivers come and go.
    return registry();
}

bool TCommandReceiver::isAlive(const TCommandReceiver *receiver) {
    return registry().contains(const_cast<TCommandReceiver *>(receiver));
}
