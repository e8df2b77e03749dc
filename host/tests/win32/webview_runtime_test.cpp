#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/win32/webview.h"

using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

namespace {

constexpr wchar_t kBeta[] = L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}";
constexpr wchar_t kDev[] = L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}";
constexpr wchar_t kCanary[] = L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}";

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
         {{machine, as32, kBeta, L"122.0.2365.16"}, {user, 0, kStableChannel, L"120.0.2210.91"}}, 1},
        {"preview channels in order: beta, dev, canary",
         {{user, 0, kCanary, L"125.0.2500.0"}, {user, 0, kDev, L"124.0.2450.2"}}, 1},
        {"a runtime older than the minimum is passed over",
         {{machine, as32, kStableChannel, L"86.0.615.0"}, {user, 0, kBeta, L"86.0.616.0"}}, 1},
        {"a registration whose folder is gone is passed over",
         {{machine, as32, kStableChannel, L"120.0.2210.91", false}, {user, 0, kStableChannel, L"118.0.2088.46"}}, 1},
        {"nothing installed", {}, -1},
        {"the named folder before any registration", {{user, 0, kStableChannel, L"121.0.2277.83"}}, -2,
         Case::RuntimeFolder},
        {"a named folder without a runtime: nothing else is tried", {{user, 0, kStableChannel, L"121.0.2277.83"}}, -1,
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
