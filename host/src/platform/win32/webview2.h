// The WebView2 interfaces this shell uses, declared by hand from Microsoft's published
// reference (no SDK on this machine). A COM method is found by its position, so every
// interface lists all its methods in the documented order; the ones this program never
// calls keep their place with a placeholder signature (`Unused`).
#pragma once

#include <objidl.h>
#include <windows.h>

#include <cstdint>

namespace hoopsweep::win32::wv2 {

// Filled in by each add_ method to identify that registration for the matching remove_ method. The
// size must stay 64 bits, because the runtime writes through the pointer.
struct EventRegistrationToken {
    std::int64_t value;
};

// Passed by value to the runtime, so both the order and the one-byte size of the fields are part
// of the binary contract. Color{0, 0, 0, 0} is transparent because its first byte is the alpha.
struct Color {  // COREWEBVIEW2_COLOR: alpha first
    BYTE A, R, G, B;
};

// Only the value in use is declared. All means that the filter looks at the address alone,
// whatever kind of resource is asked for.
enum WebResourceContext { kWebResourceContextAll = 0 };
// Says that the host moved the focus itself, as opposed to the user tabbing into the view.
enum MoveFocusReason { kMoveFocusProgrammatic = 0 };

// Placeholder for a method that is never called; only its slot matters.
#define HOOPSWEEP_UNUSED(name) virtual HRESULT STDMETHODCALLTYPE name() = 0

// Declared ahead because the handlers below mention these types in their signatures before their
// full definitions; a pointer needs no more than the name.
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2Settings;
struct ICoreWebView2WebResourceRequest;
// Only handed from the environment to the event arguments; none of its own methods is called.
struct ICoreWebView2WebResourceResponse : IUnknown {};

// Receives the outcome of creating the environment, the first of the two asynchronous steps. Like
// the other handlers here, it is implemented by this program and called by the runtime, so its
// signature must match exactly.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
    // An iid is how COM names an interface in QueryInterface. A wrong digit still compiles, but
    // the two sides then no longer recognise each other's interface.
    static constexpr GUID iid{0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
    // The environment is lent for the length of the call; a receiver that keeps it must take a
    // reference. It is meaningful only when result is a success.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT result, ICoreWebView2Environment* environment) = 0;
};

// Receives the controller, the second step, after which the view itself can be fetched with
// get_CoreWebView2.
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
    static constexpr GUID iid{0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT result, ICoreWebView2Controller* controller) = 0;
};

struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
    static constexpr GUID iid{0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
    // The id would be needed to remove the script again; this program ignores it.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT result, LPCWSTR id) = 0;
};

// Describes one message posted by the page, with the address of the document that sent it.
struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
    static constexpr GUID iid{0x0f99a40c, 0xe962, 0x4207, {0x9e, 0x92, 0xe3, 0xd5, 0x42, 0xef, 0xf8, 0x49}};
    // The returned string belongs to the caller and is freed with CoTaskMemFree, as with the other
    // string getters of these interfaces.
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
    // Not called here, yet declared in full; it holds the slot between get_Source and
    // TryGetWebMessageAsString.
    virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) = 0;
    // Succeeds only if the page posted a plain string; for an object or a number it returns an
    // error.
    virtual HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) = 0;
};

struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
    static constexpr GUID iid{0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

// The request the page made. Only its address is read by this program, but the other methods hold
// their places: get_Uri is slot 3, after the three methods of IUnknown, and get_Method is slot 5.
struct ICoreWebView2WebResourceRequest : IUnknown {
    static constexpr GUID iid{0x97055cd4, 0x512c, 0x4264, {0x8b, 0x5f, 0xe3, 0xf4, 0x46, 0xce, 0xa6, 0xa5}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    HOOPSWEEP_UNUSED(put_Uri);
    virtual HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) = 0;
    HOOPSWEEP_UNUSED(put_Method);
    HOOPSWEEP_UNUSED(get_Content);
    HOOPSWEEP_UNUSED(put_Content);
    HOOPSWEEP_UNUSED(get_Headers);
};

// Carries the request in and the response out of the handler.
struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
    static constexpr GUID iid{0x453e667f, 0x12c7, 0x49d4, {0xbe, 0x6d, 0xdd, 0xbe, 0x79, 0x56, 0xf5, 0x7a}};
    // Hands back a reference that the caller must release.
    virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;
    HOOPSWEEP_UNUSED(get_Response);
    // Supplying a response answers the request from the program, so nothing is fetched from the
    // network. It has to be set before the handler returns, since no deferral is taken here.
    virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) = 0;
    HOOPSWEEP_UNUSED(GetDeferral);
    HOOPSWEEP_UNUSED(get_ResourceContext);
};

struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
    static constexpr GUID iid{0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

// Has no iid because this program neither implements the interface nor queries for it; it only
// uses the pointer passed to its handler.
struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    HOOPSWEEP_UNUSED(get_IsUserInitiated);
    HOOPSWEEP_UNUSED(get_IsRedirected);
    HOOPSWEEP_UNUSED(get_RequestHeaders);
    HOOPSWEEP_UNUSED(get_Cancel);
    // TRUE stops the navigation, and the current document stays. It sits after four placeholders
    // and get_Uri, so it is slot 8.
    virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
    HOOPSWEEP_UNUSED(get_NavigationId);
};

struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
    static constexpr GUID iid{0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

// Like the navigation arguments, it is only received and never queried for, so it needs no iid.
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
    HOOPSWEEP_UNUSED(get_Uri);
    HOOPSWEEP_UNUSED(put_NewWindow);
    HOOPSWEEP_UNUSED(get_NewWindow);
    // TRUE tells the runtime that the host has dealt with the request. As no new window is
    // supplied, none appears.
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
    HOOPSWEEP_UNUSED(get_Handled);
    HOOPSWEEP_UNUSED(get_IsUserInitiated);
    HOOPSWEEP_UNUSED(GetDeferral);
    HOOPSWEEP_UNUSED(get_WindowFeatures);
};

struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
    static constexpr GUID iid{0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};

// COREWEBVIEW2_PROCESS_FAILED_KIND: the first three; the others concern frames, the GPU and
// helper processes, which the runtime brings back by itself.
enum ProcessFailedKind : int {
    // The whole browser behind the view is gone, and the view with it; objects from it cannot be
    // used to load the page again.
    kBrowserProcessExited = 0,
    // Only the process that draws the page ended; the view still exists and can be reloaded.
    kRenderProcessExited = 1,
    // The process is alive but does not respond, so this can be reported for a page that recovers
    // later.
    kRenderProcessUnresponsive = 2,
};

// The enum has int as its underlying type because get_ProcessFailedKind writes a 32-bit value
// through the pointer.
struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
    static constexpr GUID iid{0x8155a9a4, 0x1474, 0x4a86, {0x8c, 0xae, 0x15, 0x1b, 0x0f, 0xa6, 0xb8, 0xca}};
    virtual HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(ProcessFailedKind* kind) = 0;
};

struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
    static constexpr GUID iid{0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args) = 0;
};

// Each setting takes two slots, the getter before the setter. Only setters are called, and the
// getters stay as placeholders; removing one would shift every later setter onto the wrong method.
struct ICoreWebView2Settings : IUnknown {
    static constexpr GUID iid{0xe562e4f0, 0xd7fa, 0x43ac, {0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00}};
    HOOPSWEEP_UNUSED(get_IsScriptEnabled);
    HOOPSWEEP_UNUSED(put_IsScriptEnabled);
    HOOPSWEEP_UNUSED(get_IsWebMessageEnabled);
    // Must be on for add_WebMessageReceived to deliver anything from the page.
    virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL value) = 0;
    HOOPSWEEP_UNUSED(get_AreDefaultScriptDialogsEnabled);
    HOOPSWEEP_UNUSED(put_AreDefaultScriptDialogsEnabled);
    HOOPSWEEP_UNUSED(get_IsStatusBarEnabled);
    virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL value) = 0;
    HOOPSWEEP_UNUSED(get_AreDevToolsEnabled);
    // Governs whether the developer tools can be opened for this view.
    virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL value) = 0;
    HOOPSWEEP_UNUSED(get_AreDefaultContextMenusEnabled);
    virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL value) = 0;
    HOOPSWEEP_UNUSED(get_AreHostObjectsAllowed);
    // Concerns objects shared through AddHostObjectToScript, which this program does not use;
    // messages are the page's way to the host.
    virtual HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL value) = 0;
    HOOPSWEEP_UNUSED(get_IsZoomControlEnabled);
    // Covers zooming by the user, with Ctrl and the mouse wheel or keys.
    virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL value) = 0;
    HOOPSWEEP_UNUSED(get_IsBuiltInErrorPageEnabled);
    HOOPSWEEP_UNUSED(put_IsBuiltInErrorPageEnabled);
};

// The view itself. It adds 58 methods in slots 3 to 60, and the later versions below continue from
// 61, so a method added, dropped or moved here would misplace every call after it, in this
// interface and in those derived from it.
struct ICoreWebView2 : IUnknown {
    static constexpr GUID iid{0x76eceacb, 0x0462, 0x4d94, {0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e}};
    virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
    // Starts a load and returns before it finishes; a success means only that the address was
    // accepted.
    virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
    HOOPSWEEP_UNUSED(NavigateToString);
    // Raised for each navigation of the main document before it begins, including redirects.
    // Navigations inside frames have an event of their own, which is not used here.
    virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                             EventRegistrationToken* token) = 0;
    HOOPSWEEP_UNUSED(remove_NavigationStarting);
    HOOPSWEEP_UNUSED(add_ContentLoading);
    HOOPSWEEP_UNUSED(remove_ContentLoading);
    HOOPSWEEP_UNUSED(add_SourceChanged);
    HOOPSWEEP_UNUSED(remove_SourceChanged);
    HOOPSWEEP_UNUSED(add_HistoryChanged);
    HOOPSWEEP_UNUSED(remove_HistoryChanged);
    HOOPSWEEP_UNUSED(add_NavigationCompleted);
    HOOPSWEEP_UNUSED(remove_NavigationCompleted);
    HOOPSWEEP_UNUSED(add_FrameNavigationStarting);
    HOOPSWEEP_UNUSED(remove_FrameNavigationStarting);
    HOOPSWEEP_UNUSED(add_FrameNavigationCompleted);
    HOOPSWEEP_UNUSED(remove_FrameNavigationCompleted);
    HOOPSWEEP_UNUSED(add_ScriptDialogOpening);
    HOOPSWEEP_UNUSED(remove_ScriptDialogOpening);
    HOOPSWEEP_UNUSED(add_PermissionRequested);
    HOOPSWEEP_UNUSED(remove_PermissionRequested);
    virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                                        EventRegistrationToken* token) = 0;
    HOOPSWEEP_UNUSED(remove_ProcessFailed);
    // The script runs in each document created later, before the page's own scripts. Registration
    // is asynchronous: a navigation started before the handler is called may miss the script.
    virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
    HOOPSWEEP_UNUSED(RemoveScriptToExecuteOnDocumentCreated);
    // The handler type is reduced to IUnknown because this program passes null and does not read
    // the script's result. Any pointer has the same size, so the slot and the call stay correct.
    virtual HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, IUnknown* handler) = 0;
    HOOPSWEEP_UNUSED(CapturePreview);
    // Slot 31. Loads the current document again; the scripts registered for document creation run
    // again with it.
    virtual HRESULT STDMETHODCALLTYPE Reload() = 0;
    HOOPSWEEP_UNUSED(PostWebMessageAsJson);
    HOOPSWEEP_UNUSED(PostWebMessageAsString);
    // Receives what the page sends with window.chrome.webview.postMessage.
    virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                             EventRegistrationToken* token) = 0;
    HOOPSWEEP_UNUSED(remove_WebMessageReceived);
    HOOPSWEEP_UNUSED(CallDevToolsProtocolMethod);
    HOOPSWEEP_UNUSED(get_BrowserProcessId);
    HOOPSWEEP_UNUSED(get_CanGoBack);
    HOOPSWEEP_UNUSED(get_CanGoForward);
    HOOPSWEEP_UNUSED(GoBack);
    HOOPSWEEP_UNUSED(GoForward);
    HOOPSWEEP_UNUSED(GetDevToolsProtocolEventReceiver);
    HOOPSWEEP_UNUSED(Stop);
    virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                             EventRegistrationToken* token) = 0;
    HOOPSWEEP_UNUSED(remove_NewWindowRequested);
    HOOPSWEEP_UNUSED(add_DocumentTitleChanged);
    HOOPSWEEP_UNUSED(remove_DocumentTitleChanged);
    HOOPSWEEP_UNUSED(get_DocumentTitle);
    HOOPSWEEP_UNUSED(AddHostObjectToScript);
    HOOPSWEEP_UNUSED(RemoveHostObjectFromScript);
    HOOPSWEEP_UNUSED(OpenDevToolsWindow);
    HOOPSWEEP_UNUSED(add_ContainsFullScreenElementChanged);
    HOOPSWEEP_UNUSED(remove_ContainsFullScreenElementChanged);
    HOOPSWEEP_UNUSED(get_ContainsFullScreenElement);
    // Raised only for requests that match a filter added with AddWebResourceRequestedFilter, so
    // the two are used together.
    virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                               EventRegistrationToken* token) = 0;
    HOOPSWEEP_UNUSED(remove_WebResourceRequested);
    // In the address, * stands for any run of characters and ? for a single one.
    virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri, WebResourceContext context) = 0;
    HOOPSWEEP_UNUSED(RemoveWebResourceRequestedFilter);
    HOOPSWEEP_UNUSED(add_WindowCloseRequested);
    HOOPSWEEP_UNUSED(remove_WindowCloseRequested);
};

struct ICoreWebView2TrySuspendCompletedHandler : IUnknown {
    static constexpr GUID iid{0x00f206a7, 0x9d17, 0x4605, {0x91, 0xf6, 0x4e, 0x8e, 0x4d, 0xe1, 0x92, 0xe3}};
    // Two separate results: errorCode tells whether the attempt worked, and isSuccessful whether
    // the page was really suspended.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, BOOL isSuccessful) = 0;
};

// The later versions of the view, each adding its methods after its parent's. Only the methods
// used here are declared; each version in between keeps its slots.
struct ICoreWebView2_2 : ICoreWebView2 {
    // Slot 61, the first after the 58 methods of the parent. This version has no iid here because
    // it is never asked for by itself.
    HOOPSWEEP_UNUSED(add_WebResourceResponseReceived);
    HOOPSWEEP_UNUSED(remove_WebResourceResponseReceived);
    HOOPSWEEP_UNUSED(NavigateWithWebResourceRequest);
    HOOPSWEEP_UNUSED(add_DOMContentLoaded);
    HOOPSWEEP_UNUSED(remove_DOMContentLoaded);
    HOOPSWEEP_UNUSED(get_CookieManager);
    HOOPSWEEP_UNUSED(get_Environment);
};

// Runtimes that predate this version refuse the iid, so the code must query for the interface and
// be ready to do without it.
struct ICoreWebView2_3 : ICoreWebView2_2 {
    static constexpr GUID iid{0xa0d6df20, 0x3b92, 0x416d, {0xaa, 0x0c, 0x43, 0x7a, 0x9c, 0x72, 0x78, 0x57}};
    // Slot 68, after the seven methods of ICoreWebView2_2. The attempt fails while the controller
    // is still visible.
    virtual HRESULT STDMETHODCALLTYPE TrySuspend(ICoreWebView2TrySuspendCompletedHandler* handler) = 0;
    // Wakes a suspended page; making the controller visible again does so as well.
    virtual HRESULT STDMETHODCALLTYPE Resume() = 0;
    HOOPSWEEP_UNUSED(get_IsSuspended);
    HOOPSWEEP_UNUSED(SetVirtualHostNameToFolderMapping);
    HOOPSWEEP_UNUSED(ClearVirtualHostNameToFolderMapping);
};

// This version and those up to ICoreWebView2_18 only fill the slots from 73 to 118 on the way to
// ICoreWebView2_19. None has an iid, as none is queried for.
struct ICoreWebView2_4 : ICoreWebView2_3 {
    HOOPSWEEP_UNUSED(add_FrameCreated);
    HOOPSWEEP_UNUSED(remove_FrameCreated);
    HOOPSWEEP_UNUSED(add_DownloadStarting);
    HOOPSWEEP_UNUSED(remove_DownloadStarting);
};
struct ICoreWebView2_5 : ICoreWebView2_4 {
    HOOPSWEEP_UNUSED(add_ClientCertificateRequested);
    HOOPSWEEP_UNUSED(remove_ClientCertificateRequested);
};
struct ICoreWebView2_6 : ICoreWebView2_5 {
    HOOPSWEEP_UNUSED(OpenTaskManagerWindow);
};
struct ICoreWebView2_7 : ICoreWebView2_6 {
    HOOPSWEEP_UNUSED(PrintToPdf);
};
struct ICoreWebView2_8 : ICoreWebView2_7 {
    HOOPSWEEP_UNUSED(add_IsMutedChanged);
    HOOPSWEEP_UNUSED(remove_IsMutedChanged);
    HOOPSWEEP_UNUSED(get_IsMuted);
    HOOPSWEEP_UNUSED(put_IsMuted);
    HOOPSWEEP_UNUSED(add_IsDocumentPlayingAudioChanged);
    HOOPSWEEP_UNUSED(remove_IsDocumentPlayingAudioChanged);
    HOOPSWEEP_UNUSED(get_IsDocumentPlayingAudio);
};
// The longest of the versions in between, with nine slots, 88 to 96. Leaving out one line here
// would make put_MemoryUsageTargetLevel call its neighbour.
struct ICoreWebView2_9 : ICoreWebView2_8 {
    HOOPSWEEP_UNUSED(add_IsDefaultDownloadDialogOpenChanged);
    HOOPSWEEP_UNUSED(remove_IsDefaultDownloadDialogOpenChanged);
    HOOPSWEEP_UNUSED(get_IsDefaultDownloadDialogOpen);
    HOOPSWEEP_UNUSED(OpenDefaultDownloadDialog);
    HOOPSWEEP_UNUSED(CloseDefaultDownloadDialog);
    HOOPSWEEP_UNUSED(get_DefaultDownloadDialogCornerAlignment);
    HOOPSWEEP_UNUSED(put_DefaultDownloadDialogCornerAlignment);
    HOOPSWEEP_UNUSED(get_DefaultDownloadDialogMargin);
    HOOPSWEEP_UNUSED(put_DefaultDownloadDialogMargin);
};
struct ICoreWebView2_10 : ICoreWebView2_9 {
    HOOPSWEEP_UNUSED(add_BasicAuthenticationRequested);
    HOOPSWEEP_UNUSED(remove_BasicAuthenticationRequested);
};
struct ICoreWebView2_11 : ICoreWebView2_10 {
    HOOPSWEEP_UNUSED(CallDevToolsProtocolMethodForSession);
    HOOPSWEEP_UNUSED(add_ContextMenuRequested);
    HOOPSWEEP_UNUSED(remove_ContextMenuRequested);
};
struct ICoreWebView2_12 : ICoreWebView2_11 {
    HOOPSWEEP_UNUSED(add_StatusBarTextChanged);
    HOOPSWEEP_UNUSED(remove_StatusBarTextChanged);
    HOOPSWEEP_UNUSED(get_StatusBarText);
};
struct ICoreWebView2_13 : ICoreWebView2_12 {
    HOOPSWEEP_UNUSED(get_Profile);
};
struct ICoreWebView2_14 : ICoreWebView2_13 {
    HOOPSWEEP_UNUSED(add_ServerCertificateErrorDetected);
    HOOPSWEEP_UNUSED(remove_ServerCertificateErrorDetected);
    HOOPSWEEP_UNUSED(ClearServerCertificateErrorActions);
};
struct ICoreWebView2_15 : ICoreWebView2_14 {
    HOOPSWEEP_UNUSED(add_FaviconChanged);
    HOOPSWEEP_UNUSED(remove_FaviconChanged);
    HOOPSWEEP_UNUSED(get_FaviconUri);
    HOOPSWEEP_UNUSED(GetFavicon);
};
struct ICoreWebView2_16 : ICoreWebView2_15 {
    HOOPSWEEP_UNUSED(Print);
    HOOPSWEEP_UNUSED(ShowPrintUI);
    HOOPSWEEP_UNUSED(PrintToPdfStream);
};
struct ICoreWebView2_17 : ICoreWebView2_16 {
    HOOPSWEEP_UNUSED(PostSharedBufferToScript);
};
struct ICoreWebView2_18 : ICoreWebView2_17 {
    HOOPSWEEP_UNUSED(add_LaunchingExternalUriScheme);
    HOOPSWEEP_UNUSED(remove_LaunchingExternalUriScheme);
};

// COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL
enum MemoryUsageTargetLevel : int { kMemoryUsageNormal = 0, kMemoryUsageLow = 1 };

// Queried for only to reach the memory setting. Its two methods are slots 119 and 120, which is
// why the whole chain above has to be spelled out.
struct ICoreWebView2_19 : ICoreWebView2_18 {
    static constexpr GUID iid{0x6921f954, 0x79b0, 0x437f, {0xa9, 0x97, 0xc8, 0x58, 0x11, 0x89, 0x7c, 0x68}};
    HOOPSWEEP_UNUSED(get_MemoryUsageTargetLevel);
    // Low asks the runtime to give memory back, at the price of a slower return. The level is not
    // restored by itself, so the caller sets it to normal again.
    virtual HRESULT STDMETHODCALLTYPE put_MemoryUsageTargetLevel(MemoryUsageTargetLevel level) = 0;
};

// The host's side of the view: place, visibility, focus and lifetime. The page is reached through
// get_CoreWebView2, the last slot, 25.
struct ICoreWebView2Controller : IUnknown {
    static constexpr GUID iid{0x4d00c0d1, 0x9434, 0x4eb6, {0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f}};
    HOOPSWEEP_UNUSED(get_IsVisible);
    // Hiding also lets the page know, through its visibility state, and is the condition for
    // TrySuspend.
    virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) = 0;
    HOOPSWEEP_UNUSED(get_Bounds);
    // The rectangle is in the client coordinates of the parent window and is passed by value.
    virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
    HOOPSWEEP_UNUSED(get_ZoomFactor);
    HOOPSWEEP_UNUSED(put_ZoomFactor);
    HOOPSWEEP_UNUSED(add_ZoomFactorChanged);
    HOOPSWEEP_UNUSED(remove_ZoomFactorChanged);
    HOOPSWEEP_UNUSED(SetBoundsAndZoomFactor);
    virtual HRESULT STDMETHODCALLTYPE MoveFocus(MoveFocusReason reason) = 0;
    HOOPSWEEP_UNUSED(add_MoveFocusRequested);
    HOOPSWEEP_UNUSED(remove_MoveFocusRequested);
    HOOPSWEEP_UNUSED(add_GotFocus);
    HOOPSWEEP_UNUSED(remove_GotFocus);
    HOOPSWEEP_UNUSED(add_LostFocus);
    HOOPSWEEP_UNUSED(remove_LostFocus);
    HOOPSWEEP_UNUSED(add_AcceleratorKeyPressed);
    HOOPSWEEP_UNUSED(remove_AcceleratorKeyPressed);
    HOOPSWEEP_UNUSED(get_ParentWindow);
    HOOPSWEEP_UNUSED(put_ParentWindow);
    // To be called when the parent window moves, so that things placed by screen position, such as
    // drop-down lists, appear in the right spot.
    virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
    // Ends the view for good. Calls made on it or its ICoreWebView2 afterwards fail, so a new
    // controller is needed to show a page again.
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    // Gives a reference that the caller must release.
    virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) = 0;
};

// Continues the controller with slots 26 and 27; older runtimes may refuse its iid.
struct ICoreWebView2Controller2 : ICoreWebView2Controller {
    static constexpr GUID iid{0xc979903e, 0xd4ca, 0x4228, {0x92, 0xeb, 0x47, 0xee, 0x3f, 0xa9, 0x6e, 0xab}};
    HOOPSWEEP_UNUSED(get_DefaultBackgroundColor);
    // Only an alpha of 0 or 255 is accepted; partly transparent colours are refused.
    virtual HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(Color color) = 0;
};

// The starting point for the other objects: it makes the controller and the responses to resource
// requests.
struct ICoreWebView2Environment : IUnknown {
    static constexpr GUID iid{0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};
    // Asynchronous: a success here means only that creation has begun, and the handler gets the
    // real outcome on the calling thread, which must pump messages.
    virtual HRESULT STDMETHODCALLTYPE
    CreateCoreWebView2Controller(HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
    // The content may be null for a response without a body. Several headers go into one string,
    // separated by a carriage return and a line feed.
    virtual HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase,
                                                                LPCWSTR headers,
                                                                ICoreWebView2WebResourceResponse** response) = 0;
    HOOPSWEEP_UNUSED(get_BrowserVersionString);
    HOOPSWEEP_UNUSED(add_NewBrowserVersionAvailable);
    HOOPSWEEP_UNUSED(remove_NewBrowserVersionAvailable);
};

// Implemented by this program: handed to the runtime when no loader DLL is present.
struct ICoreWebView2EnvironmentOptions : IUnknown {
    // The runtime, not this program, queries for this one, to recognise the options object it is
    // given.
    static constexpr GUID iid{0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};
    // Here the roles are reversed: the runtime calls the getter and frees the string, so it has to
    // come from CoTaskMemAlloc.
    virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
    // The oldest runtime version the program accepts; creating the environment fails if the
    // runtime found is older.
    virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
    // Writes a BOOL, four bytes wide, and not a C++ bool.
    virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL value) = 0;
};

#undef HOOPSWEEP_UNUSED

}  // namespace hoopsweep::win32::wv2
