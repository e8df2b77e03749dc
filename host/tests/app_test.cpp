/*
 * Checks the decisions taken at launch and the tray's behaviour. Flag parsing and the choice of
 * window calls are plain functions tested by table; the setup hook and the tray run against a
 * TestHost, whose fakes record window calls, events and the exit code. Tray tests call buildTray
 * first, because that is what hands the fake tray the callbacks they then fire.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "lib/app.h"
#include "settings.h"
#include "tray.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

TEST(LaunchFlags, RawByteTests) {
    // Expected pairs read {background, something to open}. A lone "-" or "-x" sets the second
    // flag, since only a leading "--" marks an option; " --background" sets it too, because its
    // first byte is a space.
    struct Case {
        std::vector<std::string> args;
        LaunchFlags expected;
    };
    const std::vector<Case> cases = {
        {{"exe"}, {false, false}},
        {{"exe", "--background"}, {true, false}},
        {{"--background"}, {true, false}},          // the first argument counts for background
        {{"exe", "--Background"}, {false, false}},  // case matters, and it is still an option
        {{"exe", " --background"}, {false, true}},  // raw: no trimming
        {{"exe", "--background", "/tmp/x"}, {true, true}},
        {{"exe", "/does/not/exist"}, {false, true}},  // no existence check
        {{"exe", "a"}, {false, true}},
        {{"exe", ""}, {false, true}},
        {{"exe", "-"}, {false, true}},
        {{"exe", "--"}, {false, false}},
        {{"exe", "-x"}, {false, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(launchFlags(c.args), c.expected) << ::testing::PrintToString(c.args);
    }
}

// Something to open wins over background, so {true, true} still goes fullscreen. Background alone
// hides the window whether installed or not. The installed state matters only when neither flag is
// set: shown if not installed, left untouched if it is.
TEST(StartState, FirstMatchingRowWins) {
    using enum WindowOp;
    struct Case {
        LaunchFlags flags;
        bool installed;
        std::vector<WindowOp> ops;
    };
    const std::vector<Case> cases = {
        {{true, true}, true, {Fullscreen, Show}}, {{false, true}, false, {Fullscreen, Show}},
        {{true, false}, false, {Hide}},           {{true, false}, true, {Hide}},
        {{false, false}, false, {Show}},          {{false, false}, true, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(startWindowOps(c.flags, c.installed), c.ops);
}

TEST(SetupHook, TakesPathsBuildsTheTrayAndDecidesTheWindow) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto file = t.scratch.file("a.txt").string();
    EXPECT_EQ(setupHook(t.host, {"exe", "--background", file}), Outcome());
    EXPECT_EQ(t.host.state.targetsSnapshot(), (std::vector<std::string>{file}));
    // The path outranks --background here as well, and the list is filled without an event being
    // sent.
    EXPECT_EQ(t.windows.main.ops, (std::vector<std::string>{"fullscreen", "show"}));
    ASSERT_TRUE(t.tray.layout);
    EXPECT_EQ(t.tray.layout->id, "main-tray");
    EXPECT_TRUE(t.events.emitted.empty());
}

TEST(SetupHook, FailsWhenTheTrayCannotBeBuiltAndSkipsAMissingWindow) {
    TestHost t;
    t.tray.failure = Error{ErrorCode::System, "no tray"};
    EXPECT_EQ(setupHook(t.host, {"exe"}), Outcome(*t.tray.failure));

    TestHost u;
    u.windows.present = false;
    EXPECT_EQ(setupHook(u.host, {"exe"}), Outcome());
}

TEST(Tray, MenuIsBuiltAsDescribed) {
    const TrayIconLayout layout = trayIconLayout();
    EXPECT_EQ(layout.tooltip, "Hoopsweep 🏀 - En veille silencieuse");
    ASSERT_EQ(layout.menu.size(), 2u);
    EXPECT_EQ(layout.menu[0].kind, TrayMenuItem::Kind::Submenu);
    EXPECT_EQ(layout.menu[0].text, "Paramètres \xE2\x9A\x99\xEF\xB8\x8F");
    // Eleven bytes for the accented word, one for the space, three for U+2699 and three for U+FE0F
    // make 18. The count catches a lost U+FE0F, which is hard to see in an editor.
    EXPECT_EQ(layout.menu[0].text.size(), 18u);
    ASSERT_EQ(layout.menu[0].children.size(), 1u);
    EXPECT_EQ(layout.menu[0].children[0].id, "toggle_free");
    EXPECT_EQ(layout.menu[0].children[0].text, "Mini-Jeu : Camp d'entraînement 🏆");
    EXPECT_FALSE(layout.menu[0].children[0].checked);
    EXPECT_EQ(layout.menu[1].id, "quit");
    EXPECT_EQ(layout.menu[1].text, "Quitter Hoopsweep");
}

TEST(Tray, ToggleFlipsChecksEmitsAndPresentsOnlyWhenTurnedOn) {
    TestHost t;
    ASSERT_EQ(buildTray(t.host), Outcome());
    t.tray.onMenu("toggle_free");
    EXPECT_EQ(t.windows.main.ops, (std::vector<std::string>{"fullscreen", "show", "focus"}));
    EXPECT_TRUE(t.tray.checks["toggle_free"]);
    // Cleared so that the next check sees only what the second flip does.
    t.windows.main.ops.clear();
    t.tray.onMenu("toggle_free");
    EXPECT_TRUE(t.windows.main.ops.empty());
    EXPECT_FALSE(t.tray.checks["toggle_free"]);
    const std::vector<std::pair<std::string, Json>> expected = {{"hoopsweep:free_mode_changed", true},
                                                                {"hoopsweep:free_mode_changed", false}};
    // Turning the mode off is announced too, although it leaves the window alone.
    EXPECT_EQ(t.events.emitted, expected);

    // Ids are compared with their case, so this one must not exit.
    t.tray.onMenu("Quit");
    EXPECT_FALSE(t.application.exitCode);
    t.tray.onMenu("quit");
    EXPECT_EQ(t.application.exitCode, 0);
}

TEST(Tray, OnlyALeftReleaseShowsTheOverlay) {
    TestHost t;
    ASSERT_EQ(buildTray(t.host), Outcome());
    t.tray.onClick(TrayClick::Other);
    EXPECT_TRUE(t.windows.main.ops.empty());
    t.tray.onClick(TrayClick::LeftReleased);
    // Unlike the toggle, a click does not ask for fullscreen.
    EXPECT_EQ(t.windows.main.ops, (std::vector<std::string>{"show", "focus"}));
}
