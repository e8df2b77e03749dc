#include <gtest/gtest.h>

#include "helpers.h"
#include "intake.h"
#include "platform/win32/shell.h"
#include "settings.h"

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
