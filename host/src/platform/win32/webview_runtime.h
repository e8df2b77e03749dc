// Where the WebView2 runtime comes from: its own client library, from the folder a policy or
// WEBVIEW2_BROWSER_EXECUTABLE_FOLDER names (a fixed-version runtime) or from an installation
// registered with the updater.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace hoopsweep::win32 {

struct WebViewRuntime {
    enum class Kind { Installed, Folder } kind = Kind::Installed;
    HMODULE module = nullptr;  // stays loaded while the program runs
    FARPROC create = nullptr;
    std::wstring library;  // the DLL that was loaded
    std::wstring version;  // of the runtime, when it comes from its own folder
};

// The oldest runtime that has every interface this program uses.
inline constexpr wchar_t kMinimumRuntimeVersion[] = L"86.0.616.0";

// Empty when no runtime can be found: the program cannot show its page.
std::optional<WebViewRuntime> findWebViewRuntime();

}  // namespace hoopsweep::win32
