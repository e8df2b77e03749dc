#include "platform/win32/webview.h"

#include <shlwapi.h>

#include <atomic>

#include "platform/win32/text.h"
#include "platform/win32/webview2.h"

namespace hoopsweep::win32 {
namespace {

using namespace wv2;

// A COM callback object around a function, for the one-method handler interfaces.
template <class Interface, class Method>
class Handler;

template <class Interface, class... Args>
class Handler<Interface, HRESULT (Interface::*)(Args...)> final : public Interface {
public:
    explicit Handler(std::function<HRESULT(Args...)> fn) : fn_(std::move(fn)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, Interface::iid)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return fn_(args...); }

private:
    std::function<HRESULT(Args...)> fn_;
    std::atomic<ULONG> refs_{1};
};

template <class Interface, class Fn>
Interface* makeHandler(Fn fn) {
    return new Handler<Interface, decltype(&Interface::Invoke)>(std::move(fn));
}

// Runs `use` with a handler, then drops this side's reference: the runtime keeps its own.
template <class Interface, class Fn, class Use>
HRESULT withHandler(Fn fn, Use use) {
    Interface* handler = makeHandler<Interface>(std::move(fn));
    const HRESULT hr = use(handler);
    handler->Release();
    return hr;
}

std::wstring takeString(LPWSTR text) {
    std::wstring out = text ? text : L"";
    CoTaskMemFree(text);
    return out;
}

LPWSTR allocString(const std::wstring& text) {
    auto* out = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (out) text.copy(out, text.size()), out[text.size()] = L'\0';
    return out;
}

// The options the installed runtime's client library asks for; it wants the version it
// must be compatible with, which is the runtime that was found.
class EnvironmentOptions final : public ICoreWebView2EnvironmentOptions {
public:
    explicit EnvironmentOptions(std::wstring version) : version_(std::move(version)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid)) {
            *out = static_cast<ICoreWebView2EnvironmentOptions*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
        *value = allocString(L"");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override {
        *value = allocString(L"");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
        *value = allocString(version_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* value) override {
        *value = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return E_NOTIMPL; }

private:
    std::wstring version_;
    std::atomic<ULONG> refs_{1};
};

using LoaderCreate = HRESULT(STDAPICALLTYPE*)(PCWSTR browserFolder, PCWSTR userDataFolder, IUnknown* options,
                                              ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
using InstalledCreate = HRESULT(STDAPICALLTYPE*)(bool checkRunningInstance, int runtimeType, PCWSTR userDataFolder,
                                                 IUnknown* options,
                                                 ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

std::wstring ownDirectory() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    std::wstring path(buffer, n < MAX_PATH ? n : 0);
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

std::wstring readText(HKEY root, const wchar_t* key, const wchar_t* name, REGSAM view) {
    wchar_t buffer[1024];
    DWORD size = sizeof buffer;
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ | view, nullptr, buffer, &size) != ERROR_SUCCESS) return {};
    return buffer;
}

// The Evergreen runtime registers itself with its updater, per machine or per user.
std::optional<WebViewRuntime> findInstalledRuntime() {
    constexpr wchar_t kClient[] = L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
    struct Place {
        HKEY root;
        REGSAM view;
    };
    for (const Place place : {Place{HKEY_LOCAL_MACHINE, RRF_SUBKEY_WOW6432KEY}, Place{HKEY_LOCAL_MACHINE, 0},
                              Place{HKEY_CURRENT_USER, 0}}) {
        const std::wstring version = readText(place.root, kClient, L"pv", place.view);
        if (version.empty() || version == L"0.0.0.0") continue;
        std::wstring location = readText(place.root, kClient, L"location", place.view);
        if (location.empty()) {
            wchar_t programs[MAX_PATH];
            if (!GetEnvironmentVariableW(L"ProgramFiles(x86)", programs, MAX_PATH)) continue;
            location = std::wstring(programs) + L"\\Microsoft\\EdgeWebView\\Application";
        }
        const std::wstring client = location + L"\\" + version + L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
        HMODULE module = LoadLibraryExW(client.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module) continue;
        if (FARPROC create = GetProcAddress(module, "CreateWebViewEnvironmentWithOptionsInternal"))
            return WebViewRuntime{WebViewRuntime::Kind::Installed, module, create, version};
        FreeLibrary(module);
    }
    return std::nullopt;
}

std::string contentType(std::string_view mime) {
    std::string type(mime);
    if (mime.starts_with("text/")) type += "; charset=utf-8";
    return type;
}

}  // namespace

std::optional<WebViewRuntime> findWebViewRuntime() {
    // Only the loader beside the program, never one found through the search path.
    const std::wstring loader = ownDirectory() + L"\\WebView2Loader.dll";
    if (HMODULE module = LoadLibraryExW(loader.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
        if (FARPROC create = GetProcAddress(module, "CreateCoreWebView2EnvironmentWithOptions"))
            return WebViewRuntime{WebViewRuntime::Kind::Loader, module, create, {}};
        FreeLibrary(module);
    }
    return findInstalledRuntime();
}

WebView::~WebView() {
    if (controller_) controller_->Close();
    if (webview_) webview_->Release();
    if (controller_) controller_->Release();
    if (environment_) environment_->Release();
}

HRESULT WebView::start(const WebViewRuntime& runtime, HWND parent, const std::filesystem::path& userDataFolder) {
    parent_ = parent;
    // No white flash while the transparent page loads.
    SetEnvironmentVariableW(L"WEBVIEW2_DEFAULT_BACKGROUND_COLOR", L"00000000");
    return withHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [this](HRESULT result, ICoreWebView2Environment* environment) {
            onEnvironment(result, environment);
            return S_OK;
        },
        [&](ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
            if (runtime.kind == WebViewRuntime::Kind::Loader)
                return reinterpret_cast<LoaderCreate>(reinterpret_cast<void*>(runtime.create))(nullptr, userDataFolder.c_str(), nullptr,
                                                                      handler);
            auto* options = new EnvironmentOptions(runtime.version);
            const HRESULT hr =
                reinterpret_cast<InstalledCreate>(reinterpret_cast<void*>(runtime.create))(true, 0, userDataFolder.c_str(), options, handler);
            options->Release();
            return hr;
        });
}

void WebView::onEnvironment(HRESULT result, ICoreWebView2Environment* environment) {
    if (FAILED(result) || !environment) {
        callbacks_.onFatal(hresultText(FAILED(result) ? result : E_FAIL));
        return;
    }
    environment_ = environment;
    environment_->AddRef();
    const HRESULT hr = withHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [this](HRESULT r, ICoreWebView2Controller* controller) {
            onController(r, controller);
            return S_OK;
        },
        [&](auto* handler) { return environment_->CreateCoreWebView2Controller(parent_, handler); });
    if (FAILED(hr)) callbacks_.onFatal(hresultText(hr));
}

void WebView::onController(HRESULT result, ICoreWebView2Controller* controller) {
    if (FAILED(result) || !controller) {
        callbacks_.onFatal(hresultText(FAILED(result) ? result : E_FAIL));
        return;
    }
    controller_ = controller;
    controller_->AddRef();
    ICoreWebView2* webview = nullptr;
    if (FAILED(controller_->get_CoreWebView2(&webview)) || !webview) {
        callbacks_.onFatal(hresultText(E_FAIL));
        return;
    }
    webview_ = webview;

    ICoreWebView2Controller2* controller2 = nullptr;
    if (SUCCEEDED(controller_->QueryInterface(ICoreWebView2Controller2::iid, reinterpret_cast<void**>(&controller2)))) {
        controller2->put_DefaultBackgroundColor(Color{0, 0, 0, 0});
        controller2->Release();
    }

    ICoreWebView2Settings* settings = nullptr;
    if (SUCCEEDED(webview_->get_Settings(&settings)) && settings) {
        wchar_t devtools[8];
        settings->put_AreDevToolsEnabled(GetEnvironmentVariableW(L"HOOPSWEEP_DEVTOOLS", devtools, 8) > 0);
        settings->put_AreDefaultContextMenusEnabled(FALSE);
        settings->put_IsStatusBarEnabled(FALSE);
        settings->put_IsZoomControlEnabled(FALSE);
        settings->put_AreHostObjectsAllowed(FALSE);
        settings->put_IsWebMessageEnabled(TRUE);
        settings->Release();
    }

    EventRegistrationToken token{};
    const std::wstring origin = kPageOrigin;
    const std::wstring originSlash = origin + L"/";

    // The overlay only ever shows its own page: a dropped file or a stray link must not replace it.
    withHandler<ICoreWebView2NavigationStartingEventHandler>(
        [originSlash](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            LPWSTR raw = nullptr;
            args->get_Uri(&raw);
            const std::wstring uri = takeString(raw);
            if (!uri.starts_with(originSlash) && uri != L"about:blank") args->put_Cancel(TRUE);
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_NavigationStarting(handler, &token); });
    withHandler<ICoreWebView2NewWindowRequestedEventHandler>(
        [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            args->put_Handled(TRUE);
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_NewWindowRequested(handler, &token); });
    withHandler<ICoreWebView2ProcessFailedEventHandler>(
        [](ICoreWebView2* sender, IUnknown*) {
            if (sender) sender->Reload();
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_ProcessFailed(handler, &token); });

    webview_->AddWebResourceRequestedFilter((originSlash + L"*").c_str(), kWebResourceContextAll);
    withHandler<ICoreWebView2WebResourceRequestedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            serve(args);
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_WebResourceRequested(handler, &token); });

    withHandler<ICoreWebView2WebMessageReceivedEventHandler>(
        [this, originSlash](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            // Only our own page may call the host.
            LPWSTR raw = nullptr;
            args->get_Source(&raw);
            if (!takeString(raw).starts_with(originSlash)) return S_OK;
            LPWSTR text = nullptr;
            if (FAILED(args->TryGetWebMessageAsString(&text))) return S_OK;
            if (std::optional<BridgeCall> call = parseBridgeMessage(narrow(takeString(text))))
                callbacks_.onCall(std::move(*call));
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_WebMessageReceived(handler, &token); });

    if (pendingBounds_) controller_->put_Bounds(*pendingBounds_);
    controller_->put_IsVisible(TRUE);

    // The bridge must exist before any page script runs: navigate once it is registered.
    const std::wstring page = originSlash + L"index.html";
    const HRESULT hr = withHandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
        [this, page](HRESULT, LPCWSTR) {
            if (webview_) webview_->Navigate(page.c_str());
            return S_OK;
        },
        [&](auto* handler) {
            return webview_->AddScriptToExecuteOnDocumentCreated(wide(kBridgeScript).c_str(), handler);
        });
    if (FAILED(hr)) webview_->Navigate(page.c_str());
    if (callbacks_.onReady) callbacks_.onReady();
}

void WebView::serve(void* rawArgs) {
    auto* args = static_cast<ICoreWebView2WebResourceRequestedEventArgs*>(rawArgs);
    ICoreWebView2WebResourceRequest* request = nullptr;
    if (FAILED(args->get_Request(&request)) || !request) return;
    LPWSTR rawUri = nullptr;
    request->get_Uri(&rawUri);
    request->Release();
    const std::string uri = narrow(takeString(rawUri));
    const std::string origin = narrow(kPageOrigin);
    std::string path = uri.starts_with(origin) ? uri.substr(origin.size()) : std::string();
    path = path.substr(0, path.find_first_of("?#"));
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (path.empty()) path = "index.html";

    ICoreWebView2WebResourceResponse* response = nullptr;
    auto it = assets_.find(path);
    if (it == assets_.end()) {
        environment_->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", &response);
    } else {
        const Asset& asset = it->second;
        IStream* stream =
            SHCreateMemStream(reinterpret_cast<const BYTE*>(asset.bytes.data()), static_cast<UINT>(asset.bytes.size()));
        const std::wstring headers = wide("Content-Type: " + contentType(asset.mimeType) + "\r\nCache-Control: no-store");
        environment_->CreateWebResourceResponse(stream, 200, L"OK", headers.c_str(), &response);
        if (stream) stream->Release();
    }
    if (response) {
        args->put_Response(response);
        response->Release();
    }
}

void WebView::setBounds(const RECT& bounds) {
    pendingBounds_ = bounds;
    if (controller_) controller_->put_Bounds(bounds);
}

void WebView::focus() {
    if (controller_) controller_->MoveFocus(kMoveFocusProgrammatic);
}

void WebView::parentMoved() {
    if (controller_) controller_->NotifyParentWindowPositionChanged();
}

void WebView::execute(const std::string& script) {
    if (webview_) webview_->ExecuteScript(wide(script).c_str(), nullptr);
}

}  // namespace hoopsweep::win32
