#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "helpers.h"
#include "platform/win32/overlay_window.h"
#include "platform/win32/placement.h"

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
    std::atomic<bool> done{false};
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
    // Centred to the pixel: halves taken in whole pixels.
    EXPECT_LE(std::abs((r.left + r.right) / 2 - (info.rcWork.left + info.rcWork.right) / 2), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) / 2 - (info.rcWork.top + info.rcWork.bottom) / 2), 1);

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

namespace {

std::array<LONG, 4> edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

// The overlay comes up on the monitor under the pointer, sized for that monitor's scale.
TEST(OverlayPlacement, FollowsThePointerToItsMonitorAndScale) {
    // The primary at 100 %; a taller one at 150 % to its left, higher up; one at 125 % to its
    // right, shorter, leaving a gap below it.
    const std::vector<MonitorArea> monitors = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96},
        {{-2560, -200, 0, 1240}, {-2560, -200, 0, 1180}, 144},
        {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, 120},
    };
    const struct {
        const char* what;
        POINT pointer;
        std::size_t monitor;
    } cases[] = {
        {"on the primary", {100, 100}, 0},
        {"on the left one, at negative coordinates", {-10, -150}, 1},
        {"a monitor's left edge is its own", {1920, 10}, 2},
        {"its right edge is the next one's", {1919, 10}, 0},
        {"in the gap below the shorter one", {2500, 1050}, 2},
        {"far above every monitor: the nearest", {0, -5000}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(monitorUnderPointer(monitors, c.pointer), c.monitor);
    }
    EXPECT_EQ(monitorUnderPointer({}, POINT{0, 0}), std::nullopt);

    // 640 x 520 at 150 %, centred in the left monitor's work area; fullscreen covers all of it.
    EXPECT_EQ(edges(overlayRect(monitors[1], false, 640, 520, true)), (std::array<LONG, 4>{-1760, 100, -800, 880}));
    EXPECT_EQ(edges(overlayRect(monitors[2], false, 640, 520, false)), (std::array<LONG, 4>{1920, 0, 2720, 650}));
    EXPECT_EQ(edges(overlayRect(monitors[1], true, 640, 520, true)), edges(monitors[1].monitor));
}

// Shown again for a selection, the overlay comes up where the pointer is, not where it was left.
TEST(OverlayWindow, ComesUpOnThePointersMonitor) {
    if (!displayAvailable()) GTEST_SKIP() << "windows need a display";
    UiThread ui;
    OverlayWindow window(ui);
    ASSERT_TRUE(window.create(nullptr, nullptr));
    HWND hwnd = window.handle();
    window.finishStart();
    EXPECT_TRUE(window.hide());
    // Left far from any monitor (one since unplugged, say).
    SetWindowPos(hwnd, nullptr, 20000, 20000, 640, 520, SWP_NOZORDER | SWP_NOACTIVATE);
    POINT pointer{};
    GetCursorPos(&pointer);
    EXPECT_TRUE(window.show());
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &info);
    const RECT r = windowRect(hwnd);
    EXPECT_GE(r.left, info.rcWork.left);
    EXPECT_GE(r.top, info.rcWork.top);
    EXPECT_LE(r.right, info.rcWork.right);
    EXPECT_LE(r.bottom, info.rcWork.bottom);
}
