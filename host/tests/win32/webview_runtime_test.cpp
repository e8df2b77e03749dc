#include <gtest/gtest.h>

#include <functional>

#include "helpers.h"
#include "platform/win32/text.h"
#include "platform/win32/webview.h"

#include <knownfolders.h>
#include <shlobj.h>

using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

namespace {

constexpr wchar_t kBeta[] = L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}";
constexpr wchar_t kDev[] = L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}";
constexpr wchar_t kCanary[] = L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}";

// The version also serves as the name of the registered folder, and a view of 0 adds no WOW64 flag
// to the registry access.
struct Registration {
    HKEY root;
    REGSAM view;
    const wchar_t* channel;
    const wchar_t* version;
    bool installed = true;  // false: the registration outlived its folder
};

}  // namespace

// The runtime is found where its updater registered it, or in the folder
// WEBVIEW2_BROWSER_EXECUTABLE_FOLDER names.
TEST(WebViewRuntime, IsFoundWhereverItIsInstalled) {
    if (!runningUnderWine()) GTEST_SKIP() << "writes the machine's runtime registrations";
    const HKEY machine = HKEY_LOCAL_MACHINE, user = HKEY_CURRENT_USER;
    const REGSAM as32 = KEY_WOW64_32KEY, as64 = KEY_WOW64_64KEY;
    struct Case {
        const char* what;
        std::vector<Registration> registrations;
        int chosen;  // index into registrations; -1: none; -2: the folder named by the variable
        enum { NoFolder, RuntimeFolder, EmptyFolder } folder = NoFolder;
    };
    const Case cases[] = {
        {"per machine, as the updater writes it", {{machine, as32, kStableChannel, L"120.0.2210.91"}}, 0},
        {"per machine, in the 64-bit view", {{machine, as64, kStableChannel, L"119.0.2151.97"}}, 0},
        {"per user", {{user, 0, kStableChannel, L"121.0.2277.83"}}, 0},
        {"the runtime before a preview channel",
         {{machine, as32, kBeta, L"122.0.2365.16"}, {user, 0, kStableChannel, L"120.0.2210.91"}},
         1},
        {"preview channels in order: beta, dev, canary",
         {{user, 0, kCanary, L"125.0.2500.0"}, {user, 0, kDev, L"124.0.2450.2"}},
         1},
        {"a runtime older than the minimum is passed over",
         {{machine, as32, kStableChannel, L"86.0.615.0"}, {user, 0, kBeta, L"86.0.616.0"}},
         1},
        {"a registration whose folder is gone is passed over",
         {{machine, as32, kStableChannel, L"120.0.2210.91", false}, {user, 0, kStableChannel, L"118.0.2088.46"}},
         1},
        {"nothing installed", {}, -1},
        {"the named folder before any registration",
         {{user, 0, kStableChannel, L"121.0.2277.83"}},
         -2,
         Case::RuntimeFolder},
        {"a named folder without a runtime: nothing else is tried",
         {{user, 0, kStableChannel, L"121.0.2277.83"}},
         -1,
         Case::EmptyFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::vector<std::filesystem::path> libraries;
        for (std::size_t i = 0; i < c.registrations.size(); ++i) {
            const Registration& r = c.registrations[i];
            const auto folder = dir.path() / std::to_wstring(i) / L"Application" / r.version;
            libraries.push_back(r.installed ? placeRuntime(folder) : std::filesystem::path());
            ASSERT_TRUE(registerRuntime(r.root, r.view, r.channel, folder.native()));
        }
        const auto named = dir.path() / L"Fixed runtime";
        std::filesystem::create_directories(named);
        if (c.folder == Case::RuntimeFolder) libraries.push_back(placeRuntime(named));
        if (c.folder != Case::NoFolder) SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", named.c_str());

        const std::optional<WebViewRuntime> runtime = findWebViewRuntime();
        SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", nullptr);
        forgetRuntimes();

        if (c.chosen == -1) {
            EXPECT_FALSE(runtime.has_value());
        } else if (runtime) {
            const bool fixed = c.chosen == -2;
            EXPECT_EQ(runtime->kind, fixed ? WebViewRuntime::Kind::Folder : WebViewRuntime::Kind::Installed);
            EXPECT_EQ(runtime->library, fixed ? libraries.back().native() : libraries[c.chosen].native());
            // An installed runtime's version is its folder's name; a fixed one's, its library's.
            EXPECT_EQ(runtime->version, fixed ? L"120.0.2210.91" : c.registrations[c.chosen].version);
            EXPECT_NE(runtime->create, nullptr);
        } else {
            ADD_FAILURE() << "no runtime found";
        }
        if (runtime) FreeLibrary(runtime->module);
    }
}

namespace {

void setPolicy(HKEY root, const wchar_t* name, const wchar_t* value, const std::wstring& text) {
    const std::wstring key = std::wstring(L"Software\\Policies\\Microsoft\\Edge\\WebView2\\") + name;
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr), ERROR_SUCCESS);
    RegSetValueExW(h, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
}

void registerVersion(HKEY root, REGSAM view, const std::wstring& version) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(root, (std::wstring(L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\") + kStableChannel).c_str(), 0,
                        nullptr, 0, KEY_WRITE | view, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, L"pv", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                   static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

std::filesystem::path knownFolder(REFKNOWNFOLDERID id) {
    PWSTR raw = nullptr;
    SHGetKnownFolderPath(id, 0, nullptr, &raw);
    std::filesystem::path path = raw ? raw : L"";
    CoTaskMemFree(raw);
    return path;
}

}  // namespace

// When no registration of the updater's leads to a runtime: the documented detection (the
// runtime's version as `pv`, in its usual folder); and what the machine's owner chose through
// WebView2's policies or environment variables: a runtime folder (relative ones from the
// program's folder), or the least stable channel first.
TEST(WebViewRuntime, FollowsTheDocumentedDetectionAndPolicies) {
    if (!runningUnderWine()) GTEST_SKIP() << "writes the machine's runtime registrations and policies";
    const auto perMachine = knownFolder(FOLDERID_ProgramFilesX86) / L"Microsoft" / L"EdgeWebView" / L"Application";
    const auto perUser = knownFolder(FOLDERID_LocalAppData) / L"Microsoft" / L"EdgeWebView" / L"Application";
    const auto relative = ownDirectory() / L"runtime relatif";
    const std::wstring self = L"win32_tests.exe";
    struct Case {
        const char* what;
        std::function<std::filesystem::path(const std::filesystem::path& dir)> arrange;  // the library expected
        WebViewRuntime::Kind kind = WebViewRuntime::Kind::Installed;
    };
    const Case cases[] = {
        {"the runtime's version per machine, in its folder",
         [&](const auto&) {
             registerVersion(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"120.0.2210.91");
             return placeRuntime(perMachine / L"120.0.2210.91");
         }},
        {"the runtime's version per user, in its folder",
         [&](const auto&) {
             registerVersion(HKEY_CURRENT_USER, 0, L"121.0.2277.83");
             return placeRuntime(perUser / L"121.0.2277.83");
         }},
        {"a registered version older than the minimum",
         [&](const auto&) {
             registerVersion(HKEY_CURRENT_USER, 0, L"86.0.615.0");
             placeRuntime(perUser / L"86.0.615.0");
             return std::filesystem::path();
         }},
        {"a folder named by policy for this program",
         [&](const auto& dir) {
             registerRuntime(HKEY_CURRENT_USER, 0, kStableChannel, (dir / L"installed" / L"120.0.2210.91").native());
             placeRuntime(dir / L"installed" / L"120.0.2210.91");
             setPolicy(HKEY_CURRENT_USER, L"BrowserExecutableFolder", self.c_str(), (dir / L"fixed").native());
             return placeRuntime(dir / L"fixed");
         },
         WebViewRuntime::Kind::Folder},
        {"a relative folder, for every program, from the program's folder",
         [&](const auto&) {
             setPolicy(HKEY_LOCAL_MACHINE, L"BrowserExecutableFolder", L"*", L"runtime relatif");
             return placeRuntime(relative);
         },
         WebViewRuntime::Kind::Folder},
        {"the least stable channel first, asked by the environment",
         [&](const auto& dir) {
             SetEnvironmentVariableW(L"WEBVIEW2_CHANNEL_SEARCH_KIND", L"1");
             registerRuntime(HKEY_CURRENT_USER, 0, kStableChannel, (dir / L"stable" / L"120.0.2210.91").native());
             placeRuntime(dir / L"stable" / L"120.0.2210.91");
             registerRuntime(HKEY_CURRENT_USER, 0, L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}",
                             (dir / L"canary" / L"125.0.2500.0").native());
             return placeRuntime(dir / L"canary" / L"125.0.2500.0");
         }},
        {"a preview channel first, asked by policy",
         [&](const auto& dir) {
             setPolicy(HKEY_CURRENT_USER, L"ReleaseChannelPreference", L"*", L"1");
             registerRuntime(HKEY_CURRENT_USER, 0, kStableChannel, (dir / L"stable" / L"120.0.2210.91").native());
             placeRuntime(dir / L"stable" / L"120.0.2210.91");
             registerRuntime(HKEY_CURRENT_USER, 0, L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}",
                             (dir / L"beta" / L"122.0.2365.16").native());
             return placeRuntime(dir / L"beta" / L"122.0.2365.16");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::filesystem::path expected = c.arrange(dir.path());
        const std::optional<WebViewRuntime> runtime = findWebViewRuntime();
        if (expected.empty()) {
            EXPECT_FALSE(runtime.has_value());
        } else if (runtime) {
            EXPECT_EQ(runtime->kind, c.kind);
            std::error_code ec;
            EXPECT_TRUE(std::filesystem::equivalent(runtime->library, expected, ec)) << narrow(runtime->library);
        } else {
            ADD_FAILURE() << "no runtime found";
        }

        SetEnvironmentVariableW(L"WEBVIEW2_CHANNEL_SEARCH_KIND", nullptr);
        forgetRuntimes();
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
            RegDeleteTreeW(root, L"Software\\Policies\\Microsoft\\Edge");
        if (runtime) FreeLibrary(runtime->module);
        std::error_code ec;
        for (const auto& folder : {perMachine, perUser, relative}) std::filesystem::remove_all(folder, ec);
    }
}
