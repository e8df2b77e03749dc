// What the core needs of the running process beyond the seam. Declared here, written once
// per system (platform/posix, platform/win32); the build picks the one for its target.
#pragma once

#include <cstddef>
#include <functional>

namespace hoopsweep {

// This process's identifier, as the system numbers it.
unsigned long processId();

// Runs `work` on a new thread whose stack holds `stackBytes`, and waits for it to end.
// False when no such thread could be started (then `work` has not run).
bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& work);

}  // namespace hoopsweep
