/*
 * Drives the page's commands through the router and checks both the answer and the side effects
 * recorded by the TestHost's fakes. t.call gives the answer as JSON, a failure being an object
 * with an "error" member, while dispatch gives the raw CommandResult. Tests about files save the
 * settings, then list the files with intakeArguments before calling a command. The last test
 * leaves the router aside and flips the shared HostState from several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fakes.h"
#include "intake.h"
#include "settings.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

TEST(Router, AnswersStatusFromTheFileEveryTime) {
    TestHost t;
    EXPECT_EQ(t.call("get_app_status"), (Json{{"is_installed", false}, {"is_onboarded", false}}));
    // Comparing the dumped text also pins the order of the members.
    EXPECT_EQ(t.call("get_app_status").dump(), R"({"is_installed":false,"is_onboarded":false})");
    // The file changes behind the host's back, so an answer kept in memory from the first call
    // would fail the next check.
    t.writeSettings(R"({"is_installed":true,"is_onboarded":false})");
    EXPECT_EQ(t.call("get_app_status"), (Json{{"is_installed", true}, {"is_onboarded", false}}));
}

TEST(Router, UnknownAndWronglyCasedNamesChangeNothing) {
    TestHost t;
    for (const char* name : {"Get_Free_Mode", "SET_FREE_MODE", "close_Overlay", "", "install_services", "delete"}) {
        // The argument is a valid one for set_free_mode, so a router that ignored case would
        // really switch the mode on and be caught by the checks after the loop.
        const CommandResult r = dispatch(t.host, name, Json{{"enabled", true}});
        EXPECT_FALSE(r.ok) << name;
        EXPECT_NE(r.error.find("commande inconnue"), std::string::npos) << name;
    }
    EXPECT_EQ(t.call("get_free_mode"), Json(false));
    EXPECT_TRUE(t.events.emitted.empty());
    EXPECT_TRUE(t.windows.main.ops.empty());
}

TEST(Router, MistypedArgumentsAreRefusedBeforeAnythingRuns) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto file = t.scratch.file("a.txt").string();
    // The file is listed first so that the array cases below carry a path that could really be
    // binned; a lenient reading of them would show up in t.bin.moved.
    intakeArguments(t.host, {"exe", file});
    // Covers a missing member, values of a neighbouring type (1 and "true" are not booleans), and
    // arguments that are not an object at all.
    const std::vector<std::pair<const char*, Json>> bad = {
        {"set_free_mode", Json::object()},
        {"set_free_mode", {{"enabled", 1}}},
        {"set_free_mode", {{"enabled", "true"}}},
        {"set_free_mode", nullptr},
        {"send_to_recycle_bin", Json::object()},
        {"send_to_recycle_bin", {{"path", 3}}},
        {"send_to_recycle_bin", {{"path", Json::array({file})}}},
        {"send_to_recycle_bin", Json::array({file})},
    };
    for (const auto& [name, args] : bad) {
        const CommandResult r = dispatch(t.host, name, args);
        EXPECT_FALSE(r.ok) << name << " " << args.dump();
        EXPECT_NE(r.error.find("argument invalide"), std::string::npos) << r.error;
    }
    EXPECT_EQ(t.call("get_free_mode"), Json(false));
    EXPECT_TRUE(t.events.emitted.empty());
    EXPECT_TRUE(t.bin.moved.empty());
}

TEST(Router, SetFreeModeEmitsTheStoredValueEveryTime) {
    TestHost t;
    EXPECT_EQ(t.call("set_free_mode", {{"enabled", true}}), Json(nullptr));
    // The same value again is still announced: the command does not compare it with the old one.
    EXPECT_EQ(t.call("set_free_mode", {{"enabled", true}}), Json(nullptr));
    EXPECT_EQ(t.call("get_free_mode"), Json(true));
    const std::vector<std::pair<std::string, Json>> expected = {{"hoopsweep:free_mode_changed", true},
                                                                {"hoopsweep:free_mode_changed", true}};
    EXPECT_EQ(t.events.emitted, expected);
    // Switching the mode on from the page leaves the window alone, whereas the tray's toggle also
    // presents the overlay.
    EXPECT_TRUE(t.windows.main.ops.empty());
}

TEST(Router, CloseOverlayHidesClearsAndEndsFreeModeSilently) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    intakeArguments(t.host, {"exe", t.scratch.file("a").string()});
    // Set on the state directly, which sends no event, so any event found below would come from
    // the close.
    t.host.state.setFreeMode(true);
    EXPECT_EQ(t.call("close_overlay"), Json(nullptr));
    EXPECT_EQ(t.windows.main.ops, (std::vector<std::string>{"hide"}));
    EXPECT_EQ(t.call("get_free_mode"), Json(false));
    EXPECT_EQ(t.call("get_target_files_info"), Json::array());
    EXPECT_TRUE(t.events.emitted.empty());

    t.windows.present = false;  // a missing window is skipped
    EXPECT_EQ(t.call("close_overlay"), Json(nullptr));
}

TEST(Router, TargetInfoKeepsListOrderAndSurvivesVanishedFiles) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto a = t.scratch.file("rapport.final.pdf", 4096).string();
    const auto b = t.scratch.file("notes", 10).string();
    intakeArguments(t.host, {"exe", a, b});
    std::filesystem::remove(a);
    // Names split at the last dot. The removed file keeps its place and reports 1, where its 4096
    // bytes would have given 4, so the size is read at the time of the call; 10 bytes round down
    // to 0.
    const Json expected = Json::array({
        Json{{"path", a}, {"name", "rapport.final"}, {"ext", "pdf"}, {"size_kb", 1}},
        Json{{"path", b}, {"name", "notes"}, {"ext", ""}, {"size_kb", 0}},
    });
    const Json got = t.call("get_target_files_info");
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got[0].dump().substr(0, 9), R"({"path":")");  // members keep their order on the wire
}

// A successful move answers true, but a failed one answers an error object rather than false, so
// the page can show the reason.
TEST(Router, SendingTwiceFailsTheSecondTime) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto a = t.scratch.file("a.txt");
    intakeArguments(t.host, {"exe", a.string()});
    EXPECT_EQ(t.call("send_to_recycle_bin", {{"path", a.string()}}), Json(true));
    std::filesystem::remove(a);  // the fake bin does not move the file itself
    // The bin's own words reach the page unchanged; what the Linux trash says is pinned
    // with the real trash in the desktop tests.
    EXPECT_EQ(t.call("send_to_recycle_bin", {{"path", a.string()}}), (Json{{"error", "Fichier introuvable"}}));
}

TEST(Router, OnlyAnItemBinnedSinceTheListWasLastEmptiedCanBeAskedBack) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto a = t.scratch.file("a.txt").string();
    const auto b = t.scratch.file("b.txt").string();
    const auto elsewhere = t.scratch.file("ailleurs.txt").string();
    intakeArguments(t.host, {"exe", a, b});
    const auto restore = [&](const std::string& path) { return t.call("restore_from_recycle_bin", {{"path", path}}); };
    // The message ends with the path asked for, which is why the checks on other paths compare
    // only its beginning.
    const Json notBinned = {{"error", "Ce fichier n'a pas été envoyé à la corbeille pendant cette session : " + b}};

    // Listed but never binned, or never listed at all: refused before the bin is asked.
    EXPECT_EQ(restore(b), notBinned);
    EXPECT_EQ(restore(elsewhere).value("error", "").starts_with("Ce fichier n'a pas été envoyé"), true);
    // The fake bin logs what it is asked, so an empty log proves that the host refused on its own
    // records.
    EXPECT_TRUE(t.bin.restored.empty());

    // Binned twice (it came back, then was dunked again): each restore takes the newest receipt.
    EXPECT_EQ(t.call("send_to_recycle_bin", {{"path", a}}), Json(true));
    EXPECT_EQ(t.call("send_to_recycle_bin", {{"path", a}}), Json(true));
    EXPECT_EQ(restore(a), Json(true));
    EXPECT_EQ(restore(a), Json(true));
    EXPECT_EQ(restore(a).value("error", "").starts_with("Ce fichier n'a pas été envoyé"), true);
    // Receipts come back newest first, 2 then 1, and each is used up by its restore; that is why
    // the third request was refused.
    EXPECT_EQ(t.bin.restored, (std::vector<std::pair<std::string, std::string>>{{a, "reçu 2"}, {a, "reçu 1"}}));

    // A close forgets what this showing binned.
    EXPECT_EQ(t.call("send_to_recycle_bin", {{"path", b}}), Json(true));
    t.call("close_overlay");
    EXPECT_EQ(restore(b), notBinned);
    // Still two: after the close, the request for b was refused without reaching the bin, although
    // b had been binned.
    EXPECT_EQ(t.bin.restored.size(), 2u);
}

TEST(Router, ARefusedRestoreSaysWhyAndStaysAskableWhileTheItemIsInTheBin) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto a = t.scratch.file("a.txt").string();
    intakeArguments(t.host, {"exe", a});
    EXPECT_EQ(t.call("send_to_recycle_bin", {{"path", a}}), Json(true));
    const auto restore = [&] { return t.call("restore_from_recycle_bin", {{"path", a}}).value("error", ""); };

    // This refusal and the next leave the item in the bin, so its receipt must be kept: the second
    // request reaches the bin only because the first did not use the receipt up.
    t.bin.refusal = Error{ErrorCode::NameTaken, {}, a};
    EXPECT_EQ(restore(), "un élément du même nom occupe déjà sa place ; il reste dans la corbeille");
    t.bin.refusal = Error{ErrorCode::NotRestored, "Entrée/sortie"};
    EXPECT_EQ(restore(), "il reste dans la corbeille (Entrée/sortie)");
    // Gone from the bin: nothing is left to ask back.
    t.bin.refusal = Error{ErrorCode::GoneFromBin};
    EXPECT_EQ(restore(), "il n'est plus dans la corbeille (vidée, ou restauré entre-temps)");
    EXPECT_TRUE(restore().starts_with("Ce fichier n'a pas été envoyé"));
    // Four requests, three of them passed to the bin. The fourth stopped at the host, because
    // GoneFromBin had dropped the receipt; the fake logs refused attempts as well.
    EXPECT_EQ(t.bin.restored.size(), 3u);
}

TEST(Router, CompleteOnboardingKeepsInstalledAsRead) {
    TestHost t;
    EXPECT_EQ(t.call("complete_onboarding"), Json(true));
    EXPECT_EQ(t.readSettings(), R"({"is_installed":false,"is_onboarded":true})");
    // Installed is now true on disk only. Completing the warm-up must start from the file as it
    // stands, or it would write back the false seen by the first call.
    t.writeSettings(R"({"is_installed":true,"is_onboarded":false})");
    EXPECT_EQ(t.call("complete_onboarding"), Json(true));
    // Repeating the command is harmless and still answers true.
    EXPECT_EQ(t.call("complete_onboarding"), Json(true));
    EXPECT_EQ(t.readSettings(), R"({"is_installed":true,"is_onboarded":true})");
}

TEST(Router, ConcurrentSettingsWritersNeverWriteBackAnOldValue) {
    // Onboarding and installation through the router at once, and
    // readers in between: every read is a whole document, and both changes survive.
    for (int round = 0; round < 20; ++round) {
        // A fresh host each round, so both members start false and the two writers race again from
        // the beginning.
        TestHost t;
        std::atomic<bool> torn{false};
        std::vector<std::thread> threads;
        threads.emplace_back([&] { t.call("complete_onboarding"); });
        threads.emplace_back([&] { t.call("install_service"); });
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&] {
                for (int k = 0; k < 20; ++k) {
                    const auto text = t.readSettings();
                    // Empty text is accepted because a reader may run before the first write has
                    // made the file. The threads only raise a flag; the verdict is given after the
                    // join.
                    if (!text.empty() && !parseSettings(text)) torn = true;
                }
            });
        // The threads hold the host and the flag by reference, so they must end before either
        // leaves scope at the end of the round.
        for (auto& th : threads) th.join();
        EXPECT_FALSE(torn);
        // If both writers read {false, false} and each wrote back its own change, the later write
        // would leave one member false. ASSERT stops at the first round where that happens.
        ASSERT_EQ(loadSettings(t.folders), (AppConfig{true, true})) << "round " << round;
    }
}

TEST(Router, OpenRecycleBinAsksTheShell) {
    TestHost t;
    // The command has no result to give, so it answers null, and the counter shows that the shell
    // was asked exactly once.
    EXPECT_EQ(t.call("open_recycle_bin"), Json(nullptr));
    EXPECT_EQ(t.bin.opened, 1);
}

TEST(Router, EventSubscriptionsGetDistinctIdsAndUnsubscribe) {
    TestHost t;
    const Json a =
        t.call("event_listen", {{"event", "hoopsweep:files_updated"}, {"target", {{"kind", "Any"}}}, {"handler", 3}});
    const Json b = t.call("event_listen",
                          {{"event", "hoopsweep:free_mode_changed"}, {"target", {{"kind", "Any"}}}, {"handler", 4}});
    ASSERT_TRUE(a.is_number_unsigned());
    ASSERT_TRUE(b.is_number_unsigned());
    EXPECT_NE(a, b);
    EXPECT_EQ(t.call("event_unlisten", {{"event", "hoopsweep:files_updated"}, {"eventId", a}}), Json(nullptr));
    // Dropping one twice, or one never given, is harmless; ids are never handed out again.
    EXPECT_EQ(t.call("event_unlisten", {{"event", "hoopsweep:files_updated"}, {"eventId", a}}), Json(nullptr));
    EXPECT_EQ(t.call("event_unlisten", {{"event", "hoopsweep:files_updated"}, {"eventId", 999u}}), Json(nullptr));
    // The target may be left out. The event is the one whose subscription was dropped above, the
    // likeliest place for an old id to be reused.
    const Json c = t.call("event_listen", {{"event", "hoopsweep:files_updated"}, {"handler", 5}});
    ASSERT_TRUE(c.is_number_unsigned());
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    // A number for the event, text for the handler and a negative id are each refused rather than
    // converted.
    EXPECT_TRUE(t.call("event_listen", {{"event", 1}, {"handler", 3}}).contains("error"));
    EXPECT_TRUE(t.call("event_listen", {{"event", "hoopsweep:files_updated"}, {"handler", "3"}}).contains("error"));
    EXPECT_TRUE(t.call("event_unlisten", {{"event", "hoopsweep:files_updated"}, {"eventId", -1}}).contains("error"));
}

TEST(Router, TheTableHoldsExactlyThePagesCommands) {
    std::vector<std::string_view> names;
    for (const Command& command : commandTable()) names.push_back(command.name);
    // The vectors are compared in order, so a new command must be added at the same position in
    // both the table and page_api::kCommands.
    EXPECT_EQ(names, std::vector<std::string_view>(page_api::kCommands.begin(), page_api::kCommands.end()));
}

TEST(HostState, ConcurrentFlipsAreNeverLost) {
    // Each flip answers the value it stored. Flips taken one after another answer
    // true, false, true, ... whatever threads they come from, so over an even number of
    // flips exactly half answer true and the mode ends where it began. Two flips that read
    // the same old value both answer the same new one: the halves no longer match, and the
    // final value is off as well when the lost flips do not pair up.
    constexpr int kThreads = 8;
    // With 8 threads this makes 8008 flips, of which exactly 4004 must answer true.
    constexpr int kFlipsEach = 1001;
    for (int round = 0; round < 5; ++round) {
        HostState state;
        std::atomic<int> answeredTrue{0};
        std::vector<std::thread> threads;
        threads.reserve(kThreads);
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&] {
                int mine = 0;
                // Counted in a local and added once at the end; touching the shared counter on
                // every flip would slow the threads and make lost flips less likely to appear.
                for (int k = 0; k < kFlipsEach; ++k) mine += state.toggleFreeMode() ? 1 : 0;
                answeredTrue += mine;
            });
        for (auto& th : threads) th.join();
        EXPECT_EQ(answeredTrue, kThreads * kFlipsEach / 2) << "round " << round;
        EXPECT_FALSE(state.freeMode()) << "round " << round;  // 8 × 1001 flips: an even number
    }
}
