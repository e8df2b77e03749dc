#include <gtest/gtest.h>

#include <thread>

#include "helpers.h"
#include "platform/win32/overlay_window.h"

using namespace hoopsweep;
using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

namespace {

bool displayAvailable() {
    wchar_t display[256];
    return GetEnvironmentVariableW(L"DISPLAY", display, 256) > 0 || !runningUnderWine();
}

RECT windowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// Runs `work` on another thread while this (UI) thread keeps pumping messages.
template <class F>
void fromWorker(F work) {
    bool done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
    }
    worker.join();
}

}  // namespace

TEST(OverlayWindow, IsCreatedUndecoratedTopmostAndScaledThenDrivenFromAnyThread) {
    if (!displayAvailable()) GTEST_SKIP() << "windows need a display";
    UiThread ui;
    OverlayWindow window(ui);
    ASSERT_TRUE(window.create(nullptr, nullptr));
    HWND hwnd = window.handle();

    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0);
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
    EXPECT_NE(exStyle & WS_EX_APPWINDOW, 0);
    wchar_t title[32] = {};
    GetWindowTextW(hwnd, title, 32);
    EXPECT_EQ(std::wstring(title), L"Hoopsweep");

    // Windowed: 640 x 520 logical pixels at the window's DPI, centred in the work area.
    const UINT dpi = GetDpiForWindow(hwnd);
    const RECT r = windowRect(hwnd);
    EXPECT_EQ(r.right - r.left, MulDiv(640, dpi, 96));
    EXPECT_EQ(r.bottom - r.top, MulDiv(520, dpi, 96));
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &info);
    EXPECT_NEAR((r.left + r.right) / 2, (info.rcWork.left + info.rcWork.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (info.rcWork.top + info.rcWork.bottom) / 2, 1);

    // Visible as created, though not yet on screen: a background start hides it before it shows.
    EXPECT_EQ(window.isVisible(), true);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_TRUE(window.hide());
    EXPECT_EQ(window.isVisible(), false);
    window.finishStart();
    EXPECT_FALSE(IsWindowVisible(hwnd));

    fromWorker([&] {
        EXPECT_TRUE(window.setFullscreen());
        EXPECT_EQ(window.isVisible(), false);  // fullscreen does not show it
        EXPECT_TRUE(window.show());
        EXPECT_EQ(window.isVisible(), true);
        EXPECT_TRUE(window.unminimize());
        window.focus();
    });
    // Covers the whole monitor holding the window (Wine may report that monitor smaller than
    // the X screen the window was fitted to, so "covers" rather than "equals").
    const RECT full = windowRect(hwnd);
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info);
    EXPECT_LE(full.left, info.rcMonitor.left);
    EXPECT_LE(full.top, info.rcMonitor.top);
    EXPECT_GE(full.right, info.rcMonitor.right);
    EXPECT_GE(full.bottom, info.rcMonitor.bottom);
    EXPECT_GT(full.right - full.left, r.right - r.left);

    // Hiding keeps fullscreen; so does showing again. Closing only hides.
    EXPECT_TRUE(window.hide());
    EXPECT_TRUE(window.show());
    const RECT again = windowRect(hwnd);
    EXPECT_EQ(again.right - again.left, full.right - full.left);
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(window.isVisible(), false);

    OverlayWindows windows;
    windows.main = &window;
    EXPECT_EQ(windows.find("main"), &window);
    EXPECT_EQ(windows.find("Main"), nullptr);
}
