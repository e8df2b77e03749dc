// A stand-in WebView2Loader.dll for the program tests under Wine, where no WebView2 runtime
// exists. It plays the runtime's part through vtables laid out by slot number, as the
// documentation numbers them, independently of the program's own declarations: a method
// declared out of order in the program shows up here as the wrong call. Everything the
// program asks of it is written to the file named by HOOPSWEEP_FAKE_LOG, one JSON per line.
// It also stands for the runtime's own client library (the export the program uses when no
// loader is beside it), and a test can make its processes fail through a message-only
// window of class "hoopsweep.fake-webview2": WM_APP raises ProcessFailed with the kind in
// wParam; WM_APP + 1 says whether a reloaded page comes back (wParam 1) or stays dead (0).
#include <windows.h>
#include <shlwapi.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
using Slot = void*;

// Converts in two passes, first for the size and then for the bytes. The length -1 makes n count
// the terminator, so "ab" gives n = 3 and a string of 2 characters. Null gives an empty string.
std::string narrow(const wchar_t* text) {
    if (!text) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// The caller of a COM getter frees the string with CoTaskMemFree, so it has to come from the
// matching allocator.
wchar_t* taskString(const std::wstring& text) {
    auto* out = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    text.copy(out, text.size());
    out[text.size()] = L'\0';
    return out;
}

// Opens, appends and closes for each line, so a test can follow the log while the program is still
// running. Without the environment variable nothing is written.
void log(const Json& line) {
    wchar_t path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", path, MAX_PATH)) return;
    if (FILE* f = _wfopen(path, L"ab")) {
        const std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// Work the real runtime would do later, on the UI thread's message loop.
std::deque<std::function<void()>> later;
// Thread timers repeat, so this one is stopped before any work runs. Each item is taken off the
// queue before it is called: work that pumps messages can then enter this function again without
// running the same item twice. Work queued meanwhile is done in the same loop, and its own timer
// later finds the queue empty.
void CALLBACK drain(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    while (!later.empty()) {
        auto work = std::move(later.front());
        later.pop_front();
        work();
    }
}
// The timer belongs to the calling thread, so the work runs only if that thread dispatches
// messages. The caller returns first, which gives the program the asynchronous completion it has
// to cope with.
void defer(std::function<void()> work) {
    later.push_back(std::move(work));
    SetTimer(nullptr, 0, 1, drain);
}

// An object is its vtable pointer; every fake shares one shape.
struct Object {
    // Must stay the first member: a COM caller takes the first pointer of the object for its
    // vtable.
    Slot* vtbl;
    std::atomic<ULONG> refs{1};
    void* handler[64] = {};  // registered event handlers by add_ slot
};

// Fills the slots that a table doesn't list. A wrong slot number in the program thus gets
// E_NOTIMPL instead of a jump through a null pointer.
HRESULT STDMETHODCALLTYPE notImplemented(Object*) { return E_NOTIMPL; }
// Answers any interface ID with the same object. This works because a later interface version
// continues the slot numbering of the earlier one, so one table can serve them together.
HRESULT STDMETHODCALLTYPE queryInterface(Object* self, REFIID, void** out) {
    *out = self;
    ++self->refs;
    return S_OK;
}
ULONG STDMETHODCALLTYPE addRef(Object* self) { return ++self->refs; }
// Reaching zero frees nothing, which is what allows globals and event arguments on the stack to be
// handed out as COM objects.
ULONG STDMETHODCALLTYPE release(Object* self) { return --self->refs; }  // fakes live until exit

// Room for the view's later versions: ICoreWebView2_19 ends at slot 120.
constexpr int kSlots = 128;
// Builds a table in layers: the default in each slot, then the three IUnknown methods, then the
// listed entries. A listed entry wins, so a table can bring its own slot 0. Slot numbers must stay
// below kSlots, as they aren't checked.
Slot* table(std::initializer_list<std::pair<int, Slot>> slots) {
    auto* t = new Slot[kSlots];
    for (int i = 0; i < kSlots; ++i) t[i] = reinterpret_cast<Slot>(notImplemented);
    t[0] = reinterpret_cast<Slot>(queryInterface);
    t[1] = reinterpret_cast<Slot>(addRef);
    t[2] = reinterpret_cast<Slot>(release);
    for (auto [slot, fn] : slots) t[slot] = fn;
    return t;
}
// The cast drops the function's type, so the compiler can't notice a signature that differs from
// what the program calls in that slot.
#define FN(f) reinterpret_cast<Slot>(f)

// Calls slot 3 (Invoke) of a handler the program implemented.
template <class... A>
HRESULT invoke(void* handler, A... args) {
    using Fn = HRESULT(STDMETHODCALLTYPE*)(void*, A...);
    // The first pointer in the handler leads to its vtable, and the handler itself goes in as the
    // hidden this argument. The parameter types of the call are deduced from the arguments, so
    // these must have the types that the handler's Invoke declares.
    return reinterpret_cast<Fn>((*static_cast<Slot**>(handler))[3])(handler, args...);
}
void addRefHandler(void* handler) {
    using Fn = ULONG(STDMETHODCALLTYPE*)(void*);
    // Slot 1 is AddRef. The handler is kept beyond the current call, when the program may already
    // have released its own reference.
    reinterpret_cast<Fn>((*static_cast<Slot**>(handler))[1])(handler);
}

// There is one of each per process; a second environment reuses these objects, and
// startEnvironment resets the view's handlers.
Object environment, controller, webview, settings;
// Ends in a slash so that file names can be appended directly.
const wchar_t kOrigin[] = L"https://hoopsweep.invalid/";
bool pageComesBack = true;

// ---- event arguments --------------------------------------------------------------

struct Args : Object {
    // One shape serves several events: the vtable chosen by the sender decides which of these
    // fields the program can reach, and the others keep their defaults.
    std::wstring uri, source, message;
    BOOL cancel = FALSE, handled = FALSE;
    void* response = nullptr;
    Args* request = nullptr;
};
// Serves both navigation arguments and resource requests, which have their URI getter in the same
// slot.
HRESULT STDMETHODCALLTYPE argsUri(Args* self, wchar_t** out) {
    *out = taskString(self->uri);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE argsPutCancel(Args* self, BOOL v) {
    self->cancel = v;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE argsPutHandled(Args* self, BOOL v) {
    self->handled = v;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE argsSource(Args* self, wchar_t** out) {
    *out = taskString(self->source);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE argsMessage(Args* self, wchar_t** out) {
    *out = taskString(self->message);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE argsRequest(Args* self, Object** out) {
    // The caller receives a reference of its own, as COM expects from a getter.
    ++self->request->refs;
    *out = self->request;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE argsPutResponse(Args* self, void* response) {
    // The pointer remains usable after the handler releases its reference, because release never
    // frees a fake.
    self->response = response;
    return S_OK;
}
// The same slot number means something different in each interface, so each kind of argument needs
// its own table.
Slot* navigationArgs = table({{3, FN(argsUri)}, {8, FN(argsPutCancel)}});
Slot* newWindowArgs = table({{6, FN(argsPutHandled)}});
Slot* messageArgs = table({{3, FN(argsSource)}, {5, FN(argsMessage)}});
Slot* resourceArgs = table({{3, FN(argsRequest)}, {5, FN(argsPutResponse)}});
Slot* requestTable = table({{3, FN(argsUri)}});

// Keeps what the program passed to createResponse, so that resource() can log it after the handler
// has returned.
struct Response : Object {
    int status = 0;
    std::wstring headers;
    std::string body;
};
Slot* responseTable = table({});

// ---- the web view -----------------------------------------------------------------

HRESULT STDMETHODCALLTYPE addHandler(Object* self, int slot, void* handler, std::int64_t* token) {
    // There is room for one handler per event; a later registration takes the place of the earlier
    // one. The token is simply the slot number.
    addRefHandler(handler);
    self->handler[slot] = handler;
    *token = slot;
    return S_OK;
}
// A COM call doesn't say which slot it came through, so the macro builds a separate function for
// each event with the number written into it. The unary plus turns the lambda into a plain
// function pointer.
#define ADD(slot) \
    FN(+[](Object* self, void* handler, std::int64_t* token) { return addHandler(self, slot, handler, token); })

// Raises the event synchronously and logs afterwards, because the handler sets the cancel flag
// during the call. The program must have registered its handler in slot 7 by then.
void navigation(const std::wstring& uri) {
    Args args{};
    args.vtbl = navigationArgs;
    args.uri = uri;
    invoke(webview.handler[7], &webview, &args);
    log({{"navigation", narrow(uri.c_str())}, {"cancelled", args.cancel != 0}});
}

void resource(const std::wstring& uri) {
    // The request lives on the stack, so it is valid only until the handler returns.
    Args request{};
    request.vtbl = requestTable;
    request.uri = uri;
    Args args{};
    args.vtbl = resourceArgs;
    args.request = &request;
    invoke(webview.handler[55], &webview, &args);
    auto* response = static_cast<Response*>(args.response);
    Json line{{"resource", narrow(uri.c_str())}};
    // Without a response the line holds just the URI, so a test can tell a request left alone from
    // one answered with an error status.
    if (response) {
        line["status"] = response->status;
        line["headers"] = narrow(response->headers.c_str());
        line["body"] = response->body;
    }
    log(line);
}

// Logs nothing itself; a reply shows up through the methods the program calls on the view, such as
// executeScript.
void message(const std::wstring& source, const std::string& text) {
    Args args{};
    args.vtbl = messageArgs;
    args.source = source;
    args.message = std::wstring(text.begin(), text.end());
    invoke(webview.handler[34], &webview, &args);
}

// The page, as far as the host can tell: what it asks once loaded.
void pageLoaded() {
    // Neither address belongs to the program's own origin; the cancelled flag in the log shows how
    // the program dealt with each.
    navigation(L"https://example.com/");
    navigation(L"file:///C:/dropped.txt");
    Args popup{};
    popup.vtbl = newWindowArgs;
    invoke(webview.handler[44], &webview, &popup);
    log({{"new_window_handled", popup.handled != 0}});
    resource(std::wstring(kOrigin) + L"index.html");
    // The query string tests that the file is found by its path alone.
    resource(std::wstring(kOrigin) + L"favicon.svg?v=1");
    resource(std::wstring(kOrigin) + L"assets/index.js");
    resource(std::wstring(kOrigin) + L"missing.js");
    message(std::wstring(kOrigin) + L"index.html",
            R"({"id":1,"cmd":"event_listen","args":{"event":"hoopsweep:files_updated","handler":7}})");
    message(std::wstring(kOrigin) + L"index.html", R"({"id":2,"cmd":"get_target_files_info","args":{}})");
    // Differs from the command in call 5 only in the capital letter, so the two replies show
    // whether command names are matched exactly.
    message(std::wstring(kOrigin) + L"index.html", R"({"id":3,"cmd":"Get_free_mode","args":{}})");
    // The same command as call 5 but from a foreign source, which isolates the check of the
    // sender.
    message(L"https://example.com/", R"({"id":4,"cmd":"get_free_mode","args":{}})");
    message(std::wstring(kOrigin) + L"index.html", R"({"id":5,"cmd":"get_free_mode","args":{}})");
    // Further calls a test asks for: a JSON array of call objects.
    wchar_t extra[8192];
    const DWORD n = GetEnvironmentVariableW(L"HOOPSWEEP_FAKE_PAGE_CALLS", extra, 8192);
    // Zero means unset or empty. A value that doesn't fit returns the size it needs, which is at
    // least 8192, and the buffer can't be used then.
    if (n == 0 || n >= 8192) return;
    // With exceptions turned off, malformed text gives a discarded value, which the array test
    // below then filters out.
    const Json calls = Json::parse(narrow(extra), nullptr, false);
    if (!calls.is_array()) return;
    for (const auto& call : calls) message(std::wstring(kOrigin) + L"index.html", call.dump());
}

HRESULT STDMETHODCALLTYPE navigate(Object*, const wchar_t* uri) {
    // Copied because the caller's string need not outlive this call, while the navigation runs
    // later.
    const std::wstring target = uri;
    log({{"navigate", narrow(uri)}});
    defer([target] {
        navigation(target);
        pageLoaded();
    });
    return S_OK;
}
HRESULT STDMETHODCALLTYPE addScript(Object*, const wchar_t* script, void* handler) {
    log({{"document_script", narrow(script)}});
    // The reference is taken before the work is queued, so the handler is still alive when the
    // completion runs.
    addRefHandler(handler);
    defer([handler] { invoke(handler, S_OK, L"script-1"); });
    return S_OK;
}
HRESULT STDMETHODCALLTYPE reload(Object*) {
    log({{"reload", true}});
    // A page that stays dead leaves only the reload line: no navigation, requests or messages
    // follow.
    if (pageComesBack)
        defer([] {
            navigation(std::wstring(kOrigin) + L"index.html");
            pageLoaded();
        });
    return S_OK;
}
// The completion handler in the last parameter is ignored, so no script result ever comes back.
HRESULT STDMETHODCALLTYPE executeScript(Object*, const wchar_t* script, void*) {
    log({{"execute", narrow(script)}});
    return S_OK;
}
HRESULT STDMETHODCALLTYPE addFilter(Object*, const wchar_t* uri, int context) {
    log({{"filter", narrow(uri)}, {"context", context}});
    return S_OK;
}
HRESULT STDMETHODCALLTYPE getSettings(Object*, Object** out) {
    *out = &settings;
    return S_OK;
}
// ICoreWebView2_3 (slots 68, 69) and ICoreWebView2_19 (slot 120): IUnknown's 3, ICoreWebView2's 58
// and ICoreWebView2_2's 7 come before TrySuspend; ICoreWebView2_4 to _18 add 46 more.
HRESULT STDMETHODCALLTYPE trySuspend(Object*, void* handler) {
    log({{"suspend", true}});
    addRefHandler(handler);
    // Reports success with TRUE, but only from the message loop, after trySuspend itself has
    // returned.
    defer([handler] { invoke(handler, S_OK, TRUE); });
    return S_OK;
}
HRESULT STDMETHODCALLTYPE resume(Object*) {
    log({{"resume", true}});
    return S_OK;
}
HRESULT STDMETHODCALLTYPE putMemoryTarget(Object*, int level) {
    log({{"memory_target", level}});
    return S_OK;
}
// The order of the entries doesn't matter, as each is stored by its number. Slots 68, 69 and 120
// can share this table because the later view interfaces extend the first one.
Slot* webviewTable = table({{3, FN(getSettings)},
                            {68, FN(trySuspend)},
                            {69, FN(resume)},
                            {120, FN(putMemoryTarget)},
                            {5, FN(navigate)},
                            {7, ADD(7)},
                            {25, ADD(25)},
                            {27, FN(addScript)},
                            {29, FN(executeScript)},
                            {31, FN(reload)},
                            {34, ADD(34)},
                            {44, ADD(44)},
                            {55, ADD(55)},
                            {57, FN(addFilter)}});

// Makes one table entry whose function logs the setting's name. The name is pasted in as a
// literal, since a lambda that captured it couldn't become a function pointer. Only the setters
// are provided; reading a setting back gives E_NOTIMPL.
#define SETTING(slot, name)                              \
    {                                                    \
        slot, FN(+[](Object*, BOOL v) -> HRESULT {       \
            log({{"setting", name}, {"value", v != 0}}); \
            return S_OK;                                 \
        })                                               \
    }
Slot* settingsTable = table({SETTING(6, "IsWebMessageEnabled"), SETTING(10, "IsStatusBarEnabled"),
                             SETTING(12, "AreDevToolsEnabled"), SETTING(14, "AreDefaultContextMenusEnabled"),
                             SETTING(16, "AreHostObjectsAllowed"), SETTING(18, "IsZoomControlEnabled")});

// ---- the controller ---------------------------------------------------------------

HRESULT STDMETHODCALLTYPE putVisible(Object*, BOOL v) {
    log({{"controller_visible", v != 0}});
    return S_OK;
}
HRESULT STDMETHODCALLTYPE putBounds(Object*, RECT r) {
    log({{"bounds", {r.left, r.top, r.right, r.bottom}}});
    return S_OK;
}
HRESULT STDMETHODCALLTYPE moveFocus(Object*, int reason) {
    log({{"move_focus", reason}});
    return S_OK;
}
HRESULT STDMETHODCALLTYPE getWebView(Object*, Object** out) {
    // Counts the reference that the program now holds on the shared view.
    ++webview.refs;
    *out = &webview;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE putBackground(Object*, UINT32 argb) {
    // The colour is a structure of four bytes passed by value, received here as one integer. Read
    // in memory order it gives the channels back: A 255, R 16, G 32, B 48 arrives as 0x302010FF on
    // a little-endian machine and is logged as [255, 16, 32, 48].
    const auto* c = reinterpret_cast<const BYTE*>(&argb);
    log({{"background", {c[0], c[1], c[2], c[3]}}});  // A, R, G, B
    return S_OK;
}
HRESULT STDMETHODCALLTYPE closeController(Object*) {
    log({{"close", true}});
    return S_OK;
}
Slot* controllerTable = table({{4, FN(putVisible)},
                               {6, FN(putBounds)},
                               {12, FN(moveFocus)},
                               {24, FN(closeController)},
                               {25, FN(getWebView)},
                               {27, FN(putBackground)}});

// ---- failing processes -------------------------------------------------------------

struct FailureArgs : Object {
    int kind = 0;
};
HRESULT STDMETHODCALLTYPE failureKind(FailureArgs* self, int* out) {
    *out = self->kind;
    return S_OK;
}
Slot* failureArgs = table({{3, FN(failureKind)}});

// Windows runs this on the thread that created the window, so a message from another process still
// raises the event on the program's UI thread.
LRESULT CALLBACK controlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) {
        FailureArgs args{};
        args.vtbl = failureArgs;
        args.kind = static_cast<int>(wp);
        // The message may come before the program has registered its handler. The raised line is
        // written either way, and after the handler, so calls made inside it are logged first.
        if (webview.handler[25]) invoke(webview.handler[25], &webview, &args);
        log({{"raised", args.kind}});
        return 0;
    }
    if (msg == WM_APP + 1) {
        // Read when the program next calls reload, so a test has to send this before the failure
        // that leads to the reload.
        pageComesBack = wp != 0;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void createControlWindow() {
    static HWND control = nullptr;
    // Several environments may be started in one process, but the window is made once and then
    // kept.
    if (control) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = controlProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"hoopsweep.fake-webview2";
    RegisterClassW(&wc);
    // A message-only window is invisible and left out of normal window enumeration; a test finds
    // it by class name under HWND_MESSAGE.
    control = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

// ---- the environment --------------------------------------------------------------

HRESULT STDMETHODCALLTYPE createController(Object*, HWND parent, void* handler) {
    // Records whether the parent was a live window at the time of the call, not when the
    // controller is delivered.
    log({{"controller_parent_is_window", IsWindow(parent) != 0}});
    addRefHandler(handler);
    defer([handler] { invoke(handler, S_OK, &controller); });
    return S_OK;
}
HRESULT STDMETHODCALLTYPE createResponse(Object*, IStream* content, int status, const wchar_t*, const wchar_t* headers,
                                         Response** out) {
    auto* response = new Response{};
    response->vtbl = responseTable;
    response->status = status;
    // A wide string can't be assigned from a null pointer, so missing headers become empty ones.
    response->headers = headers ? headers : L"";
    // Drains the stream from its current position in blocks of up to 64 KB. Reading at the end can
    // still report success, so a count of zero is what ends the loop. Without content the body
    // stays empty.
    if (content) {
        char buffer[65536];
        ULONG n = 0;
        while (SUCCEEDED(content->Read(buffer, sizeof buffer, &n)) && n > 0) response->body.append(buffer, n);
    }
    *out = response;
    return S_OK;
}
Slot* environmentTable = table({{3, FN(createController)}, {4, FN(createResponse)}});

// What the runtime hands to the completion handler is not necessarily the environment
// interface itself: only asking it for that interface gives one.
Object handedBack;
// Gives the environment only for its own interface ID and itself for IUnknown. A program that used
// the pointer directly would find notImplemented in slot 3 instead of createController.
HRESULT STDMETHODCALLTYPE handedBackQuery(Object* self, REFIID riid, void** out) {
    static constexpr GUID environmentIid{0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};
    if (IsEqualGUID(riid, environmentIid)) {
        log({{"environment_asked", true}});
        // Passes the environment as self, so both the pointer and the counted reference are the
        // environment's.
        return queryInterface(&environment, riid, out);
    }
    if (IsEqualGUID(riid, IID_IUnknown)) return queryInterface(self, riid, out);
    *out = nullptr;
    return E_NOINTERFACE;
}
// Replaces the default slot 0, which would have accepted any interface ID.
Slot* handedBackTable = table({{0, FN(handedBackQuery)}});

// A fresh runtime: the view made before (if any) is gone with its handlers.
void startEnvironment(void* handler, Json line) {
    environment.vtbl = environmentTable;
    controller.vtbl = controllerTable;
    webview.vtbl = webviewTable;
    settings.vtbl = settingsTable;
    handedBack.vtbl = handedBackTable;
    // Without this, an event raised before the new view is set up would reach handlers that belong
    // to the old one.
    for (auto& h : webview.handler) h = nullptr;
    createControlWindow();
    // Marks the line for both entry points, so a test can wait for an environment without knowing
    // which was used.
    line["environment"] = true;
    log(line);
    addRefHandler(handler);
    defer([handler] { invoke(handler, S_OK, &handedBack); });
}

std::string ownPath() {
    HMODULE self = nullptr;
    // Looks the module up by an address inside it; a null module handle would name the program
    // instead. The flag leaves the library's load count unchanged. The path shows which copy of
    // the library was loaded.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownPath), &self);
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    return narrow(std::wstring(path, n).c_str());
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateCoreWebView2EnvironmentWithOptions(const wchar_t* browserFolder, const wchar_t* userDataFolder,
                                             IUnknown* options, void* handler) {
    // The browser folder and options are logged only as present or absent; a null user data folder
    // is logged as an empty string.
    startEnvironment(handler, {{"entry", "loader"},
                               {"browser_folder_given", browserFolder != nullptr},
                               {"user_data", narrow(userDataFolder)},
                               {"options_given", options != nullptr}});
    return S_OK;
}

// The export of the runtime's client library (EBWebView\x64\EmbeddedBrowserWebView.dll).
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(bool checkRunningInstance, int runtimeType,
                                                const wchar_t* userDataFolder, IUnknown* options, void* handler) {
    // The options are the program's own object, read through their documented slots.
    static constexpr GUID optionsIid{0x2fde08a8, 0x1e9a, 0x4766, {0x8c, 0x05, 0x95, 0xa9, 0xce, 0xb9, 0xd1, 0xc5}};
    std::string target;
    void* asked = nullptr;
    // Asks for the options interface first, because slot 7 has the intended meaning only on that
    // interface. If the query or the getter fails, the target version stays empty.
    if (options && SUCCEEDED(options->QueryInterface(optionsIid, &asked)) && asked) {
        using Get = HRESULT(STDMETHODCALLTYPE*)(void*, wchar_t**);
        // Starts as null so that freeing it is harmless when the getter fails without setting it.
        wchar_t* value = nullptr;
        if (SUCCEEDED(reinterpret_cast<Get>((*static_cast<Slot**>(asked))[7])(asked, &value))) target = narrow(value);
        CoTaskMemFree(value);
        // Gives back the reference that QueryInterface added.
        static_cast<IUnknown*>(asked)->Release();
    }
    startEnvironment(handler, {{"entry", "internal"},
                               {"library", ownPath()},
                               {"check_running_instance", checkRunningInstance},
                               {"runtime_type", runtimeType},
                               {"user_data", narrow(userDataFolder)},
                               {"target_version", target}});
    return S_OK;
}

// Loaded at all: a test that plants this library where the program must not look sees it here.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    // Windows also calls this for threads and on unloading; the check limits the log to one line
    // per load.
    if (reason == DLL_PROCESS_ATTACH) log({{"attached", ownPath()}});
    return TRUE;
}
