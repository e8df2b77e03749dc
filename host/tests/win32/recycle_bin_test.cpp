#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/win32/shell.h"
#include "platform/win32/text.h"

using namespace hoopsweep;
using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

namespace {

std::string everyByte() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
    return bytes;
}

}  // namespace

// The bin either takes the item or leaves it untouched; it never destroys it. Wine's
// IFileOperation cannot recycle anything, so there every call must fail with the item intact.
TEST(RecycleBin, NeverDestroysWhatItCannotRecycle) {
    ScratchDir dir;
    const auto file = dir.path() / L"Rapport final \U0001F3C0.bin";
    const auto folder = dir.path() / L"Photos";
    const auto inner = folder / L"plage.jpg";
    writeBytes(file, everyByte());
    std::filesystem::create_directories(folder);
    writeBytes(inner, "jpeg bytes");

    // A relative path, as a first process's own arguments may hold one.
    const std::filesystem::path relative = L"relatif.txt";
    writeBytes(dir.path() / relative, "relative bytes");
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(dir.path().c_str());

    Win32RecycleBin bin;
    for (const auto& item : {file, folder, relative}) {
        const MaybeError result = bin.moveToBin(narrow(item.native()));
        if (runningUnderWine()) {
            ASSERT_TRUE(result.has_value()) << narrow(item.native());
        }
        if (result) {
            EXPECT_FALSE(result->empty());
            EXPECT_TRUE(std::filesystem::exists(item));
        } else {
            EXPECT_FALSE(std::filesystem::exists(item));
        }
    }
    if (std::filesystem::exists(file)) {
        EXPECT_EQ(readBytes(file), everyByte());
    }
    if (std::filesystem::exists(folder)) {
        EXPECT_EQ(readBytes(inner), "jpeg bytes");
    }
    if (std::filesystem::exists(relative)) {
        EXPECT_EQ(readBytes(relative), "relative bytes");
    }
    SetCurrentDirectoryW(previous);
}

TEST(RecycleBin, MissingItemIsAnErrorText) {
    ScratchDir dir;
    Win32RecycleBin bin;
    const MaybeError result = bin.moveToBin(narrow((dir.path() / L"absent.txt").native()));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->empty());
}
