#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "helpers.h"
#include "intake.h"
#include "platform/win32/items.h"
#include "platform/win32/shell.h"
#include "settings.h"
#include "warmup.h"

using namespace hoopsweep;
using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

TEST(KnownFolders, ResolveToExistingFolders) {
    Win32Folders folders;
    for (auto folder : {folders.roamingAppData(), folders.documents(), folders.desktop(), folders.localAppData()}) {
        ASSERT_TRUE(folder.has_value());
        EXPECT_TRUE(std::filesystem::is_directory(*folder)) << folder->string();
    }
    EXPECT_EQ(warmUpFolder(folders), folders.documents());
}

TEST(Settings, LandInTheRoamingFolderWithTheExactCompactText) {
    Win32Folders folders;
    const auto file = *folders.roamingAppData() / L"Hoopsweep" / L"settings.json";
    std::error_code ec;
    std::filesystem::remove(file, ec);
    EXPECT_EQ(loadSettings(folders), AppConfig{});

    saveSettings(folders, AppConfig{true, false});
    EXPECT_EQ(readBytes(file), R"({"is_installed":true,"is_onboarded":false})");
    EXPECT_EQ(loadSettings(folders), (AppConfig{true, false}));

    writeBytes(file, "{\"is_installed\":true,\"is_onboarded\":true}\r\n");
    EXPECT_EQ(loadSettings(folders), (AppConfig{true, true}));
    std::filesystem::remove(file, ec);
}

// Saves land while other threads read the file (the page's status query, an intake): a
// reader never makes a save fail, and one that holds the file a moment only delays it.
TEST(Settings, SavesLandWhileOthersReadTheFile) {
    Win32Folders folders;
    const auto file = *folders.roamingAppData() / L"Hoopsweep" / L"settings.json";
    saveSettings(folders, AppConfig{false, false});

    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop) (void)loadSettings(folders);
    });
    int lost = 0;
    for (int i = 0; i < 100; ++i) {
        const AppConfig wanted{i % 2 == 0, i % 3 == 0};
        saveSettings(folders, wanted);
        if (loadSettings(folders) != wanted) ++lost;
    }
    stop = true;
    reader.join();
    EXPECT_EQ(lost, 0);

    // A reader that does not let the file be replaced (another program, say) and lets go soon.
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([held] {
        Sleep(50);
        CloseHandle(held);
    });
    saveSettings(folders, AppConfig{true, true});
    release.join();
    EXPECT_EQ(readBytes(file), R"({"is_installed":true,"is_onboarded":true})");

    std::error_code ec;
    std::filesystem::remove(file, ec);
}

namespace {

// ReplaceFileW failing once in one of the two ways its documentation describes, leaving the
// files as described there; the next call is the system's own.
DWORD failWith = 0;
BOOL WINAPI replaceFailingOnce(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID, LPVOID) {
    if (const DWORD error = std::exchange(failWith, 0)) {
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) DeleteFileW(replaced);     // the old file no longer exists
        else MoveFileW(replaced, (std::wstring(replaced) + L".ancien").c_str());  // kept under another name
        SetLastError(error);
        return FALSE;
    }
    return ReplaceFileW(replaced, replacement, backup, flags, nullptr, nullptr);
}

}  // namespace

// When the old file is already gone from its place, the new one is put there: the settings are
// never left with no file at all.
TEST(Settings, SurviveAReplacementThatCouldNotFinish) {
    Win32Folders folders;
    const auto file = *folders.roamingAppData() / L"Hoopsweep" / L"settings.json";
    for (const DWORD error : {DWORD(ERROR_UNABLE_TO_MOVE_REPLACEMENT), DWORD(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)}) {
        SCOPED_TRACE(error);
        saveSettings(folders, AppConfig{true, false});
        replaceFile = replaceFailingOnce;
        failWith = error;
        saveSettings(folders, AppConfig{true, true});
        replaceFile = ReplaceFileW;
        EXPECT_EQ(readBytes(file), R"({"is_installed":true,"is_onboarded":true})");
        std::vector<std::wstring> names;
        // This program's files only (Wine's own replacement leaves files of its own there).
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            if (entry.path().filename().native().starts_with(L"settings.json"))
                names.push_back(entry.path().filename().native());
        std::sort(names.begin(), names.end());
        const std::vector<std::wstring> expected =
            error == ERROR_UNABLE_TO_MOVE_REPLACEMENT
                ? std::vector<std::wstring>{L"settings.json"}
                : std::vector<std::wstring>{L"settings.json", L"settings.json.ancien"};
        EXPECT_EQ(names, expected);
        std::error_code ec;
        std::filesystem::remove(file.parent_path() / L"settings.json.ancien", ec);
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}
