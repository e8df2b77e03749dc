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
#include "page_host.h"
#include "platform/win32/handles.h"
#include "platform/win32/webview_runtime.h"

namespace hoopsweep::win32 {

namespace wv2 {
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2ProcessFailedEventArgs;
}  // namespace wv2

class WebView {
public:
    struct Callbacks {
        std::function<void(const std::string&)> onFatal;   // the web view could not be created
        std::function<void()> onReady;                     // the view exists (sized and focused by the owner)
        std::function<void(std::function<void()>)> later;  // runs work on a later turn of the UI loop
    };

    // The page host serves the page to the view and takes its messages.
    WebView(PageHost& page, Callbacks callbacks);
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Starts creating the view inside `parent`; the rest happens on the message loop. A view
    // that lost its page reports it to the page host, which decides how it is brought back.
    HRESULT start(const WebViewRuntime& runtime, HWND parent, const std::filesystem::path& userDataFolder);

    // UI thread only. Each does nothing until the view exists.
    void setBounds(const RECT& bounds);
    void focus();
    void parentMoved();
    void execute(const std::string& script);
    // What the page host asks of the view (PagePort).
    void injectAtStart(const std::string& script);
    void navigate(const std::string& url);
    void reload();
    // Closes the view and makes it again; the page host loads the page once it exists.
    void remake();
    void giveUp();
    bool ready() const { return webview_.get() != nullptr; }
    // The overlay was hidden or shown. Hidden, the view is told it is not visible, suspended and
    // asked to use little memory; shown, it is resumed and back to normal first.
    void setShown(bool shown);

private:
    HRESULT create();
    void release();
    void onEnvironment(HRESULT result, wv2::ICoreWebView2Environment* environment);
    void onController(HRESULT result, wv2::ICoreWebView2Controller* controller);
    void onProcessFailed(wv2::ICoreWebView2* sender, wv2::ICoreWebView2ProcessFailedEventArgs* args);
    void serve(void* args);
    void scriptAdded();
    // A suspended page is resumed before anything is asked of it; while hidden it is suspended
    // again once it has been left alone for a moment.
    void wake();
    void suspendLater();
    void suspend();
    static void CALLBACK suspendTimer(HWND, UINT, UINT_PTR, DWORD);

    PageHost& page_;
    Callbacks callbacks_;
    WebViewRuntime runtime_;
    std::filesystem::path userDataFolder_;
    HWND parent_ = nullptr;
    // The page waits for the scripts that must run before its own.
    int scriptsPending_ = 0;
    std::optional<std::string> pendingUrl_;
    bool shown_ = true;
    bool suspended_ = false;
    UINT_PTR suspendTimer_ = 0;
    // Released in the reverse order: the view, its controller, then the environment.
    ComPtr<wv2::ICoreWebView2Environment> environment_;
    ComPtr<wv2::ICoreWebView2Controller> controller_;
    ComPtr<wv2::ICoreWebView2> webview_;
    std::optional<RECT> pendingBounds_;
};

}  // namespace hoopsweep::win32
