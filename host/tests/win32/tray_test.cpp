#include <gtest/gtest.h>

#include <tuple>

#include "helpers.h"
#include "platform/win32/shell.h"
#include "platform/win32/text.h"
#include "tray.h"

#include <shellapi.h>

using namespace hoopsweep;
using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

namespace {

// The zeroed buffer yields an empty string if the position does not exist; text beyond 255
// characters is cut.
std::string menuText(HMENU menu, int position) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return narrow(text);
}

// The call returns 0 for an unset variable, so only Wine without DISPLAY counts as having no
// display.
bool displayAvailable() {
    wchar_t display[256];
    return GetEnvironmentVariableW(L"DISPLAY", display, 256) > 0 || !runningUnderWine();
}

}  // namespace

TEST(Tray, BuildsTheIconMenuAndBalloon) {
    if (!displayAvailable()) GTEST_SKIP() << "the notification area needs a display";
    std::vector<std::string> chosen;
    std::vector<TrayClick> clicks;
    Win32Tray tray(loadProgramIcon(GetSystemMetrics(SM_CXSMICON)));
    ASSERT_EQ(failureText(tray.build(
                  trayIconLayout(), [&](std::string_view id) { chosen.emplace_back(id); },
                  [&](TrayClick click) { clicks.push_back(click); })),
              std::nullopt);
    EXPECT_TRUE(tray.added());

    HMENU menu = tray.menu();
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(menuText(menu, 0), "Paramètres \u2699\uFE0F");
    EXPECT_EQ(menuText(menu, 1), "Quitter Hoopsweep");
    HMENU settings = GetSubMenu(menu, 0);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(GetMenuItemCount(settings), 1);
    EXPECT_EQ(menuText(settings, 0), "Mini-Jeu : Camp d'entraînement 🏆");
    EXPECT_EQ(GetMenuState(settings, 0, MF_BYPOSITION) & MF_CHECKED, 0u);

    EXPECT_TRUE(tray.setChecked("toggle_free", true));
    EXPECT_EQ(GetMenuState(settings, 0, MF_BYPOSITION) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_FALSE(tray.setChecked("quit", true));

    // Menu choices reach the handler by their identifiers.
    SendMessageW(tray.window(), WM_COMMAND, GetMenuItemID(settings, 0), 0);
    SendMessageW(tray.window(), WM_COMMAND, GetMenuItemID(menu, 1), 0);
    EXPECT_EQ(chosen, (std::vector<std::string>{"toggle_free", "quit"}));

    // A left click, once released, shows the overlay and opens the menu; other events do nothing.
    SendMessageW(tray.window(), WM_APP + 1, 0, MAKELPARAM(WM_MOUSEMOVE, 1));
    SendMessageW(tray.window(), WM_APP + 1, 0, MAKELPARAM(WM_LBUTTONDOWN, 1));
    EXPECT_TRUE(clicks.empty());
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
        EndMenu();
        KillTimer(nullptr, id);
    });
    SendMessageW(tray.window(), WM_APP + 1, MAKEWPARAM(40, 30), MAKELPARAM(WM_LBUTTONUP, 1));
    EXPECT_EQ(clicks, (std::vector<TrayClick>{TrayClick::LeftReleased}));

    // From the keyboard (Win+B, arrows, then Enter or Space; Shift+F10 for the menu alone): the
    // same, with the menu at the icon the message names, wherever the pointer is.
    for (const auto [event, x, y, click] :
         {std::tuple{NIN_KEYSELECT, 120, 90, true}, std::tuple{NIN_SELECT, 60, 140, true},
          std::tuple{WM_CONTEXTMENU, 200, 110, false}}) {
        SCOPED_TRACE(event);
        Sleep(250);  // apart from the previous click
        SetCursorPos(5, 5);
        static RECT opened;
        opened = RECT{};
        SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR id, DWORD) {
            if (HWND popup = FindWindowW(L"#32768", nullptr)) GetWindowRect(popup, &opened);
            EndMenu();
            KillTimer(nullptr, id);
        });
        const std::size_t before = clicks.size();
        SendMessageW(tray.window(), WM_APP + 1, MAKEWPARAM(x, y), MAKELPARAM(event, 1));
        EXPECT_EQ(clicks.size(), before + (click ? 1 : 0));
        EXPECT_EQ(opened.left, x);
        EXPECT_EQ(opened.top, y);
    }

    Win32Notifier notifier(tray);
    EXPECT_TRUE(notifier.notify("🏀 Hoopsweep : Échauffement requis !",
                                "Dans 'Documents' : faites Ctrl + Clic sur [Dunk_Me_1.tmp] et [Dunk_Me_2.tmp] puis "
                                "Clic Droit -> 'Dunk it 🏀' !"));
    tray.remove();
    EXPECT_FALSE(tray.added());
    EXPECT_FALSE(notifier.notify("t", "b"));
}
