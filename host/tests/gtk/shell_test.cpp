// The Linux desktop integration against a fresh user (temporary HOME and XDG folders)
// and a private session bus, both set up in main() before GLib reads them.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libnotify/notify.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "embedded_assets.h"
#include "platform/gtk/desktop.h"
#include "platform/gtk/desktop_files.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/workers.h"

using namespace hoopsweep;
using namespace hoopsweep::gtk;
namespace fs = std::filesystem;

namespace {

fs::path home;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

fs::path dataHome() { return g_get_user_data_dir(); }
fs::path configHome() { return g_get_user_config_dir(); }

// A child process with its standard output read line by line.
class Child {
public:
    explicit Child(std::vector<std::string> argv, const fs::path& cwd = {}) {
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        GError* error = nullptr;
        ok_ = g_spawn_async_with_pipes(cwd.empty() ? nullptr : cwd.c_str(), args.data(), nullptr,
                                       GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH), nullptr, nullptr, &pid_, nullptr, &out_, nullptr,
                                       &error);
        if (error) g_error_free(error);
    }
    ~Child() {
        if (!ok_) return;
        kill(pid_, SIGTERM);
        g_spawn_close_pid(pid_);
        close(out_);
    }
    // The next line, or nothing if none comes within a generous safety limit.
    std::optional<std::string> line() {
        while (true) {
            if (auto eol = buffer_.find('\n'); eol != std::string::npos) {
                std::string l = buffer_.substr(0, eol);
                buffer_.erase(0, eol + 1);
                return l;
            }
            pollfd p{out_, POLLIN, 0};
            if (out_ < 0 || poll(&p, 1, 20000) <= 0) return std::nullopt;
            char chunk[4096];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    GPid pid_ = 0;
    int out_ = -1;
    std::string buffer_;
};

const char* kExe = "/home/léa/My \"Hoop\" $weep/hoop'sweep";
const char* kIcon = "/home/léa/.local/share/hoopsweep/hoopsweep.svg";

}  // namespace

TEST(DesktopFiles, EachFileManagerGetsItsOwnForm) {
    EXPECT_EQ(nautilusScript(kExe),
              "#!/bin/sh\n"
              "# Hoopsweep: hands the selected items to Hoopsweep as full paths.\n"
              "for item do\n"
              "  case $item in\n"
              "    /*) ;;\n"
              "    *) item=$PWD/$item ;;\n"
              "  esac\n"
              "  set -- \"$@\" \"$item\"\n"
              "  shift\n"
              "done\n"
              "exec '/home/léa/My \"Hoop\" $weep/hoop'\\''sweep' \"$@\"\n");
    EXPECT_EQ(dolphinServiceMenu(kExe, kIcon),
              "[Desktop Entry]\n"
              "Type=Service\n"
              "MimeType=all/all;\n"
              "Actions=dunk;\n"
              "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
              "X-KDE-Priority=TopLevel\n"
              "\n"
              "[Desktop Action dunk]\n"
              "Name=Dunk it 🏀\n"
              "Icon=/home/léa/.local/share/hoopsweep/hoopsweep.svg\n"
              "Exec=\"/home/léa/My \\\\\"Hoop\\\\\" \\\\$weep/hoop'sweep\" %F\n");
    EXPECT_EQ(nemoAction(kExe, kIcon),
              "[Nemo Action]\n"
              "Name=Dunk it 🏀\n"
              "Exec=\"/home/léa/My \\\\\"Hoop\\\\\" \\\\$weep/hoop'sweep\" %F\n"
              "Icon-Name=/home/léa/.local/share/hoopsweep/hoopsweep.svg\n"
              "Selection=notnone\n"
              "Extensions=any;\n"
              "Quote=double\n");
    EXPECT_EQ(autostartEntry(kExe, kIcon),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Hoopsweep\n"
              "Exec=\"/home/léa/My \\\\\"Hoop\\\\\" \\\\$weep/hoop'sweep\" --background\n"
              "Icon=/home/léa/.local/share/hoopsweep/hoopsweep.svg\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
}

TEST(DesktopFiles, NoPathCanEscapeItsValueOrItsQuotes) {
    const std::vector<std::pair<std::string, std::string>> quoted = {
        {"/a b", "\"/a b\""},
        {"/a\"b", "\"/a\\\"b\""},
        {"/a`b$c", "\"/a\\`b\\$c\""},
        {"/a\\b", "\"/a\\\\b\""},
        {"/100%F", "\"/100%%F\""},
        {"/a'b;c|d&e>f", "\"/a'b;c|d&e>f\""},
    };
    for (const auto& [in, out] : quoted) EXPECT_EQ(execArgument(in), out) << in;
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"/a\nExec=evil", "/a\\nExec=evil"},
        {"/a\r\t\\", "/a\\r\\t\\\\"},
        {" lead", "\\slead"},
        {"mid dle", "mid dle"},
    };
    for (const auto& [in, out] : strings) EXPECT_EQ(desktopString(in), out) << in;
    EXPECT_EQ(shellWord("it's $(x) `y`"), "'it'\\''s $(x) `y`'");
    // A line break in the path stays inside its value in every key file written.
    // Nemo has no "%%": a percent sign in the path must not read as one of its tokens.
    GKeyFile* kf = g_key_file_new();
    const std::string nemo = nemoAction("/opt/100%F \"%U\"/hoopsweep", kIcon);
    ASSERT_TRUE(g_key_file_load_from_data(kf, nemo.data(), nemo.size(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(kf, "Nemo Action", "Exec", nullptr);
    const std::string command = std::string(exec).substr(0, std::string(exec).size() - 3);
    EXPECT_TRUE(std::string(exec).ends_with(" %F"));
    for (std::size_t at = command.find('%'); at != std::string::npos; at = command.find('%', at + 1))
        EXPECT_FALSE(g_ascii_isalpha(command[at + 1])) << command;
    gchar** argv = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(command.c_str(), nullptr, &argv, nullptr));
    EXPECT_EQ(std::string(argv[0]), "/opt/100%F \"%U\"/hoopsweep");
    g_strfreev(argv);
    g_free(exec);
    g_key_file_free(kf);

    const std::string evil = "/tmp/x\n[Desktop Entry]\nExec=/bin/evil";
    for (const std::string& text : {dolphinServiceMenu(evil, evil), nemoAction(evil, evil), autostartEntry(evil, evil)}) {
        EXPECT_EQ(text.find("\nExec=/bin/evil"), std::string::npos);
        EXPECT_EQ(text.find("\n[Desktop Entry]\nExec"), std::string::npos);
    }
}

namespace {

// A stand-in for the program at a path full of characters that quoting must survive; it
// records its arguments, one per line (NUL-separated), into $RECORD.
struct Recorder {
    fs::path exe;
    fs::path record;
    Recorder() {
        const fs::path dir = home / "bin dir" / "My \"Hoop\" $weep `x` it's \\n";
        exe = dir / "hoopsweep";
        record = home / "record";
        writeText(exe, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$RECORD.part\" && mv \"$RECORD.part\" \"$RECORD\"\n");
        fs::permissions(exe, fs::perms::owner_all);
        fs::remove(record);
        g_setenv("RECORD", record.c_str(), TRUE);
    }
    std::optional<std::vector<std::string>> args() {
        for (int i = 0; i < 400 && !fs::exists(record); ++i) g_usleep(25000);
        if (!fs::exists(record)) return std::nullopt;
        const std::string text = readFile(record);
        fs::remove(record);
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            out.push_back(text.substr(start, end - start));
        return out;
    }
};

// Launches an Exec value the way GLib's desktop-entry launcher does (GNOME's autostart and
// application menus use it); Dolphin reads Exec by the same desktop-entry rules.
void launchExec(const std::string& rawExecValue, const std::vector<std::string>& files) {
    GKeyFile* kf = g_key_file_new();
    g_key_file_set_string(kf, "Desktop Entry", "Type", "Application");
    g_key_file_set_string(kf, "Desktop Entry", "Name", "probe");
    g_key_file_set_value(kf, "Desktop Entry", "Exec", rawExecValue.c_str());
    GDesktopAppInfo* app = g_desktop_app_info_new_from_keyfile(kf);
    ASSERT_NE(app, nullptr);
    GList* list = nullptr;
    for (const auto& f : files) list = g_list_append(list, g_file_new_for_path(f.c_str()));
    GError* error = nullptr;
    EXPECT_TRUE(g_app_info_launch(G_APP_INFO(app), list, nullptr, &error)) << (error ? error->message : "");
    if (error) g_error_free(error);
    g_list_free_full(list, g_object_unref);
    g_object_unref(app);
    g_key_file_free(kf);
}

std::string rawValue(const fs::path& file, const char* group, const char* key) {
    GKeyFile* kf = g_key_file_new();
    EXPECT_TRUE(g_key_file_load_from_file(kf, file.c_str(), G_KEY_FILE_NONE, nullptr)) << file;
    gchar* value = g_key_file_get_value(kf, group, key, nullptr);
    std::string out = value ? value : "";
    g_free(value);
    g_key_file_free(kf);
    return out;
}

std::string stringValue(const fs::path& file, const char* group, const char* key) {
    GKeyFile* kf = g_key_file_new();
    EXPECT_TRUE(g_key_file_load_from_file(kf, file.c_str(), G_KEY_FILE_NONE, nullptr)) << file;
    gchar* value = g_key_file_get_string(kf, group, key, nullptr);
    std::string out = value ? value : "";
    g_free(value);
    g_key_file_free(kf);
    return out;
}

unsigned modeOf(const fs::path& p) {
    struct stat st{};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace

TEST(ShellIntegration, WritesTheActionsAndTheLoginEntryUnderTheUsersFolders) {
    GtkShellIntegration shell;
    std::string error;
    const std::optional<std::string> self = shell.executablePath(error);
    ASSERT_TRUE(self);
    EXPECT_EQ(fs::path(*self), fs::canonical("/proc/self/exe"));

    const std::string exe = "/opt/Hoop sweep/it's \"new\"/hoopsweep";
    ASSERT_EQ(shell.registerFileVerb(exe), std::nullopt);
    ASSERT_EQ(shell.registerFolderVerb(exe), std::nullopt);
    ASSERT_EQ(shell.openLoginEntryLocation(), std::nullopt);
    shell.writeLoginEntry(exe);

    const fs::path icon = dataHome() / "hoopsweep" / "hoopsweep.svg";
    const std::string iconText = icon.string();
    EXPECT_EQ(readFile(icon), loadAsset("favicon.svg")->bytes);
    const fs::path script = dataHome() / "nautilus" / "scripts" / "Dunk it 🏀";
    const fs::path service = dataHome() / "kio" / "servicemenus" / "hoopsweep-dunk.desktop";
    const fs::path nemo = dataHome() / "nemo" / "actions" / "hoopsweep-dunk.nemo_action";
    const fs::path login = configHome() / "autostart" / "hoopsweep.desktop";
    EXPECT_EQ(readFile(script), nautilusScript(exe));
    EXPECT_EQ(readFile(service), dolphinServiceMenu(exe, iconText));
    EXPECT_EQ(readFile(nemo), nemoAction(exe, iconText));
    EXPECT_EQ(readFile(login), autostartEntry(exe, iconText));
    EXPECT_EQ(modeOf(script) & 0111, 0111u);
    EXPECT_EQ(modeOf(service) & 0111, 0111u);

    // Installing again from elsewhere repairs every file.
    ASSERT_EQ(shell.registerFileVerb("/moved/hoopsweep"), std::nullopt);
    shell.writeLoginEntry("/moved/hoopsweep");
    EXPECT_EQ(readFile(script), nautilusScript("/moved/hoopsweep"));
    EXPECT_EQ(readFile(nemo), nemoAction("/moved/hoopsweep", iconText));
    EXPECT_EQ(readFile(login), autostartEntry("/moved/hoopsweep", iconText));
}

TEST(ShellIntegration, TheWarmUpDirectionsFollowTheFileManagerThatOpensFolders) {
    for (const char* id : {"org.gnome.Nautilus.desktop", "nemo.desktop", "org.kde.dolphin.desktop"})
        writeText(dataHome() / "applications" / id,
                  "[Desktop Entry]\nType=Application\nName=x\nExec=true %U\nMimeType=inode/directory;\n");
    struct Case {
        const char* choice;
        const char* directions;
    };
    for (const Case& c : {Case{"nemo.desktop", "Clic Droit -> 'Dunk it 🏀'"},
                          Case{"org.gnome.Nautilus.desktop", "Clic Droit -> Scripts ▸ 'Dunk it 🏀'"},
                          Case{"org.kde.dolphin.desktop", "Clic Droit -> 'Dunk it 🏀'"}}) {
        writeText(configHome() / "mimeapps.list", std::string("[Default Applications]\ninode/directory=") + c.choice + "\n");
        // GIO learns of the user's choice through a file monitor.
        GtkShellIntegration shell;
        std::string seen;
        for (int i = 0; i < 200 && seen != c.directions; ++i) {
            seen = shell.verbDirections();
            if (seen != c.directions) g_usleep(50000);
        }
        EXPECT_EQ(seen, c.directions) << c.choice;
    }
    fs::remove(configHome() / "mimeapps.list");
}

TEST(ShellIntegration, EveryWrittenCommandStartsExactlyThatProgram) {
    Recorder recorder;
    GtkShellIntegration shell;
    ASSERT_EQ(shell.registerFileVerb(recorder.exe.string()), std::nullopt);
    ASSERT_EQ(shell.openLoginEntryLocation(), std::nullopt);
    shell.writeLoginEntry(recorder.exe.string());

    const fs::path folder = home / "Mes fichiers";
    fs::create_directories(folder / "sous dossier");
    const std::string a = (folder / "a $(x).txt").string();
    const std::string b = (folder / "sous dossier").string();

    // GNOME Files: run in the folder shown, with names relative to it.
    {
        Child script({(dataHome() / "nautilus" / "scripts" / "Dunk it 🏀").string(), "a $(x).txt", "sous dossier",
                      "/abs/--background"},
                     folder);
        ASSERT_TRUE(script.ok());
        EXPECT_EQ(recorder.args(), (std::vector<std::string>{a, b, "/abs/--background"}));
    }
    // Dolphin: the action's Exec with the selection as %F.
    launchExec(rawValue(dataHome() / "kio" / "servicemenus" / "hoopsweep-dunk.desktop", "Desktop Action dunk", "Exec"),
               {a, b});
    EXPECT_EQ(recorder.args(), (std::vector<std::string>{a, b}));
    // Login: "--background" and nothing else.
    GDesktopAppInfo* login = g_desktop_app_info_new_from_filename((configHome() / "autostart" / "hoopsweep.desktop").c_str());
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(g_app_info_launch(G_APP_INFO(login), nullptr, nullptr, nullptr));
    g_object_unref(login);
    EXPECT_EQ(recorder.args(), (std::vector<std::string>{"--background"}));
    // Nemo: "%F" is its only token, and its shell-like reading gives back the path.
    const std::string nemoExec = stringValue(dataHome() / "nemo" / "actions" / "hoopsweep-dunk.nemo_action", "Nemo Action", "Exec");
    ASSERT_TRUE(nemoExec.ends_with(" %F"));
    const std::string command = nemoExec.substr(0, nemoExec.size() - 3);
    for (std::size_t at = command.find('%'); at != std::string::npos; at = command.find('%', at + 1))
        EXPECT_FALSE(g_ascii_isalpha(command[at + 1])) << command;
    gchar** argv = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(command.c_str(), nullptr, &argv, nullptr));
    EXPECT_EQ(g_strv_length(argv), 1u);
    EXPECT_EQ(std::string(argv[0]), recorder.exe.string());
    g_strfreev(argv);
}

TEST(ShellIntegration, FolderFailuresAreReportedButTheLoginEntryWriteIsNot) {
    GtkShellIntegration shell;
    // Something that is not a folder where a folder must be.
    const fs::path nemoDir = dataHome() / "nemo";
    fs::remove_all(nemoDir);
    writeText(nemoDir, "not a folder");
    const MaybeError failed = shell.registerFileVerb("/opt/hoopsweep");
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->empty());
    EXPECT_EQ(readFile(dataHome() / "nautilus" / "scripts" / "Dunk it 🏀"), nautilusScript("/opt/hoopsweep"));
    fs::remove(nemoDir);

    const fs::path autostart = configHome() / "autostart";
    fs::remove_all(autostart);
    writeText(autostart, "not a folder");
    EXPECT_TRUE(shell.openLoginEntryLocation());
    fs::remove(autostart);

    fs::create_directories(autostart / "hoopsweep.desktop");
    EXPECT_EQ(shell.openLoginEntryLocation(), std::nullopt);
    shell.writeLoginEntry("/opt/hoopsweep");  // fails quietly
    EXPECT_TRUE(fs::is_directory(autostart / "hoopsweep.desktop"));
    fs::remove_all(autostart);
}

namespace {

const std::string kTitle = "🏀 Hoopsweep : Échauffement requis !";

std::optional<nlohmann::json> nextNotification(Child& server) {
    auto l = server.line();
    if (!l) return std::nullopt;
    return nlohmann::json::parse(*l);
}

}  // namespace

TEST(Notifier, PostsTitleAndBodyExactlyAndSurvivesAMissingServer) {
    GtkNotifier notifier;
    // Nobody on the bus: nothing to see, nothing hangs, later notifications still go out.
    EXPECT_TRUE(notifier.notify(kTitle, "personne"));

    Child server({FAKE_NOTIFICATIONS});
    ASSERT_EQ(server.line(), "ready");
    const std::string body =
        "Dans 'Documents' : faites Ctrl + Clic sur [Dunk_Me_1.tmp] et [Dunk_Me_2.tmp] puis Clic Droit -> 'Dunk it 🏀' !";
    EXPECT_TRUE(notifier.notify(kTitle, body));
    auto seen = nextNotification(server);
    // The first one goes out on its own thread: it may still reach the server that just came.
    if (seen && (*seen)["body"] == "personne") seen = nextNotification(server);
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["summary"], kTitle);
    EXPECT_EQ((*seen)["body"], body);
    EXPECT_EQ((*seen)["icon"], "");
    EXPECT_EQ((*seen)["actions"], 0);
}

TEST(Notifier, EscapesTheBodyOnlyForAServerThatReadsMarkup) {
    GtkNotifier notifier;
    const std::string body = "Dans 'R&D <2>' : ...";
    Child server({FAKE_NOTIFICATIONS, "--markup"});
    ASSERT_EQ(server.line(), "ready");
    EXPECT_TRUE(notifier.notify(kTitle, body));
    const auto seen = nextNotification(server);
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["body"], "Dans &apos;R&amp;D &lt;2&gt;&apos; : ...");
}

TEST(CommandWorkers, StoppingWaitsForACommandThatWaitsForTheMainLoop) {
    // As at quitting: the main thread stops the workers while one of them is half way
    // through a command that needs the main loop, then answers on it.
    const std::vector<std::string> order = runOnMainThread([] {
        std::vector<std::string> seen;  // main thread only
        CommandWorkers workers(4);
        std::promise<void> started;
        workers.push([&] {
            started.set_value();
            runOnMainThread([&] { seen.push_back("window"); });
            postToMainThread([&] { seen.push_back("answer"); });
        });
        started.get_future().wait();
        workers.stop();
        workers.push([&] { seen.push_back("too late"); });
        seen.push_back("stopped");
        return seen;
    });
    EXPECT_EQ(order, (std::vector<std::string>{"window", "answer", "stopped"}));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    char pattern[] = "/tmp/hoopsweep-gtk-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    home = pattern;
    g_setenv("HOME", pattern, TRUE);
    g_setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), TRUE);
    g_setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), TRUE);
    // The machine's own applications stay out of the tests' way.
    g_setenv("XDG_DATA_DIRS", (home / "system-share").c_str(), TRUE);

    int status = 1;
    {
        Child bus({"dbus-daemon", "--session", "--nofork", "--print-address=1"});
        const std::optional<std::string> address = bus.line();
        if (!address) {
            std::fprintf(stderr, "no private session bus\n");
        } else {
            g_setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), TRUE);
            // The program runs a main loop on the default context; bus signals (a server
            // coming or going) are delivered there.
            GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
            std::thread mainLoop([loop] { g_main_loop_run(loop); });
            status = RUN_ALL_TESTS();
            // Queued, so it also ends a loop that has not started running yet.
            g_idle_add([](gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); return G_SOURCE_REMOVE; }, loop);
            mainLoop.join();
            g_main_loop_unref(loop);
        }
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return status;
}
