// Start-up: what the first process decides once its window exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/seam.h"

namespace hoopsweep {

class Host;

struct LaunchFlags {
    bool background = false;
    bool hasPathArguments = false;
    bool operator==(const LaunchFlags&) const = default;
};

// Raw byte tests on the whole argument list (the executable path included).
LaunchFlags launchFlags(const std::vector<std::string>& args);

enum class WindowOp { Fullscreen, Show, Hide };

// The overlay's start state: the window operations to run, in order.
std::vector<WindowOp> startWindowOps(const LaunchFlags& flags, bool isInstalled);

// Runs once, when the event loop is ready and the window "main" exists.
Outcome setupHook(Host& host, const std::vector<std::string>& args);

// Builds the application context on a dedicated thread with an 8 MiB stack and waits for
// it. Prints the failure and ends the process (code 101) when construction throws.
void buildContextOnLargeStack(const std::function<void()>& build);

// Ends the process after a start-up failure, with a clear message on standard error.
[[noreturn]] void startupFailure(const std::string& message);

}  // namespace hoopsweep
