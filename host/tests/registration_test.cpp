#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "fakes.h"
#include "intake.h"
#include "messages.h"
#include "registration.h"
#include "settings.h"
#include "warmup.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

namespace {

// Reads in binary so that contents compare byte for byte. A file that cannot be opened reads as an
// empty string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::string> kAllSteps = {"executable", "file_verb:/opt/hoopsweep/hoopsweep",
                                            "folder_verb:/opt/hoopsweep/hoopsweep", "login_location",
                                            "login_entry:/opt/hoopsweep/hoopsweep"};

const char* kBody =
    "Dans 'Documents' : faites Ctrl + Clic sur [Dunk_Me_1.tmp] et [Dunk_Me_2.tmp] puis Clic Droit -> 'Dunk it 🏀' !";

// A host whose documents folder exists inside the scratch directory, so the warm-up has somewhere
// to write. warmUpFile() dereferences that folder and must not be called after a test resets it.
struct InstallHost : TestHost {
    InstallHost() { folders.docs = scratch.dir("home/Documents"); }
    std::filesystem::path warmUpFile(int i) const { return *folders.docs / kWarmUpFileNames[i]; }
};

}  // namespace

TEST(InstallService, FirstInstallationDoesEveryStepInOrder) {
    InstallHost t;
    // A target is taken in before the installation so that the last check can show the list of
    // targets is left as it was.
    const std::string file = t.scratch.file("kept.txt").string();
    intakeArguments(t.host, {"exe", file});

    EXPECT_EQ(t.call("install_service"), Json(true));

    EXPECT_EQ(t.shell.calls, kAllSteps);
    EXPECT_EQ(t.readSettings(), R"({"is_installed":true,"is_onboarded":false})");
    EXPECT_EQ(readFile(t.warmUpFile(0)), "Fichier 1 temporaire Hoopsweep");
    EXPECT_EQ(readFile(t.warmUpFile(1)), "Fichier 2 temporaire Hoopsweep");
    // The 30 bytes are exactly the sentence, which rules out a trailing newline or a terminator in
    // the file.
    EXPECT_EQ(readFile(t.warmUpFile(0)).size(), 30u);
    ASSERT_EQ(t.notifier.shown.size(), 1u);
    EXPECT_EQ(t.notifier.shown[0].first, "🏀 Hoopsweep : Échauffement requis !");
    EXPECT_EQ(t.notifier.shown[0].second, kBody);
    // Fullscreen only: the window is not shown, hidden or focused, and nothing reaches the page.
    EXPECT_EQ(t.windows.main.ops, std::vector<std::string>{"fullscreen"});
    EXPECT_TRUE(t.events.emitted.empty());
    EXPECT_EQ(t.host.state.targetsSnapshot(), std::vector<std::string>{file});
}

TEST(InstallService, AnOnboardedUserGetsNoWarmUpAndStaysOnboarded) {
    InstallHost t;
    // Starts as not installed but onboarded. The installation must set the first flag and keep the
    // second, which is also what suppresses the warm-up.
    saveSettings(t.folders, AppConfig{false, true});
    EXPECT_EQ(t.call("install_service"), Json(true));
    EXPECT_EQ(t.readSettings(), R"({"is_installed":true,"is_onboarded":true})");
    EXPECT_FALSE(std::filesystem::exists(t.warmUpFile(0)));
    EXPECT_FALSE(std::filesystem::exists(t.warmUpFile(1)));
    EXPECT_TRUE(t.notifier.shown.empty());
    EXPECT_EQ(t.windows.main.ops, std::vector<std::string>{"fullscreen"});
}

TEST(InstallService, TheFirstFailingStepEndsTheCallWithItsText) {
    struct Case {
        std::string failing;
        std::size_t stepsRun;
    };
    for (const Case& c :
         std::vector<Case>{{"executable", 1}, {"file_verb", 2}, {"folder_verb", 3}, {"login_location", 4}}) {
        InstallHost t;
        t.shell.failures[c.failing] = "Accès refusé.";
        EXPECT_EQ(t.call("install_service"), (Json{{"error", "Accès refusé."}})) << c.failing;
        EXPECT_EQ(t.shell.calls, std::vector<std::string>(kAllSteps.begin(), kAllSteps.begin() + c.stepsRun))
            << c.failing;
        EXPECT_FALSE(std::filesystem::exists(t.settingsFile())) << c.failing;
        EXPECT_FALSE(std::filesystem::exists(t.warmUpFile(0))) << c.failing;
        EXPECT_TRUE(t.notifier.shown.empty()) << c.failing;
        EXPECT_TRUE(t.windows.main.ops.empty()) << c.failing;
    }
}

// The last step is the exception to the rule above: it is attempted and recorded, but its failure
// neither ends the call nor changes the answer.
TEST(InstallService, TheLoginEntryWriteFailsSilently) {
    InstallHost t;
    t.shell.failures["login_entry"] = "Accès refusé.";
    EXPECT_EQ(t.call("install_service"), Json(true));
    EXPECT_EQ(t.shell.calls, kAllSteps);
    EXPECT_EQ(t.readSettings(), R"({"is_installed":true,"is_onboarded":false})");
}

TEST(InstallService, AWarmUpThatCannotBeMadeLeavesTheInstallationDoneAndTheNoticeNamesTheFolder) {
    struct Case {
        const char* label;
        std::function<void(InstallHost&)> make;
        std::function<std::string(InstallHost&)> notice;
    };
    const std::vector<Case> cases = {
        {"a file that cannot be written",
         [](InstallHost& t) { std::filesystem::create_directories(t.warmUpFile(1) / "kept"); },
         [](InstallHost& t) {
             return "Hoopsweep est installé, mais les fichiers d'échauffement n'ont pas pu être écrits dans « " +
                    t.folders.docs->string() + " » (" + std::make_error_code(std::errc::is_a_directory).message() +
                    ").";
         }},
        {"neither Documents nor the Desktop there",
         [](InstallHost& t) {
             t.folders.docs = t.scratch.path() / "home/Documents absent";
             t.folders.desk = t.scratch.path() / "home/Bureau absent";
         },
         [](InstallHost& t) {
             return "Hoopsweep est installé, mais les fichiers d'échauffement n'ont pas pu être écrits dans « " +
                    t.folders.docs->string() + " » : ce dossier n'existe pas.";
         }},
        {"no folder known at all", [](InstallHost& t) { t.folders.docs.reset(); },
         [](InstallHost&) {
             return std::string(
                 "Hoopsweep est installé, mais il n'a trouvé ni dossier Documents ni Bureau pour les "
                 "fichiers d'échauffement.");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InstallHost t;
        c.make(t);
        EXPECT_EQ(t.call("install_service"), (Json{{"notice", c.notice(t)}}));
        EXPECT_EQ(t.shell.calls, kAllSteps);
        EXPECT_EQ(t.call("get_app_status"), (Json{{"is_installed", true}, {"is_onboarded", false}}));
        // The notification would send the user looking for files that are not there.
        EXPECT_TRUE(t.notifier.shown.empty());
        EXPECT_EQ(t.windows.main.ops, std::vector<std::string>{"fullscreen"});
    }
}

TEST(InstallService, AMissingDocumentsFolderSendsTheWarmUpToTheDesktop) {
    // The desktop names a Documents folder that is not there (GLib hands it out all the same).
    InstallHost t;
    std::filesystem::remove(*t.folders.docs);
    t.folders.desk = t.scratch.dir("home/Bureau");
    EXPECT_EQ(t.call("install_service"), Json(true));
    EXPECT_EQ(readFile(*t.folders.desk / "Dunk_Me_1.tmp"), "Fichier 1 temporaire Hoopsweep");
    EXPECT_FALSE(std::filesystem::exists(*t.folders.docs));
    ASSERT_EQ(t.notifier.shown.size(), 1u);
    EXPECT_EQ(t.notifier.shown[0].second, warmUpBody("Bureau", "Clic Droit -> 'Dunk it 🏀'"));
    // The next start finds them there.
    t.host.state.clearTargets();
    intakeArguments(t.host, {"exe"});
    EXPECT_EQ(t.host.state.targetsSnapshot(), (std::vector<std::string>{(*t.folders.desk / "Dunk_Me_1.tmp").string(),
                                                                        (*t.folders.desk / "Dunk_Me_2.tmp").string()}));
}

TEST(InstallService, RunsAgainWhilePendingAndStopsTheWarmUpOnceOnboarded) {
    InstallHost t;
    t.windows.present = false;  // a missing window is skipped
    EXPECT_EQ(t.call("install_service"), Json(true));
    { std::ofstream(t.warmUpFile(0), std::ios::binary) << "changed by the user"; }
    // The program's path changes between the two installations, so the second one has to register
    // the new path instead of keeping the old.
    t.shell.exe = "/moved/hoopsweep";

    EXPECT_EQ(t.call("install_service"), Json(true));
    // The repeated warm-up writes the file afresh, over the user's text.
    EXPECT_EQ(readFile(t.warmUpFile(0)), "Fichier 1 temporaire Hoopsweep");
    EXPECT_EQ(t.notifier.shown.size(), 2u);
    EXPECT_EQ(t.shell.calls.back(), "login_entry:/moved/hoopsweep");
    EXPECT_EQ(t.readSettings(), R"({"is_installed":true,"is_onboarded":false})");

    EXPECT_EQ(t.call("complete_onboarding"), Json(true));
    // Removing one file makes a third warm-up visible: if it ran, the file would be back and a
    // third notification posted.
    std::filesystem::remove(t.warmUpFile(1));
    EXPECT_EQ(t.call("install_service"), Json(true));
    EXPECT_EQ(t.notifier.shown.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(t.warmUpFile(1)));
    EXPECT_EQ(t.readSettings(), R"({"is_installed":true,"is_onboarded":true})");
}

// Documents wins when both folders exist, and the desktop is used only without it. The
// notification must name the folder that was really used, so the second case expects "Bureau" in
// its text.
TEST(WarmUp, FallsBackToTheDesktopAndNamesTheFolderItUsed) {
    struct Case {
        bool documents;
        bool desktop;
        std::string expectedFolder;  // "" when there is none
    };
    for (const Case& c : std::vector<Case>{{true, true, "Documents"}, {false, true, "Bureau"}, {false, false, ""}}) {
        TestHost t;
        if (c.documents) t.folders.docs = t.scratch.dir("Documents");
        if (c.desktop) t.folders.desk = t.scratch.dir("Bureau");
        // An empty optional means that the warm-up succeeded; otherwise it holds the error text.
        const std::optional<std::string> result = failureText(runWarmUp(t.host));
        if (c.expectedFolder.empty()) {
            EXPECT_EQ(result, "Dossier introuvable");
            EXPECT_TRUE(t.notifier.shown.empty());
            continue;
        }
        EXPECT_EQ(result, std::nullopt);
        EXPECT_EQ(readFile(t.scratch.path() / c.expectedFolder / "Dunk_Me_2.tmp"), "Fichier 2 temporaire Hoopsweep");
        ASSERT_EQ(t.notifier.shown.size(), 1u);
        EXPECT_EQ(t.notifier.shown[0].second, warmUpBody(c.expectedFolder, "Clic Droit -> 'Dunk it 🏀'"));
    }
}

// Opening the name for writing would follow the link and overwrite precious.txt. The link itself
// has to be replaced by a regular file, leaving its target with "keep".
TEST(WarmUp, ReplacesALinkPlantedUnderAFileNameInsteadOfWritingThroughIt) {
    TestHost t;
    t.folders.docs = t.scratch.dir("Documents");
    const auto precious = t.scratch.file("precious.txt");
    { std::ofstream(precious, std::ios::binary) << "keep"; }
    std::filesystem::create_symlink(precious, *t.folders.docs / "Dunk_Me_1.tmp");
    EXPECT_EQ(runWarmUp(t.host), Outcome());
    EXPECT_EQ(readFile(precious), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(*t.folders.docs / "Dunk_Me_1.tmp"));
    EXPECT_EQ(readFile(*t.folders.docs / "Dunk_Me_1.tmp"), "Fichier 1 temporaire Hoopsweep");
}

TEST(WarmUp, FilesThatCannotBeWrittenFailItAndNothingIsPosted) {
    struct Case {
        const char* label;
        std::function<std::filesystem::path(ScratchDir&)> folder;
        const char* error;  // nullptr: the system's reason
    };
    const std::vector<Case> cases = {
        {"a folder that is not there", [](ScratchDir& s) { return s.path() / "Desktop"; }, "Dossier introuvable"},
        {"a file where the folder should be", [](ScratchDir& s) { return s.file("Documents"); }, "Dossier introuvable"},
        {"a folder in place of the second file",
         [](ScratchDir& s) {
             const auto dir = s.dir("Documents");
             std::filesystem::create_directories(dir / "Dunk_Me_2.tmp" / "kept");
             return dir;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        TestHost t;
        t.folders.docs = c.folder(t.scratch);
        const std::optional<std::string> result = failureText(runWarmUp(t.host));
        ASSERT_TRUE(result) << c.label;
        if (c.error) EXPECT_EQ(*result, c.error) << c.label;
        else
            EXPECT_EQ(*result, "Impossible d'écrire dans « " + t.folders.docs->string() + " » (" +
                                   std::make_error_code(std::errc::is_a_directory).message() + ")")
                << c.label;
        EXPECT_TRUE(t.notifier.shown.empty()) << c.label;
    }
}

TEST(WarmUp, TheNotificationSaysWhereThisShellsFileManagerShowsTheVerb) {
    InstallHost t;
    t.shell.directions = "Clic Droit -> Scripts ▸ 'Dunk it 🏀'";
    EXPECT_EQ(t.call("install_service"), Json(true));
    ASSERT_EQ(t.notifier.shown.size(), 1u);
    EXPECT_EQ(
        t.notifier.shown[0].second,
        "Dans 'Documents' : faites Ctrl + Clic sur [Dunk_Me_1.tmp] et [Dunk_Me_2.tmp] puis Clic Droit -> Scripts ▸ "
        "'Dunk it 🏀' !");
}

TEST(WarmUp, ANotificationThatFailsIsDroppedAndTheWarmUpStillCounts) {
    InstallHost t;
    // The refusing notifier still records what it was asked to show, so attempts can be counted:
    // one from the direct warm-up, a second from the installation.
    t.notifier.refuses = true;
    EXPECT_EQ(runWarmUp(t.host), Outcome());
    ASSERT_EQ(t.notifier.shown.size(), 1u);

    // Through the installation: it succeeds, the files are there, and nothing else changes.
    EXPECT_EQ(t.call("install_service"), Json(true));
    EXPECT_EQ(t.shell.calls, kAllSteps);
    EXPECT_EQ(readFile(t.warmUpFile(0)), "Fichier 1 temporaire Hoopsweep");
    EXPECT_EQ(readFile(t.warmUpFile(1)), "Fichier 2 temporaire Hoopsweep");
    ASSERT_EQ(t.notifier.shown.size(), 2u);
    EXPECT_EQ(t.notifier.shown[1], (std::pair<std::string, std::string>{"🏀 Hoopsweep : Échauffement requis !", kBody}));
    EXPECT_EQ(t.readSettings(), R"({"is_installed":true,"is_onboarded":false})");
    EXPECT_EQ(t.windows.main.ops, std::vector<std::string>{"fullscreen"});
    EXPECT_TRUE(t.events.emitted.empty());
}

TEST(WarmUp, FolderDisplayNameIsTheLastComponent) {
    const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {"/home/léa/Documents", "Documents"},
        {"/home/léa/Mes documents/", "Mes documents"},
        {"/", ""},
        {"relative/Bureau", "Bureau"},
        {"/home/x/\xFF"
         "bad",
         "\xEF\xBF\xBD"
         "bad"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(folderDisplayName(path), name) << path;
}

TEST(Uninstall, TheReportSaysWhatWentWhatStayedAndWhatFailed) {
    struct Case {
        RemovalReport report;
        std::string text;
    };
    const std::vector<Case> cases = {
        {{},
         "Rien à supprimer : Hoopsweep n'était pas installé pour cet utilisateur.\n"
         "\nLes réglages et vos fichiers sont conservés.\n"},
        {{{"/a", "/b"}, {"/c"}, {}},
         "Hoopsweep est désinstallé.\n"
         "\nSupprimé :\n  - /a\n  - /b\n"
         "\nLaissé en place (modifié depuis l'installation) :\n  - /c\n"
         "\nLes réglages et vos fichiers sont conservés.\n"},
        {{{"/a"}, {}, {Error{ErrorCode::System, "Permission non accordée", "/d"}}},
         "Désinstallation incomplète de Hoopsweep.\n"
         "\nSupprimé :\n  - /a\n"
         "\nNon supprimé :\n  - /d : Permission non accordée\n"
         "\nLes réglages et vos fichiers sont conservés.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(removalReportText(c.report), c.text);
}
