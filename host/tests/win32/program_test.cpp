#include <gtest/gtest.h>

#include "helpers.h"

using namespace hoopsweep::testing;

namespace {

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK findDialog(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {}, title[64] = {};
    GetClassNameW(hwnd, cls, 64);
    GetWindowTextW(hwnd, title, 64);
    if (pid == search->pid && std::wstring(cls) == L"#32770" && std::wstring(title) == L"Hoopsweep") {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Without any WebView2 runtime (as under Wine) the program says so and ends with an error code.
TEST(Program, WithoutWebViewRuntimeExplainsAndFails) {
    wchar_t display[256];
    if (runningUnderWine() && !GetEnvironmentVariableW(L"DISPLAY", display, 256)) GTEST_SKIP() << "needs a display";
    const auto program = ownDirectory().parent_path() / L"hoopsweep.exe";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "hoopsweep.exe is not built";
    if (!runningUnderWine()) GTEST_SKIP() << "a real Windows machine may have the runtime";

    HANDLE process = startProcess(program, {});
    ASSERT_NE(process, nullptr);
    Search search{GetProcessId(process), nullptr};
    for (int i = 0; i < 300 && !search.found; ++i) {
        Sleep(100);
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    }
    ASSERT_NE(search.found, nullptr) << "no message box";
    wchar_t text[1024] = {};
    GetDlgItemTextW(search.found, 0xFFFF, text, 1024);  // the static text of a message box
    PostMessageW(search.found, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(finish(process), 2);
}
