// The Windows program: the first process, from its window to its exit.
#pragma once

#include "platform/win32/single_instance.h"
#include "platform/win32/webview.h"

namespace hoopsweep::win32 {

// Runs the first process until the tray's quit item; never returns.
[[noreturn]] void runDesktop(SingleInstance& guard, const InstanceMessage& mine, const WebViewRuntime& runtime);

// The message shown when the page cannot be displayed, and the exit code that follows.
inline constexpr int kNoWebViewExitCode = 2;
void showWebViewMissing(const std::string& detail);

}  // namespace hoopsweep::win32
