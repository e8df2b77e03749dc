#include "platform/win32/webview_runtime.h"

#include <knownfolders.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <array>
#include <cwchar>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"

namespace hoopsweep::win32 {
namespace {

std::wstring readText(HKEY root, const std::wstring& key, const wchar_t* name, DWORD flags) {
    wchar_t buffer[1024];
    DWORD size = sizeof buffer;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ | flags, nullptr, buffer, &size) != ERROR_SUCCESS)
        return {};
    return buffer;
}

std::optional<std::array<unsigned long, 4>> parseVersion(const std::wstring& text) {
    std::array<unsigned long, 4> parts{};
    int used = 0;
    if (swscanf(text.c_str(), L"%lu.%lu.%lu.%lu%n", &parts[0], &parts[1], &parts[2], &parts[3], &used) != 4 ||
        used != static_cast<int>(text.size()))
        return std::nullopt;
    return parts;
}

bool recentEnough(const std::wstring& version) {
    const auto parts = parseVersion(version);
    return parts && *parts >= *parseVersion(kMinimumRuntimeVersion);
}

std::wstring withoutTrailingSlashes(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// The client library inside a runtime's version folder.
std::wstring clientLibrary(const std::wstring& folder) {
    return withoutTrailingSlashes(folder) + L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
}

std::optional<WebViewRuntime> loadClient(WebViewRuntime::Kind kind, const std::wstring& library, std::wstring version) {
    // A full path; what it needs comes from its own folder or the system's, never the search path.
    UniqueModule module(
        LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!module) return std::nullopt;
    if (FARPROC create = GetProcAddress(module.get(), "CreateWebViewEnvironmentWithOptionsInternal"))
        return WebViewRuntime{kind, module.release(), create, library, std::move(version)};
    return std::nullopt;
}

std::wstring fileVersion(const std::wstring& file) {
    using InfoSize = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
    using Info = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
    using Query = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
    static const auto infoSize = systemFunction<InfoSize>(L"version.dll", "GetFileVersionInfoSizeW");
    static const auto readInfo = systemFunction<Info>(L"version.dll", "GetFileVersionInfoW");
    static const auto query = systemFunction<Query>(L"version.dll", "VerQueryValueW");
    if (!infoSize || !readInfo || !query) return {};
    DWORD ignored = 0;
    const DWORD size = infoSize(file.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<BYTE> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!readInfo(file.c_str(), 0, size, data.data()) ||
        !query(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
        return {};
    return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionMS)) +
           L"." + std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionLS));
}

std::wstring ownPath() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::wstring(buffer, n < MAX_PATH ? n : 0);
}

std::wstring environmentText(const wchar_t* name) {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(name, buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

// A WebView2 policy for this program, as an administrator sets it: a value named after the
// executable, else "*", under Software\Policies\Microsoft\Edge\WebView2\<policy>, the machine's
// first; text or a number.
std::wstring policy(const wchar_t* name) {
    const std::wstring key = std::wstring(L"Software\\Policies\\Microsoft\\Edge\\WebView2\\") + name;
    const std::wstring self = ownPath();
    const std::wstring exe = self.substr(self.find_last_of(L"\\/") + 1);
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        for (const std::wstring& value : {exe, std::wstring(L"*")}) {
            if (std::wstring text = readText(root, key, value.c_str(), 0); !text.empty()) return text;
            DWORD number = 0, size = sizeof number;
            if (RegGetValueW(root, key.c_str(), value.c_str(), RRF_RT_REG_DWORD, nullptr, &number, &size) ==
                ERROR_SUCCESS)
                return std::to_wstring(number);
        }
    }
    return {};
}

// The policy when one is set, else the environment variable of the same meaning.
std::wstring setting(const wchar_t* policyName, const wchar_t* variable) {
    std::wstring value = policy(policyName);
    return value.empty() ? environmentText(variable) : value;
}

// A runtime folder named by a policy or the variable; a relative one is taken from the
// program's own folder.
std::wstring namedRuntimeFolder() {
    std::wstring folder = setting(L"BrowserExecutableFolder", L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER");
    if (folder.empty() || !PathIsRelativeW(folder.c_str())) return folder;
    const std::wstring self = ownPath();
    return self.substr(0, self.find_last_of(L"\\/")) + L"\\" + folder;
}

// The runtime registers each installation with its updater, per machine (as a 32-bit
// program) or per user, under the value EBWebView: the installation's version folder. The
// WebView2 Runtime itself comes first; the browser's preview channels carry the same
// library and are taken only when it is missing, unless a policy or the environment asks for
// the least stable first. When no such registration leads to a runtime, the documented
// detection: the runtime's version as `pv`, in its usual folder.
std::optional<WebViewRuntime> findInstalledRuntime() {
    std::vector<const wchar_t*> channels = {
        L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}",  // WebView2 Runtime
        L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}",  // Beta
        L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}",  // Dev
        L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}",  // Canary
    };
    if (setting(L"ChannelSearchKind", L"WEBVIEW2_CHANNEL_SEARCH_KIND") == L"1" ||
        setting(L"ReleaseChannelPreference", L"WEBVIEW2_RELEASE_CHANNEL_PREFERENCE") == L"1")
        std::reverse(channels.begin(), channels.end());
    struct Place {
        HKEY root;
        DWORD view;
    };
    const Place kPlaces[] = {{HKEY_LOCAL_MACHINE, RRF_SUBKEY_WOW6432KEY},
                             {HKEY_LOCAL_MACHINE, RRF_SUBKEY_WOW6464KEY},
                             {HKEY_CURRENT_USER, 0}};
    for (const wchar_t* channel : channels) {
        const std::wstring key = std::wstring(L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\") + channel;
        for (const Place& place : kPlaces) {
            const std::wstring folder = withoutTrailingSlashes(readText(place.root, key, L"EBWebView", place.view));
            const std::wstring version = folder.substr(folder.find_last_of(L"\\/") + 1);
            if (folder.empty() || !recentEnough(version)) continue;
            if (auto runtime = loadClient(WebViewRuntime::Kind::Installed, clientLibrary(folder), version))
                return runtime;
        }
    }

    // Only the runtime's own channel has a known folder.
    const struct {
        HKEY root;
        DWORD view;
        const GUID& base;
    } kDocumented[] = {{HKEY_LOCAL_MACHINE, RRF_SUBKEY_WOW6432KEY, FOLDERID_ProgramFilesX86},
                       {HKEY_CURRENT_USER, 0, FOLDERID_LocalAppData}};
    for (const auto& place : kDocumented) {
        const std::wstring version =
            readText(place.root, L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}",
                     L"pv", place.view);
        PWSTR base = nullptr;
        const bool known = SUCCEEDED(SHGetKnownFolderPath(place.base, 0, nullptr, &base));
        const std::wstring folder =
            known ? std::wstring(base) + L"\\Microsoft\\EdgeWebView\\Application\\" + version : std::wstring();
        CoTaskMemFree(base);
        if (folder.empty() || !recentEnough(version)) continue;
        if (auto runtime = loadClient(WebViewRuntime::Kind::Installed, clientLibrary(folder), version)) return runtime;
    }
    return std::nullopt;
}

}  // namespace

std::optional<WebViewRuntime> findWebViewRuntime() {
    // No loader DLL is shipped, and none is looked for beside the program: one found there
    // could have been put there by anyone (a Downloads folder).
    // A runtime chosen for this machine by its owner; nothing else is tried in its place.
    if (const std::wstring folder = namedRuntimeFolder(); !folder.empty()) {
        const std::wstring library = clientLibrary(folder);
        std::wstring version = fileVersion(library);
        if (!recentEnough(version)) return std::nullopt;
        return loadClient(WebViewRuntime::Kind::Folder, library, std::move(version));
    }
    return findInstalledRuntime();
}

}  // namespace hoopsweep::win32
