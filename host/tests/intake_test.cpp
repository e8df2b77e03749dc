/*
 * Follows command-line arguments into the target list: an argument is filtered, looked up on disk
 * and listed once, then described or binned. Each host test builds its own TestHost, with a
 * scratch folder for real files and fake windows, events and bin that record what was done.
 * Refused arguments are kept apart from the list and read once through take_refused_items. For a
 * second instance, the visibility of the main window decides whether the list grows or starts
 * afresh. Many tests save settings before the first intake, so that warm-up files stay out of the
 * list.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <thread>

#include "fakes.h"
#include "intake.h"
#include "lib/app.h"
#include "settings.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

namespace {

// Returned by value, so a list held by a test does not change when a later intake runs.
std::vector<std::string> targets(TestHost& t) { return t.host.state.targetsSnapshot(); }

}  // namespace

TEST(CandidatePath, TrimsSpaceThenQuotesThenApostrophes) {
    struct Case {
        std::string raw;
        std::optional<std::string> expected;
    };
    // The dash check comes after the trimming, so a quoted "--background" is dropped too, and so
    // is a bare "--". A single dash is still a path. An empty argument gives an empty string, not
    // nullopt, which leaves it to the caller to skip it.
    const std::vector<Case> cases = {
        {"  \"/tmp/a b.txt\"  ", "/tmp/a b.txt"},
        {"\xE2\x80\x83\"'/x'\"\xC2\xA0", "/x"},  // em space and no-break space are white space
        {"\"' /x '\"", " /x "},                  // white space is trimmed only once, first
        {"'\"/x\"'", "\"/x\""},                  // quotes before apostrophes
        {"--background", std::nullopt},
        {"--", std::nullopt},
        {"\"--background\"", std::nullopt},
        {"-", "-"},
        {"a", "a"},
        {"", ""},
        {"--Background", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(candidatePath(c.raw), c.expected) << c.raw;
}

TEST(Intake, KeepsExistingPathsOnceInOrder) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto a = t.scratch.file("a.txt").string();
    const auto b = t.scratch.file("B.txt").string();
    // B.txt and b.txt are two items here: duplicates are told by exact spelling, so both must end
    // up in the list.
    const auto bUpper = t.scratch.file("b.txt").string();
    // The first entry is the program itself and is not taken. Of the rest, the padded spelling
    // gives a, then b is added, the second a is a duplicate, and after the missing path and the
    // flag only bUpper is new.
    intakeArguments(t.host, {"exe", "  \"" + a + "\"  ", b, a, "/no/such/file", "--background", bUpper, "", "x"});
    // Duplicates are also caught across calls, so this one adds nothing and does not change the
    // order.
    intakeArguments(t.host, {"exe", b, a});
    EXPECT_EQ(targets(t), (std::vector<std::string>{a, b, bUpper}));
}

TEST(Intake, AnArgumentThatNamesAnItemIsTakenExactlyAsGivenAndTrimmedOnlyWhenItNamesNone) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    // Twins: a trailing space, a leading one, quotes that are part of the name.
    const auto plain = t.scratch.file("notes.txt").string();
    // Trimmed, this path would name notes.txt, which exists as well. An intake that trimmed first
    // would list the wrong file without any refusal to show for it.
    const auto spaced = t.scratch.file("notes.txt ").string();
    const auto lead = t.scratch.file(" lead.txt").string();
    t.scratch.file("lead.txt");
    const auto quoted = t.scratch.file("'cité'").string();
    t.scratch.file("cité");
    const std::string dir = t.scratch.path().string();
    intakeArguments(t.host, {"exe", spaced, dir + "/ lead.txt", quoted});
    EXPECT_EQ(targets(t), (std::vector<std::string>{spaced, lead, quoted}));

    // Nothing by that exact name: the trimmed spelling is looked for.
    t.host.state.clearTargets();
    // The first two arguments name nothing as they stand and are found once trimmed. The third is
    // missing in both spellings.
    intakeArguments(t.host, {"exe", "  \"" + plain + "\"  ", " " + dir + "/lead.txt\t", "\"" + dir + "/absent \""});
    EXPECT_EQ(targets(t), (std::vector<std::string>{plain, dir + "/lead.txt"}));
    // The refusal carries the trimmed spelling. The space before the closing quote survives,
    // because white space is trimmed before the quotes come off.
    EXPECT_EQ(t.call("take_refused_items"), (Json{{{"path", dir + "/absent "}, {"reason", "introuvable"}}}));
}

TEST(Intake, RelativePathsOfTheFirstProcessAreTakenAsFullPaths) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    // The working directory belongs to the whole process, so it is saved here and put back before
    // the lists are checked. A failed EXPECT does not leave the test, so the restoring line is
    // still reached.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(t.scratch.dir("ici"));
    t.scratch.file("ici/notes.txt");
    t.scratch.file("ici/sous/plan.txt");
    // A missing argument does not make the setup fail: the outcome is the default one, and
    // absent.txt is told only among the refused items.
    EXPECT_EQ(setupHook(t.host, {"exe", "notes.txt", "sous/plan.txt", "absent.txt"}), Outcome());
    std::filesystem::current_path(cwd);
    const std::string here = (t.scratch.path() / "ici").string();
    EXPECT_EQ(targets(t), (std::vector<std::string>{here + "/notes.txt", here + "/sous/plan.txt"}));
    EXPECT_EQ(t.call("take_refused_items"), (Json{{{"path", here + "/absent.txt"}, {"reason", "introuvable"}}}));
    // What the bin is handed is that full path.
    EXPECT_EQ(t.call("send_to_recycle_bin", {{"path", here + "/notes.txt"}}), Json(true));
    EXPECT_EQ(t.bin.moved, std::vector<std::string>{here + "/notes.txt"});
}

TEST(Intake, ANameThatIsNotUtf8IsNotTakenForItsRepairedSibling) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto latin1 = t.scratch.file("caf\xE9.txt").string();
    // EF BF BD is U+FFFD, the character that replaces a bad byte when a name is repaired.
    // Repairing the first name would give exactly this path, and a file by that name exists.
    const auto sibling = t.scratch.file("caf\xEF\xBF\xBD.txt").string();
    intakeArguments(t.host, {"exe", latin1});
    EXPECT_TRUE(targets(t).empty());
    // The bin command accepts listed paths only, so an error here shows that the repaired name did
    // not slip into the list.
    EXPECT_TRUE(t.call("send_to_recycle_bin", {{"path", sibling}}).contains("error"));
    EXPECT_TRUE(t.bin.moved.empty());
    // The sibling is valid UTF-8 in its own right and is taken when it is the one handed over.
    intakeArguments(t.host, {"exe", sibling});
    EXPECT_EQ(targets(t), (std::vector<std::string>{sibling}));
}

TEST(Intake, EveryHandedItemNotTakenIsToldOnceWithItsReason) {
    TestHost t;
    t.folders.docs = t.scratch.dir("Documents");  // not onboarded, no warm-up file there
    const auto kept = t.scratch.file("kept.txt").string();
    // A plain file, so the path file + "/inside" below cannot exist. It is told with the same
    // reason as a name that is simply missing.
    const auto file = t.scratch.file("plain").string();
    const std::string damaged = t.scratch.path().string() + "/100txt";
    const std::string latin1 = t.scratch.path().string() + "/caf\xE9.txt";
    t.scratch.file("caf\xE9.txt");
    intakeArguments(t.host,
                    {"exe", kept, damaged, "--background", kept, "", latin1, file + "/inside", "relative-missing"});
    EXPECT_EQ(targets(t), (std::vector<std::string>{kept}));
    // Four refusals in argument order. The repeated path, the flag and the empty argument are not
    // refusals and are not told. The bad byte appears as U+FFFD, and the relative name is told as
    // a full path.
    EXPECT_EQ(
        t.call("take_refused_items"),
        (Json{{{"path", damaged}, {"reason", "introuvable"}},
              {{"path", t.scratch.path().string() + "/caf\uFFFD.txt"}, {"reason", "nom illisible (encodage invalide)"}},
              {{"path", file + "/inside"}, {"reason", "introuvable"}},
              {{"path", (std::filesystem::current_path() / "relative-missing").string()}, {"reason", "introuvable"}}}));
    // Each once; a close or a fresh session forgets those not yet taken.
    EXPECT_EQ(t.call("take_refused_items"), Json::array());
    // Leaves one refusal untaken, so that closing the overlay has something to forget.
    intakeArguments(t.host, {"exe", damaged});
    EXPECT_EQ(t.call("close_overlay"), Json(nullptr));
    EXPECT_EQ(t.call("take_refused_items"), Json::array());
}

// A whole folder's worth at once is checked and described on several threads: the list and
// the records still follow the arguments' order, each item once, each refusal told in order.
TEST(Intake, ALongListKeepsItsOrderThroughIntakeAndDescription) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    std::vector<std::string> args{"exe"};
    std::vector<std::string> expected;
    Json refused = Json::array();
    for (int i = 0; i < 2500; ++i) {
        const std::string name = "f" + std::to_string(i) + ".bin";
        // Every seventh name is never created: 3, 10, 17 and so on, 357 of the 2500, which leaves
        // 2143 files to list.
        if (i % 7 == 3) {
            args.push_back((t.scratch.path() / name).string());
            refused.push_back({{"path", args.back()}, {"reason", "introuvable"}});
        } else {
            // The size is a whole number of KiB taken from the index, so each record can later be
            // matched to its own file: f123.bin gets 23 KiB.
            args.push_back(t.scratch.file(name, static_cast<std::size_t>(i % 50) * 1024).string());
            expected.push_back(args.back());
        }
        // Repeats f0.bin again and again among the new names. The first repeat comes at i = 5,
        // when expected already holds f0.bin, so front() is valid.
        if (i % 11 == 5) args.push_back(expected.front());
    }
    intakeArguments(t.host, args);
    ASSERT_EQ(targets(t), expected);
    EXPECT_EQ(t.call("take_refused_items"), refused);
    const std::vector<FileInfo> infos = describeTargets(t.host);
    // Must stop the test on a mismatch, because the loop below indexes expected by the position in
    // infos.
    ASSERT_EQ(infos.size(), expected.size());
    for (std::size_t k = 0; k < infos.size(); ++k) {
        EXPECT_EQ(infos[k].path, expected[k]);
        // The name comes without its extension, so "f123" gives 123, and 123 % 50 is the 23 KiB
        // written above. A record paired with another file's size would show here.
        EXPECT_EQ(static_cast<std::uint64_t>(std::stoi(infos[k].name.substr(1)) % 50), infos[k].size_kb);
    }
}

TEST(Intake, BackgroundIsNeverAPathEvenWhenSuchAFileExists) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(t.scratch.path());
    // With the file present in the working directory, a check for existence alone would accept the
    // argument. The flag has to be recognised before the disk is asked.
    t.scratch.file("--background");
    intakeArguments(t.host, {"exe", "--background"});
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(targets(t).empty());
}

TEST(Intake, AddsExistingWarmUpFilesOnlyWhileNotOnboarded) {
    TestHost t;
    // No settings have been saved at this point, which counts as not onboarded.
    t.folders.docs = t.scratch.dir("Documents");
    t.scratch.file("Documents/Dunk_Me_1.tmp", 30);
    // The only argument is refused, yet the warm-up file is still added: it does not depend on
    // what the arguments bring.
    intakeArguments(t.host, {"exe", "/missing"});
    EXPECT_EQ(targets(t), (std::vector<std::string>{(*t.folders.docs / "Dunk_Me_1.tmp").string()}));

    t.host.state.clearTargets();
    // The warm-up file is still on disk, so it is these settings that keep it out this time.
    saveSettings(t.folders, AppConfig{false, true});
    intakeArguments(t.host, {"exe"});
    EXPECT_TRUE(targets(t).empty());
}

TEST(Intake, WarmUpFallsBackToTheDesktop) {
    TestHost t;
    t.folders.desk = t.scratch.dir("Desktop");
    t.scratch.file("Desktop/Dunk_Me_1.tmp");
    t.scratch.file("Desktop/Dunk_Me_2.tmp");
    // Both warm-up files are picked up from the desktop folder, without any path among the
    // arguments.
    intakeArguments(t.host, {"exe"});
    EXPECT_EQ(targets(t).size(), 2u);
}

TEST(SecondInstance, HiddenOverlayStartsAFreshListVisibleOneAppends) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto a = t.scratch.file("a").string(), b = t.scratch.file("b").string(), c = t.scratch.file("c").string();
    intakeArguments(t.host, {"exe", a});

    t.windows.main.visible = true;
    onSecondInstance(t.host, {"exe", b}, "/");
    EXPECT_EQ(targets(t), (std::vector<std::string>{a, b}));

    t.windows.main.visible = false;
    // Forgets the steps of the first call, so the check below sees those of the second alone.
    t.windows.main.ops.clear();
    onSecondInstance(t.host, {"exe", c}, "/");
    EXPECT_EQ(targets(t), (std::vector<std::string>{c}));
    // Visibility has to be asked before anything is shown: once the window is up, a fresh session
    // could no longer be told from a running one.
    EXPECT_EQ(t.windows.main.ops,
              (std::vector<std::string>{"is_visible", "unminimize", "fullscreen", "show", "focus"}));
    // One event for each second instance and none for the plain intake. The size is asserted first
    // because the next line reads the second entry.
    ASSERT_EQ(t.events.emitted.size(), 2u);
    EXPECT_EQ(t.events.emitted[1], (std::pair<std::string, Json>{"hoopsweep:files_updated", nullptr}));
}

TEST(SecondInstance, FailedVisibilityQueryAppendsAndEventComesEvenWithNothingNew) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto a = t.scratch.file("a").string();
    intakeArguments(t.host, {"exe", a});
    // When visibility cannot be known, the list is kept: appending loses nothing, while a fresh
    // start would drop a.
    t.windows.main.visibilityQueryFails = true;
    t.windows.main.everythingFails = true;
    onSecondInstance(t.host, {"exe", "/missing"}, "/");
    EXPECT_EQ(targets(t), (std::vector<std::string>{a}));
    EXPECT_EQ(t.events.emitted.size(), 1u);
    EXPECT_EQ(t.windows.main.ops.size(), 5u);  // every step still attempted
}

TEST(SecondInstance, RelativePathsNameTheSecondInstancesOwnFiles) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    // The same relative name exists in this process's folder and in the second instance's folder:
    // only the second instance's own file may be listed.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(t.scratch.dir("first"));
    t.scratch.file("first/notes.txt");
    const auto theirs = t.scratch.file("theirs/notes.txt").string();
    // The working directory handed over is the base for the relative name. Resolved against this
    // process's folder, it would find first/notes.txt, which exists too.
    onSecondInstance(t.host, {"exe", "notes.txt", "--background"}, (t.scratch.path() / "theirs").string());
    std::filesystem::current_path(cwd);
    EXPECT_EQ(targets(t), (std::vector<std::string>{theirs}));
}

TEST(SecondInstance, ABatchActsLikeOneByOneWithOneEventAndOneBringUp) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto old = t.scratch.file("old").string(), a = t.scratch.file("a").string(), b = t.scratch.file("b").string();
    intakeArguments(t.host, {"exe", old});
    t.windows.main.visible = false;
    // The first entry drops old and lists a, the second adds b and skips the repeated a, and the
    // third brings nothing but the flag.
    onSecondInstances(t.host, {{{"exe", a}, "/"}, {{"exe", b, a}, "/"}, {{"exe", "--background"}, "/"}});
    // Only the first of the batch starts the fresh session; the others join it.
    EXPECT_EQ(targets(t), (std::vector<std::string>{a, b}));
    EXPECT_EQ(t.events.emitted.size(), 1u);
    EXPECT_EQ(t.windows.main.ops,
              (std::vector<std::string>{"is_visible", "unminimize", "fullscreen", "show", "focus"}));
}

TEST(SecondInstance, ABatchArrivingWhileTheOverlayIsOnItsWayUpJoinsThatSession) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto a = t.scratch.file("a").string(), b = t.scratch.file("b").string();
    t.windows.main.visible = false;
    EXPECT_TRUE(intakeSecondInstances(t.host, {{{"exe", a}, "/"}}));
    // Still hidden: the overlay waits for the page. The next batch must not start afresh.
    EXPECT_TRUE(intakeSecondInstances(t.host, {{{"exe", b}, "/"}}, true));
    EXPECT_EQ(targets(t), (std::vector<std::string>{a, b}));
    EXPECT_EQ(t.events.emitted.size(), 2u);
    // Bringing the overlay up is left to the caller.
    EXPECT_EQ(t.windows.main.ops, std::vector<std::string>{"is_visible"});
    // An empty batch returns false, so the caller has nothing to bring up, and no event is sent.
    EXPECT_FALSE(intakeSecondInstances(t.host, {}));
    EXPECT_EQ(t.events.emitted.size(), 2u);
}

TEST(SecondInstance, MissingWindowCountsAsFresh) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    intakeArguments(t.host, {"exe", t.scratch.file("a").string()});
    // With no window there is no running session to join: the list is emptied and the event is
    // still sent.
    t.windows.present = false;
    onSecondInstance(t.host, {"exe"}, "/");
    EXPECT_TRUE(targets(t).empty());
    EXPECT_EQ(t.events.emitted.size(), 1u);
}

TEST(Intake, ConcurrentIntakesAndClearsLoseAndDoubleNothing) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    std::vector<std::string> files;
    files.reserve(64);
    for (int i = 0; i < 64; ++i) files.push_back(t.scratch.file("f" + std::to_string(i)).string());
    std::vector<std::thread> threads;
    threads.reserve(64);
    for (int i = 0; i < 64; ++i) {
        // The index is captured by value, because the loop changes it while the threads run.
        threads.emplace_back([&, i] {
            // Everyone brings its own file and one shared file.
            intakeArguments(t.host, {"exe", files[i], files[0]});
        });
    }
    for (auto& th : threads) th.join();
    auto listed = targets(t);
    // The threads finish in no fixed order, so both lists are sorted and only their contents are
    // compared.
    std::sort(listed.begin(), listed.end());
    auto expected = files;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    // Clears racing with intakes: whatever survives is a duplicate-free subset.
    threads.clear();
    for (int i = 0; i < 32; ++i) {
        threads.emplace_back([&, i] {
            // Eight of the 32 threads clear the list. The others bring two neighbouring files
            // each, so some paths arrive from two threads: files[2] comes from threads 1 and 2.
            if (i % 4 == 0) t.host.state.clearTargets();
            else intakeArguments(t.host, {"exe", files[i], files[i + 1]});
        });
    }
    for (auto& th : threads) th.join();
    listed = targets(t);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
}

// One row of the table: make creates the item in the scratch folder, or leaves it missing, and
// returns the path to describe. The other fields are what the record must hold.
struct FileInfoCase {
    const char* label;
    std::function<std::string(ScratchDir&)> make;
    std::string name;
    std::string ext;
    std::optional<std::uint64_t> sizeKb;  // empty: as the file system reports the folder entry
};

TEST(DescribeFile, NamesExtensionsAndSizes) {
    // Sizes are whole KiB rounded down: 3000 bytes give 2 and 1023 give 0. Only the last dot
    // splits a name, a leading dot does not, and case is kept. A folder has the extension "dir"
    // and keeps its dots, while a vanished file counts as 1 KiB.
    const std::vector<FileInfoCase> cases = {
        {"folder", [](ScratchDir& s) { return s.dir("Photos").string(); }, "Photos", "dir", std::nullopt},
        {"folder with a dot", [](ScratchDir& s) { return s.dir("v1.2").string(); }, "v1.2", "dir", std::nullopt},
        {"double extension", [](ScratchDir& s) { return s.file("archive.tar.gz", 3000).string(); }, "archive.tar", "gz",
         2},
        {"dot file", [](ScratchDir& s) { return s.file(".gitignore", 10).string(); }, ".gitignore", "", 0},
        {"1023 bytes", [](ScratchDir& s) { return s.file("a.bin", 1023).string(); }, "a", "bin", 0},
        {"2048 bytes", [](ScratchDir& s) { return s.file("b.BIN", 2048).string(); }, "b", "BIN", 2},
        {"no extension", [](ScratchDir& s) { return s.file("README", 5).string(); }, "README", "", 0},
        {"trailing dot", [](ScratchDir& s) { return s.file("x.", 5).string(); }, "x", "", 0},
        {"vanished", [](ScratchDir& s) { return (s.path() / "gone.pdf").string(); }, "gone", "pdf", 1},
        {"symlink to a folder",
         [](ScratchDir& s) {
             // A link to a folder is split like a file name, into "link" and "d", and does not get
             // "dir". Its size is still the target's, since ::stat follows links.
             auto link = s.path() / "link.d";
             std::filesystem::create_directory_symlink(s.dir("target"), link);
             return link.string();
         },
         "link", "d", std::nullopt},
        {"invalid UTF-8", [](ScratchDir& s) { return s.file("caf\xE9.txt", 1).string(); }, "caf\xEF\xBF\xBD", "txt", 0},
        {"root", [](ScratchDir&) { return std::string("/"); }, "", "dir", std::nullopt},
    };
    for (const auto& c : cases) {
        ScratchDir scratch;
        const std::string path = c.make(scratch);
        const FileInfo info = describeFile(path);
        // The path keeps its exact bytes even where the name is repaired, so it still leads to the
        // file on disk.
        EXPECT_EQ(info.path, path) << c.label;
        EXPECT_EQ(info.name, c.name) << c.label;
        EXPECT_EQ(info.ext, c.ext) << c.label;
        if (c.sizeKb) EXPECT_EQ(info.size_kb, *c.sizeKb) << c.label;
        else {
            // Folder sizes differ between file systems, so the expected value is read here and
            // rounded down in the same way.
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0) << c.label;
            EXPECT_EQ(info.size_kb, static_cast<std::uint64_t>(st.st_size) / 1024) << c.label;
        }
    }
}

TEST(RecycleBin, RefusesPathsOutsideTheTargetListAndTouchesNothing) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, true});
    const auto listed = t.scratch.file("listed.txt").string();
    const auto other = t.scratch.file("other.txt").string();
    intakeArguments(t.host, {"exe", listed});

    // The file exists, so the refusal can only come from its absence from the list.
    EXPECT_TRUE(t.call("send_to_recycle_bin", {{"path", other}}).contains("error"));
    EXPECT_TRUE(t.bin.moved.empty());

    EXPECT_EQ(t.call("send_to_recycle_bin", {{"path", listed}}), Json(true));
    EXPECT_EQ(t.bin.moved, (std::vector<std::string>{listed}));
    // Still listed afterwards.
    EXPECT_EQ(targets(t), (std::vector<std::string>{listed}));
}
