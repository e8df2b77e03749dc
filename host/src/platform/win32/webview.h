// The overlay's web view: WebView2, found beside the program or installed on the system,
// showing the embedded page from a private origin and carrying the page's calls.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bridge.h"
#include "embedded_assets.h"

namespace hoopsweep::win32 {

namespace wv2 {
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
}  // namespace wv2

// Where the runtime comes from: WebView2Loader.dll beside the executable, else the
// installed Evergreen runtime's own client library.
struct WebViewRuntime {
    enum class Kind { Loader, Installed } kind = Kind::Loader;
    HMODULE module = nullptr;
    FARPROC create = nullptr;
    std::wstring version;  // of the installed runtime
};

// Empty when no runtime can be found: the program cannot show its page.
std::optional<WebViewRuntime> findWebViewRuntime();

inline constexpr wchar_t kPageOrigin[] = L"https://hoopsweep.invalid";

class WebView {
public:
    using Assets = std::map<std::string, Asset, std::less<>>;
    struct Callbacks {
        std::function<void(BridgeCall)> onCall;           // a page call, on the UI thread
        std::function<void(const std::string&)> onFatal;  // the web view could not be created
        std::function<void()> onReady;                    // the view exists (sized and focused by the owner)
    };

    WebView(const Assets& assets, Callbacks callbacks) : assets_(assets), callbacks_(std::move(callbacks)) {}
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Starts creating the view inside `parent`; the rest happens on the message loop.
    HRESULT start(const WebViewRuntime& runtime, HWND parent, const std::filesystem::path& userDataFolder);

    // UI thread only. Each does nothing until the view exists.
    void setBounds(const RECT& bounds);
    void focus();
    void parentMoved();
    void execute(const std::string& script);
    bool ready() const { return webview_ != nullptr; }

private:
    void onEnvironment(HRESULT result, wv2::ICoreWebView2Environment* environment);
    void onController(HRESULT result, wv2::ICoreWebView2Controller* controller);
    void serve(void* args);

    const Assets& assets_;
    Callbacks callbacks_;
    HWND parent_ = nullptr;
    wv2::ICoreWebView2Environment* environment_ = nullptr;
    wv2::ICoreWebView2Controller* controller_ = nullptr;
    wv2::ICoreWebView2* webview_ = nullptr;
    std::optional<RECT> pendingBounds_;
};

}  // namespace hoopsweep::win32
