/*
 * Creates a WebView2 view in two asynchronous steps, environment then controller, and connects it
 * to the page host. Once the controller arrives, the settings and event handlers are put in place,
 * and only then is the page host told the view is ready. From there the handlers pass navigations,
 * resource requests, messages and process failures to the page host. Hiding the view suspends it;
 * a script or a reload wakes it, and a thread timer suspends it again if it is still hidden.
 * Creation failures end in the onFatal callback or in the result of start.
 */
#include "platform/win32/webview.h"

#include <knownfolders.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cwchar>
#include <vector>

#include "platform/win32/com_object.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"
#include "platform/win32/text.h"
#include "platform/win32/webview2.h"

namespace hoopsweep::win32 {
namespace {

using namespace wv2;

// A COM callback object around a function, for the one-method handler interfaces.
template <class Interface, class Method>
class Handler;

// Args is deduced from the type of the interface's Invoke, so one class serves handlers of
// different signatures. For the TrySuspend handler, Args becomes HRESULT and BOOL, and fn_ must
// accept those two.
template <class Interface, class... Args>
class Handler<Interface, HRESULT (Interface::*)(Args...)> final : public ComObject<Interface> {
public:
    explicit Handler(std::function<HRESULT(Args...)> fn) : fn_(std::move(fn)) {}
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return fn_(args...); }

private:
    std::function<HRESULT(Args...)> fn_;
};

// Runs `use` with a handler, then drops this side's reference: the runtime keeps its own.
template <class Interface, class Fn, class Use>
HRESULT withHandler(Fn fn, Use use) {
    const ComPtr<Interface> handler(new Handler<Interface, decltype(&Interface::Invoke)>(std::move(fn)));
    return use(handler.get());
}

// COM identity: two interface pointers of one object may differ; their IUnknown does not.
bool sameObject(IUnknown* a, IUnknown* b) {
    ComPtr<IUnknown> x;
    ComPtr<IUnknown> y;
    if (a) a->QueryInterface(IID_IUnknown, x.outVoid());
    if (b) b->QueryInterface(IID_IUnknown, y.outVoid());
    // Two nulls do not count as the same object: x stays empty and the answer is false. A failed
    // query on either side gives false too.
    return x && x.get() == y.get();
}

// A string the runtime hands over, freed by the caller.
using RuntimeString = CoTaskMemory<wchar_t>;

// A getter that failed leaves the pointer null, which reads as an empty string here.
std::string utf8(const RuntimeString& text) { return narrow(text ? text.get() : L""); }

// Hands the runtime a copy of `text` it frees itself.
HRESULT giveString(LPWSTR* value, const std::wstring& text) {
    *value = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!*value) return E_OUTOFMEMORY;
    // copy writes no terminator, so the next line adds it in the extra element allocated above.
    // Empty text still takes one wchar_t, 2 bytes on Windows.
    text.copy(*value, text.size());
    (*value)[text.size()] = L'\0';
    return S_OK;
}

// The options the runtime's client library asks for (the loader would make them): among
// them the oldest runtime version this program is written for.
class EnvironmentOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
public:
    explicit EnvironmentOptions(std::wstring version) : version_(std::move(version)) {}
    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override { return giveString(value, L""); }
    // The options are fixed once built, so this setter and the others refuse with E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return giveString(value, L""); }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
        return giveString(value, version_);
    }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* value) override {
        *value = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return E_NOTIMPL; }

private:
    std::wstring version_;
};

using InstalledCreate = HRESULT(STDAPICALLTYPE*)(bool checkRunningInstance, int runtimeType, PCWSTR userDataFolder,
                                                 IUnknown* options,
                                                 ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

// Text types get an explicit charset so that the page's bytes are read as UTF-8: "text/html"
// becomes "text/html; charset=utf-8", while "image/png" stays as it is.
std::string contentType(std::string_view mime) {
    std::string type(mime);
    if (mime.starts_with("text/")) type += "; charset=utf-8";
    return type;
}

}  // namespace

WebView::WebView(PageHost& page, Callbacks callbacks) : page_(page), callbacks_(std::move(callbacks)) {}

WebView::~WebView() { release(); }

namespace {
// The one view of the program, for the thread timer that suspends it.
WebView* suspendTarget = nullptr;
}  // namespace

// The view first, then its controller, then the environment they came from.
void WebView::release() {
    // The timer was set without a window, so it is killed with a null window too. The exchange
    // clears the id, and suspendTimer then ignores a tick that still carries the old one. The
    // fields below return to their starting values for a view made later by remake.
    if (suspendTimer_) KillTimer(nullptr, std::exchange(suspendTimer_, 0));
    shown_ = true;
    suspended_ = false;
    scriptsPending_ = 0;
    pendingUrl_.reset();
    // Close shuts the browser view down while the references are still held; the resets below then
    // only drop them.
    if (controller_) controller_->Close();
    webview_.reset();
    controller_.reset();
    environment_.reset();
}

// The three arguments are kept because remake calls create again with the same values. A failure
// to begin is returned here; one that comes later, on the message loop, goes to onFatal.
HRESULT WebView::start(const WebViewRuntime& runtime, HWND parent, const std::filesystem::path& userDataFolder) {
    runtime_ = runtime;
    parent_ = parent;
    userDataFolder_ = userDataFolder;
    // No white flash while the transparent page loads.
    SetEnvironmentVariableW(L"WEBVIEW2_DEFAULT_BACKGROUND_COLOR", L"00000000");
    return create();
}

HRESULT WebView::create() {
    return withHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [this](HRESULT result, ICoreWebView2Environment* environment) {
            onEnvironment(result, environment);
            return S_OK;
        },
        [&](ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
            // The pointer passes through void* so that it can be called with the InstalledCreate
            // signature, whatever type it is stored as.
            const auto create = reinterpret_cast<void*>(runtime_.create);
            // Told whether it is an installed or a fixed-version runtime.
            const int runtimeType = runtime_.kind == WebViewRuntime::Kind::Installed ? 0 : 1;
            const ComPtr<EnvironmentOptions> options(new EnvironmentOptions(kMinimumRuntimeVersion));
            return reinterpret_cast<InstalledCreate>(create)(true, runtimeType, userDataFolder_.c_str(), options.get(),
                                                             handler);
        });
}

void WebView::onEnvironment(HRESULT result, ICoreWebView2Environment* environment) {
    // What the runtime hands back is asked for the interface before it is used as one.
    ComPtr<ICoreWebView2Environment> asked;
    if (SUCCEEDED(result) && environment)
        result = environment->QueryInterface(ICoreWebView2Environment::iid, asked.outVoid());
    if (FAILED(result) || !asked) {
        // A reported success can still lack an object. With S_OK and a null environment, result
        // stays S_OK and asked stays empty, so E_NOINTERFACE is what gets reported.
        callbacks_.onFatal(hresultText(FAILED(result) ? result : E_NOINTERFACE));
        return;
    }
    environment_ = std::move(asked);
    const HRESULT hr = withHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [this](HRESULT r, ICoreWebView2Controller* controller) {
            onController(r, controller);
            return S_OK;
        },
        [&](auto* handler) { return environment_->CreateCoreWebView2Controller(parent_, handler); });
    // If the request itself fails, no controller callback will follow, so the failure is reported
    // here.
    if (FAILED(hr)) callbacks_.onFatal(hresultText(hr));
}

void WebView::onProcessFailed(ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args) {
    ProcessFailedKind kind{};
    // The sender is compared with the current view, so an event from a view that remake has
    // replaced cannot make the page host act on the new one.
    if (!webview_ || !sameObject(sender, webview_.get()) || !args || FAILED(args->get_ProcessFailedKind(&kind))) return;
    switch (kind) {
        // The view is closed for good: only a new one brings the page back.
        case kBrowserProcessExited: page_.contentLost(ContentLoss::Engine); break;
        // The runtime shows its error page in place of ours.
        case kRenderProcessExited: page_.contentLost(ContentLoss::ContentProcess); break;
        case kRenderProcessUnresponsive: page_.contentLost(ContentLoss::Unresponsive); break;
        default: break;  // frames, the GPU and helper processes: the runtime brings them back itself
    }
}

// Counts each script until the runtime confirms it, which holds back navigate in the meantime.
// Nothing is remembered for later, so a view made by remake needs its scripts injected again.
void WebView::injectAtStart(const std::string& script) {
    if (!webview_) return;
    ++scriptsPending_;
    const HRESULT hr = withHandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
        [this, view = webview_.get()](HRESULT, LPCWSTR) {
            // A confirmation that arrives after release must not lower the count of a newer view,
            // so the view pointer taken at the request is compared first.
            if (view == webview_.get()) scriptAdded();
            return S_OK;
        },
        [&](auto* handler) { return webview_->AddScriptToExecuteOnDocumentCreated(wide(script).c_str(), handler); });
    // A refused request brings no completion call, so its count is taken back here; otherwise the
    // pending page would wait forever.
    if (FAILED(hr)) scriptAdded();
}

// Starts the held navigation when the last script is settled. With two scripts pending and a URL
// stored, the first call lowers the count to 1 and the second to 0, and only then does Navigate
// run. The exchange empties pendingUrl_, so the URL is loaded once.
void WebView::scriptAdded() {
    if (scriptsPending_ > 0) --scriptsPending_;
    if (scriptsPending_ == 0 && pendingUrl_ && webview_)
        webview_->Navigate(wide(*std::exchange(pendingUrl_, {})).c_str());
}

// While scripts are pending, a later URL replaces the one already held, so only the last is
// loaded.
void WebView::navigate(const std::string& url) {
    if (!webview_) return;
    // What runs at each document's start must be registered first.
    if (scriptsPending_ > 0) pendingUrl_ = url;
    else webview_->Navigate(wide(url).c_str());
}

void WebView::reload() {
    if (!webview_) return;
    wake();
    webview_->Reload();
}

// release clears the state of the old view but leaves runtime_, parent_, userDataFolder_ and
// pendingBounds_, so the new view is created in the same parent and gets the last known bounds.
void WebView::remake() {
    release();
    const HRESULT hr = create();
    if (FAILED(hr)) callbacks_.onFatal(hresultText(hr));
}

void WebView::giveUp() { callbacks_.onFatal(hresultText(HRESULT_FROM_WIN32(ERROR_PROCESS_ABORTED))); }

void WebView::onController(HRESULT result, ICoreWebView2Controller* controller) {
    if (FAILED(result) || !controller) {
        callbacks_.onFatal(hresultText(FAILED(result) ? result : E_FAIL));
        return;
    }
    // The controller is lent to this call: the view keeps a reference of its own.
    controller_ = ComPtr<ICoreWebView2Controller>(controller);
    controller_->AddRef();
    ComPtr<ICoreWebView2> webview;
    // The controller is only the host side; the page is driven through the ICoreWebView2 it gives
    // out here. Until webview_ is set below, ready stays false.
    if (FAILED(controller_->get_CoreWebView2(webview.out())) || !webview) {
        callbacks_.onFatal(hresultText(E_FAIL));
        return;
    }
    webview_ = std::move(webview);

    // An older runtime may not offer this interface; the step is then skipped. An alpha of 0 makes
    // the background fully transparent.
    if (ComPtr<ICoreWebView2Controller2> controller2;
        SUCCEEDED(controller_->QueryInterface(ICoreWebView2Controller2::iid, controller2.outVoid())))
        controller2->put_DefaultBackgroundColor(Color{0, 0, 0, 0});

    if (ComPtr<ICoreWebView2Settings> settings; SUCCEEDED(webview_->get_Settings(settings.out())) && settings) {
        wchar_t devtools[8];
        // The call returns 0 for a variable that is unset or empty, and a positive count
        // otherwise. A value too long for the 8 characters also counts, because the required size
        // is returned: 20 characters give 21.
        settings->put_AreDevToolsEnabled(GetEnvironmentVariableW(L"HOOPSWEEP_DEVTOOLS", devtools, 8) > 0);
        settings->put_AreDefaultContextMenusEnabled(FALSE);
        settings->put_IsStatusBarEnabled(FALSE);
        settings->put_IsZoomControlEnabled(FALSE);
        settings->put_AreHostObjectsAllowed(FALSE);
        settings->put_IsWebMessageEnabled(TRUE);
    }

    // One token is reused and overwritten by each registration, because no handler is ever removed
    // one by one.
    EventRegistrationToken token{};
    // The slash ends the host name, so the filter built from it does not match a longer host that
    // merely begins with the same text.
    const std::wstring originSlash = wide(page_.origin()) + L"/";

    withHandler<ICoreWebView2NavigationStartingEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            RuntimeString uri;
            args->get_Uri(out(uri));
            if (!page_.allowsNavigation(utf8(uri))) args->put_Cancel(TRUE);
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_NavigationStarting(handler, &token); });
    withHandler<ICoreWebView2NewWindowRequestedEventHandler>(
        [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            // Marked as handled with no window supplied, the request opens nothing.
            args->put_Handled(TRUE);
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_NewWindowRequested(handler, &token); });
    withHandler<ICoreWebView2ProcessFailedEventHandler>(
        [this](ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args) {
            onProcessFailed(sender, args);
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_ProcessFailed(handler, &token); });

    // WebResourceRequested is raised only for addresses that match a filter, so without this line
    // serve would never be called.
    webview_->AddWebResourceRequestedFilter((originSlash + L"*").c_str(), kWebResourceContextAll);
    withHandler<ICoreWebView2WebResourceRequestedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            serve(args);
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_WebResourceRequested(handler, &token); });

    withHandler<ICoreWebView2WebMessageReceivedEventHandler>(
        [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            RuntimeString source;
            args->get_Source(out(source));
            RuntimeString text;
            // The call fails when the page posted something other than a string; the page host
            // then receives an empty text with the source.
            const bool isText = SUCCEEDED(args->TryGetWebMessageAsString(out(text)));
            page_.receive(utf8(source), isText ? utf8(text) : "");
            return S_OK;
        },
        [&](auto* handler) { return webview_->add_WebMessageReceived(handler, &token); });

    // Bounds given before the controller existed were only stored, so they are applied now.
    if (pendingBounds_) controller_->put_Bounds(*pendingBounds_);
    controller_->put_IsVisible(TRUE);

    // Comes after all the registrations, so a navigation started by the page host already meets
    // the handlers above.
    page_.viewReady();
    if (callbacks_.onReady) callbacks_.onReady();
}

// Answers a request under the page's origin from the embedded assets, or with a 404 when the page
// host knows no asset for the address. The argument is a void pointer because the header does not
// declare its real type.
void WebView::serve(void* rawArgs) {
    auto* args = static_cast<ICoreWebView2WebResourceRequestedEventArgs*>(rawArgs);
    ComPtr<ICoreWebView2WebResourceRequest> request;
    if (FAILED(args->get_Request(request.out())) || !request) return;
    RuntimeString uri;
    request->get_Uri(out(uri));
    request.reset();
    const Asset* asset = page_.assetFor(utf8(uri));

    ComPtr<ICoreWebView2WebResourceResponse> response;
    if (!asset) {
        environment_->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", response.out());
    } else {
        // SHCreateMemStream copies the bytes into a stream of its own, so the response does not
        // depend on the asset's memory.
        const ComPtr<IStream> stream(SHCreateMemStream(reinterpret_cast<const BYTE*>(asset->bytes.data()),
                                                       static_cast<UINT>(asset->bytes.size())));
        const std::wstring headers =
            wide("Content-Type: " + contentType(asset->mimeType) + "\r\nCache-Control: no-store");
        environment_->CreateWebResourceResponse(stream.get(), 200, L"OK", headers.c_str(), response.out());
    }
    if (response) args->put_Response(response.get());
}

void WebView::setBounds(const RECT& bounds) {
    // Kept even when a controller exists, because a view made by remake starts from this value.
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
    if (!webview_) return;
    // A suspended page runs no script, so it is resumed first. If the view is hidden, this also
    // restarts the quiet period.
    wake();
    webview_->ExecuteScript(wide(script).c_str(), nullptr);
}

void WebView::setShown(bool shown) {
    // Without a view the call changes nothing, not even shown_, and a repeated state is ignored,
    // so the page host hears only real changes.
    if (!controller_ || !webview_ || shown == shown_) return;
    shown_ = shown;
    if (shown) page_.overlayShown();
    else page_.overlayHidden();
    ComPtr<ICoreWebView2_19> memory;
    // Left empty by runtimes that lack this interface; the memory level is then not touched.
    webview_->QueryInterface(ICoreWebView2_19::iid, memory.outVoid());
    if (shown) {
        // The pending suspension is cancelled before waking. Since shown_ is already true, wake
        // does not start a new timer.
        if (suspendTimer_) KillTimer(nullptr, std::exchange(suspendTimer_, 0));
        wake();
        if (memory) memory->put_MemoryUsageTargetLevel(kMemoryUsageNormal);
        controller_->put_IsVisible(TRUE);
        return;
    }
    // The runtime suspends only a view that is not visible.
    controller_->put_IsVisible(FALSE);
    if (memory) memory->put_MemoryUsageTargetLevel(kMemoryUsageLow);
    suspend();
}

void WebView::wake() {
    if (suspended_) {
        suspended_ = false;
        if (ComPtr<ICoreWebView2_3> view3;
            SUCCEEDED(webview_->QueryInterface(ICoreWebView2_3::iid, view3.outVoid())) && view3)
            view3->Resume();
    }
    // Covers a hidden view that was not suspended as well: any use of it postpones the next
    // suspension.
    if (!shown_) suspendLater();
}

void WebView::suspendLater() {
    // With no window, SetTimer ignores an unknown id and returns a new one, while an existing id
    // is restarted. That is why the result is stored each time.
    suspendTarget = this;
    // Restarted by each call: the page is suspended once it has been quiet for two seconds.
    suspendTimer_ = SetTimer(nullptr, suspendTimer_, 2000, suspendTimer);
}

void CALLBACK WebView::suspendTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    // A tick whose id is no longer current, for example one already queued when the timer was
    // killed, is ignored.
    if (!suspendTarget || suspendTarget->suspendTimer_ != id) return;
    suspendTarget->suspendTimer_ = 0;
    suspendTarget->suspend();
}

void WebView::suspend() {
    // The timer may fire after the state has changed, so the conditions are checked again here.
    if (shown_ || suspended_ || !webview_) return;
    ComPtr<ICoreWebView2_3> view3;
    if (FAILED(webview_->QueryInterface(ICoreWebView2_3::iid, view3.outVoid())) || !view3) return;
    const HRESULT hr = withHandler<ICoreWebView2TrySuspendCompletedHandler>(
        [](HRESULT, BOOL) { return S_OK; }, [&](auto* handler) { return view3->TrySuspend(handler); });
    // Taken as suspended from the request on: whatever comes next resumes it first.
    suspended_ = SUCCEEDED(hr);
}

}  // namespace hoopsweep::win32
