/*
 * Keeps one process-wide hook; reach calls it with the step name only when a hook is set.
 */
#include "CrashPoint.h"

namespace {

CrashPoint::Hook &hook() {
    static CrashPoint::Hook instance;
    return instance;
}

} // namespace

void CrashPoint::setHook(Hook h) {
    hook() = std::move(h);
}

void CrashPoint::reach(const char *step) {
    if (hook())
        hook()(step);
}
