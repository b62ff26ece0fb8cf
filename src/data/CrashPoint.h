#pragma once

#include <functional>

// Named steps of the work that replaces files (restore, creating an account set, backup), where
// a test can stop the process as a power cut would: a helper program sets a hook that kills
// itself at the step it is told, and the test then checks what the next start finds. The
// program itself sets no hook, so reaching a step costs nothing.
namespace CrashPoint {

using Hook = std::function<void(const char *step)>;

void setHook(Hook hook);
// Called by the work at each of its steps.
void reach(const char *step);

} // namespace CrashPoint
