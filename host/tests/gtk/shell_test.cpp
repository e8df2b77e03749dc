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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../fakes.h"
#include "commands.h"
#include "embedded_assets.h"
#include "intake.h"
#include "messages.h"
#include "platform/gtk/shell.h"
#include "platform/gtk/desktop_files.h"
#include "platform/gtk/ui_thread.h"
#include "platform/gtk/thunar_actions.h"
#include "settings.h"
#include "worker_pool.h"

using namespace hoopsweep;
using namespace hoopsweep::gtk;
namespace fs = std::filesystem;

namespace {

// The text the user would read for a failure; empty on success.
std::optional<std::string> failureText(const Outcome& outcome) {
    if (outcome) return std::nullopt;
    return errorText(outcome.error());
}

// Root of the temporary user that the tests share. It is empty until main() has created the
// folder, so nothing at namespace scope may build a path from it: those initialisers run earlier.
fs::path home;

// A file that is missing or can't be opened reads as an empty string, the same as an empty file.
// Tests that care about the difference ask fs::exists as well.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the missing parent folders, then replaces the whole content. The temporary stream is
// closed at the end of its statement, so the file is complete when the function returns.
// create_directories throws when a plain file stands where a parent folder should be.
void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// GLib works out the user folders once per process and keeps the answer. These two therefore
// follow the temporary home only because main() sets the XDG variables before the first call.
fs::path dataHome() { return g_get_user_data_dir(); }
fs::path configHome() { return g_get_user_config_dir(); }

// A child process with its standard output read line by line.
class Child {
public:
    // argv is taken by value because GLib wants mutable, null-terminated char pointers, and
    // a.data() points into these strings while the spawn runs. An empty cwd means the parent's own
    // working folder.
    explicit Child(std::vector<std::string> argv, const fs::path& cwd = {}) {
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        GError* error = nullptr;
        // The null environment lets the child inherit this process's one, which is how RECORD and
        // the file managers' selection variables, set with g_setenv, reach the scripts. The path
        // search is needed for the bare name "dbus-daemon". If the spawn fails, ok_ is false and
        // out_ stays -1.
        ok_ = g_spawn_async_with_pipes(cwd.empty() ? nullptr : cwd.c_str(), args.data(), nullptr,
                                       GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH), nullptr, nullptr,
                                       &pid_, nullptr, &out_, nullptr, &error);
        if (error) g_error_free(error);
    }
    // Leaves at once when nothing was started: pid_ would still be 0, and kill(0, SIGTERM) signals
    // the caller's whole process group, the test program included. Since the child is terminated
    // here, a test has to collect its result while the Child is still in scope.
    ~Child() {
        if (!ok_) return;
        kill(pid_, SIGTERM);
        g_spawn_close_pid(pid_);
        close(out_);
    }
    // The next line, or nothing if none comes within a generous safety limit.
    std::optional<std::string> line() {
        // Serves a line from buffer_ before touching the pipe, because one read can bring several.
        // If "ready\n{..}\n" arrives at once, the first call returns "ready" and the second
        // returns "{..}" without polling.
        while (true) {
            if (auto eol = buffer_.find('\n'); eol != std::string::npos) {
                std::string l = buffer_.substr(0, eol);
                buffer_.erase(0, eol + 1);
                return l;
            }
            pollfd p{out_, POLLIN, 0};
            // The 20 seconds count for each wait, not for the whole line. A child that never
            // started has out_ at -1 and gives nothing straight away. At end of output read
            // returns 0, and an unfinished last line is dropped.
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
    // Bytes already read from the pipe but not yet returned by line().
    std::string buffer_;
};

const char* kExe = "/home/léa/My \"Hoop\" $weep/hoop'sweep";

// Program paths that quoting must survive, in every form the entries take.
const std::vector<std::string> kAwkwardPrograms = {
    kExe,
    "/opt/100%F \"%U\"/hoopsweep",
    "/opt/a\\b`c`$(d)/it's; & | > <x>/hoopsweep",
    "/opt/%%/%/hoopsweep",
    "/tmp/x\n[Desktop Entry]\nExec=/bin/evil",
    " /lead\t/tab",
};

}  // namespace

// Pins each format's exact bytes, since every format stacks its own layers of quoting. The order
// of the layers matters: the path is first quoted for whoever splits the command, then the result
// is escaped for the file that holds it.
TEST(DesktopFiles, EachFileManagerGetsItsOwnForm) {
    // Two layers show here. Quoting the argument turns a double quote into \", then escaping for
    // the desktop file doubles that backslash, so the file holds \\" and likewise \\$. The
    // apostrophe needs nothing inside double quotes and stays as it is.
    EXPECT_EQ(dolphinServiceMenu(kExe),
              "[Desktop Entry]\n"
              "Type=Service\n"
              "MimeType=all/all;\n"
              "Actions=dunk;\n"
              "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
              "X-KDE-Priority=TopLevel\n"
              "\n"
              "[Desktop Action dunk]\n"
              "Name=Dunk it 🏀\n"
              "Icon=hoopsweep\n"
              "Exec=\"/home/léa/My \\\\\"Hoop\\\\\" \\\\$weep/hoop'sweep\" %F\n");
    EXPECT_EQ(nemoAction(kExe),
              "[Nemo Action]\n"
              "Name=Dunk it 🏀\n"
              "Exec=\"/home/léa/My \\\\\"Hoop\\\\\" \\\\$weep/hoop'sweep\" %F\n"
              "Icon-Name=hoopsweep\n"
              "Selection=notnone\n"
              "Extensions=any;\n"
              "Quote=double\n");
    // This form uses single quotes as a shell does. The percent sign is doubled so that it isn't
    // taken for a field code, and the apostrophe becomes '\'' whose backslash is then doubled for
    // the desktop file, giving '\\''.
    EXPECT_EQ(fileManagerAction("/opt/100% it's/hoopsweep"),
              "[Desktop Entry]\n"
              "Type=Action\n"
              "Name=Dunk it 🏀\n"
              "Icon=hoopsweep\n"
              "Profiles=dunk;\n"
              "\n"
              "[X-Action-Profile dunk]\n"
              "MimeTypes=all/all;\n"
              "SelectionCount=>0\n"
              "Exec='/opt/100%% it'\\\\''s/hoopsweep' %F\n");
    // XML has no backslash escapes, so '\'' keeps its single backslash and its quotes become
    // &apos; instead. The action ends without a line break; the code that puts it in a list adds
    // one.
    EXPECT_EQ(thunarAction("/opt/R&D <1>/hoop'sweep"),
              "<action>\n"
              "\t<icon>hoopsweep</icon>\n"
              "\t<name>Dunk it 🏀</name>\n"
              "\t<submenu></submenu>\n"
              "\t<unique-id>hoopsweep-dunk</unique-id>\n"
              "\t<command>&apos;/opt/R&amp;D &lt;1&gt;/hoop&apos;\\&apos;&apos;sweep&apos; %F</command>\n"
              "\t<description>Hoopsweep</description>\n"
              "\t<range></range>\n"
              "\t<patterns>*</patterns>\n"
              "\t<directories/>\n"
              "\t<audio-files/>\n"
              "\t<image-files/>\n"
              "\t<other-files/>\n"
              "\t<text-files/>\n"
              "\t<video-files/>\n"
              "</action>");
    EXPECT_EQ(autostartEntry(kExe),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Hoopsweep\n"
              "Exec=\"/home/léa/My \\\\\"Hoop\\\\\" \\\\$weep/hoop'sweep\" --background\n"
              "Icon=hoopsweep\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
}

TEST(DesktopFiles, NoPathCanEscapeItsValueOrItsQuotes) {
    // Inside the double quotes a backslash goes before a double quote, a backtick, a dollar sign
    // and a backslash, and a percent sign is doubled. Other shell characters such as ; | & > pass
    // unchanged, as the last pair shows.
    const std::vector<std::pair<std::string, std::string>> quoted = {
        {"/a b", "\"/a b\""},     {"/a\"b", "\"/a\\\"b\""},  {"/a`b$c", "\"/a\\`b\\$c\""},
        {"/a\\b", "\"/a\\\\b\""}, {"/100%F", "\"/100%%F\""}, {"/a'b;c|d&e>f", "\"/a'b;c|d&e>f\""},
    };
    for (const auto& [in, out] : quoted) EXPECT_EQ(execArgument(in), out) << in;
    // The layer for the file itself: line breaks, carriage returns, tabs and backslashes become
    // two-character escapes. A space is escaped only at the start, where a reader would strip it;
    // " lead" becomes "\slead" while "mid dle" is left alone.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"/a\nExec=evil", "/a\\nExec=evil"},
        {"/a\r\t\\", "/a\\r\\t\\\\"},
        {" lead", "\\slead"},
        {"mid dle", "mid dle"},
    };
    for (const auto& [in, out] : strings) EXPECT_EQ(desktopString(in), out) << in;
    EXPECT_EQ(shellWord("it's $(x) `y`"), "'it'\\''s $(x) `y`'");

    // Runs every awkward path through each writer and back through the matching reader. The
    // removal code depends on this round trip, so a path that came back changed would make our own
    // entry look like somebody else's.
    for (const std::string& exe : kAwkwardPrograms) {
        // Every form gives back exactly the program it was written for, so a file can be
        // told ours by its content, and nothing in the path starts a key, group or element.
        EXPECT_EQ(programOfScript(nautilusScript(exe)), exe);
        EXPECT_EQ(programOfScript(cajaScript(exe)), exe);
        EXPECT_EQ(programOfDesktopExec(dolphinServiceMenu(exe), "Desktop Action dunk"), exe);
        EXPECT_EQ(programOfNemoAction(nemoAction(exe)), exe);
        EXPECT_EQ(programOfFileManagerAction(fileManagerAction(exe)), exe);
        EXPECT_EQ(programOfThunarAction(thunarAction(exe)), exe);
        EXPECT_EQ(programOfDesktopExec(autostartEntry(exe), "Desktop Entry"), exe);
        for (const std::string& text :
             {dolphinServiceMenu(exe), nemoAction(exe), fileManagerAction(exe), autostartEntry(exe)}) {
            // One of the paths contains a line break followed by a group header and an Exec key.
            // Were the line break written raw, the rest of the path would start lines of its own
            // and these searches would find them.
            EXPECT_EQ(text.find("\nExec=/bin/evil"), std::string::npos);
            EXPECT_EQ(text.find("\n[Desktop Entry]\nExec"), std::string::npos);
        }
        // Nemo has no "%%": a percent sign in the path must not read as one of its tokens.
        const std::string nemo = nemoAction(exe);
        // Six is the length of "\nExec=", so the cut begins just after the equals sign and runs to
        // the end of that line.
        const std::size_t line = nemo.find("\nExec=") + 6;
        const std::string raw = nemo.substr(line, nemo.find('\n', line) - line);
        ASSERT_TRUE(raw.ends_with(" %F")) << raw;
        // Drops the three characters of " %F", the one token that is meant to be there, so that
        // the percent signs left all come from the path.
        const std::string command = raw.substr(0, raw.size() - 3);
        // The command still ends with its closing quote, so at + 1 stays inside the string even
        // when the path's last character is a percent sign. A letter right after a percent sign is
        // what would read as a token.
        for (std::size_t at = command.find('%'); at != std::string::npos; at = command.find('%', at + 1))
            EXPECT_FALSE(g_ascii_isalpha(command[at + 1])) << command;
    }
    // What is not ours reads as no program.
    EXPECT_EQ(programOfScript("#!/bin/sh\necho hi\n"), std::nullopt);
    // A well-formed entry without an Exec key gives no program, not an empty one, so it can't be
    // mistaken for an entry of ours.
    EXPECT_EQ(programOfDesktopExec("[Desktop Entry]\nName=x\n", "Desktop Entry"), std::nullopt);
    EXPECT_EQ(programOfThunarAction("<action><name>x</name></action>"), std::nullopt);
}

namespace {

// A stand-in for the program at a path full of characters that quoting must survive; it
// records its arguments, one per line (NUL-separated), into $RECORD.
struct Recorder {
    // The script's path, which is the program the entries are installed for, and the file it
    // leaves behind once per start.
    fs::path exe;
    fs::path record;
    Recorder() {
        // The last characters of the folder name are a backslash and the letter n, not a line
        // break. They show up a reader that undoes the desktop file's escapes once too often.
        const fs::path dir = home / "bin dir" / "My \"Hoop\" $weep `x` it's \\n";
        exe = dir / "hoopsweep";
        record = home / "record";
        // The arguments go to a side file that is then renamed, so the record appears complete in
        // one step and args() can't read half of it. NUL is the separator because an argument may
        // itself contain a line break. Started without arguments, printf still writes one NUL,
        // which reads back as a single empty argument.
        writeText(exe, "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$RECORD.part\" && mv \"$RECORD.part\" \"$RECORD\"\n");
        fs::permissions(exe, fs::perms::owner_all);
        // All Recorders use the same record path, so a leftover from an earlier test has to go
        // before the first args() call could pick it up.
        fs::remove(record);
        g_setenv("RECORD", record.c_str(), TRUE);
    }
    // Polls up to 400 times 25 ms, about ten seconds, because the programs are started without
    // waiting for them. Reading removes the record, so the next call waits for the next start; a
    // test must therefore read after each launch, one at a time.
    std::optional<std::vector<std::string>> args() {
        for (int i = 0; i < 400 && !fs::exists(record); ++i) g_usleep(25000);
        if (!fs::exists(record)) return std::nullopt;
        const std::string text = readFile(record);
        fs::remove(record);
        std::vector<std::string> out;
        std::size_t start = 0;
        // Each NUL closes one argument. For "a\0b\0" the cuts are at 1 and 3, giving "a" and "b";
        // the search from 4 finds nothing and ends the loop.
        for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            out.push_back(text.substr(start, end - start));
        return out;
    }
};

// Launches an Exec value the way GLib's desktop-entry launcher does (GNOME's autostart and
// application menus use it); Dolphin reads Exec by the same desktop-entry rules.
void launchExec(const std::string& rawExecValue, const std::vector<std::string>& files) {
    // Builds an entry in memory around the Exec value under test, since a service menu action
    // isn't an application entry that GLib would launch by itself.
    GKeyFile* kf = g_key_file_new();
    g_key_file_set_string(kf, "Desktop Entry", "Type", "Application");
    g_key_file_set_string(kf, "Desktop Entry", "Name", "probe");
    // Stored with set_value because the text still carries its desktop-file escapes. set_string
    // would escape the backslashes a second time and GLib would then start a different path.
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

// The value exactly as it stands in the file, escapes included, which is what launchExec() needs.
// A missing group or key gives an empty string.
std::string rawValue(const fs::path& file, const char* group, const char* key) {
    GKeyFile* kf = g_key_file_new();
    EXPECT_TRUE(g_key_file_load_from_file(kf, file.c_str(), G_KEY_FILE_NONE, nullptr)) << file;
    gchar* value = g_key_file_get_value(kf, group, key, nullptr);
    std::string out = value ? value : "";
    g_free(value);
    g_key_file_free(kf);
    return out;
}

// Like rawValue(), but with the desktop file's escapes undone: '\\'' in the file comes back as
// '\''. That is the form launchShellCommand() expects, because its shell reading must see one
// layer of quoting and no more.
std::string stringValue(const fs::path& file, const char* group, const char* key) {
    GKeyFile* kf = g_key_file_new();
    EXPECT_TRUE(g_key_file_load_from_file(kf, file.c_str(), G_KEY_FILE_NONE, nullptr)) << file;
    gchar* value = g_key_file_get_string(kf, group, key, nullptr);
    std::string out = value ? value : "";
    g_free(value);
    g_key_file_free(kf);
    return out;
}

// Keeps the nine permission bits and drops the file type, so a regular file's 0100644 compares as
// 0644.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace

namespace {

// The places where each entry is expected. They are functions and not constants because the
// folders are known only after main() has set the environment.
fs::path iconFile() { return dataHome() / "icons/hicolor/scalable/apps/hoopsweep.svg"; }
fs::path nautilusFile() { return dataHome() / "nautilus/scripts/Dunk it 🏀"; }
fs::path cajaFile() { return configHome() / "caja/scripts/Dunk it 🏀"; }
fs::path dolphinFile() { return dataHome() / "kio/servicemenus/hoopsweep-dunk.desktop"; }
fs::path nemoFile() { return dataHome() / "nemo/actions/hoopsweep-dunk.nemo_action"; }
fs::path actionFile() { return dataHome() / "file-manager/actions/hoopsweep-dunk.desktop"; }
fs::path thunarFile() { return configHome() / "Thunar/uca.xml"; }
fs::path loginFile() { return configHome() / "autostart/hoopsweep.desktop"; }

// Runs the registration steps in the order an installation needs: the login entry's folder is
// opened before the entry is written into it. A failed ASSERT here returns from this helper alone,
// so the calling test goes on and its own checks run too.
void install(GtkShellIntegration& shell, const std::string& exe) {
    ASSERT_EQ(failureText(shell.registerFileVerb(exe)), std::nullopt);
    ASSERT_EQ(failureText(shell.registerFolderVerb(exe)), std::nullopt);
    ASSERT_EQ(failureText(shell.openLoginEntryLocation()), std::nullopt);
    ASSERT_EQ(failureText(shell.writeLoginEntry(exe)), std::nullopt);
}

// What each entry holds, word for word, for a program whose path needs no quoting care.
struct Entries {
    std::string nautilus, caja, dolphin, nemo, action, thunarList, login;
};

// The texts are spelled out here and not taken from nautilusScript() and its fellows, so a change
// in a writer shows up as a difference. plainExe is pasted in without any quoting, which holds
// only for paths such as "/opt/hoopsweep".
Entries entriesFor(const std::string& plainExe) {
    // The expected script takes its list only if no argument contains a line break, the list has
    // no blank line, and it has as many lines as there are arguments, each starting with "/". The
    // blank-line test must come before the split, because splitting on line breaks swallows empty
    // fields. "set -f" keeps a name like "x*" from being expanded. The second loop appends each
    // absolute path and shifts the old one off, which keeps the order.
    const auto script = [&](const std::string& variable) {
        return "#!/bin/sh\n"
               "# Hoopsweep: hands the selected items to Hoopsweep as full paths.\n"
               "# The exact paths, one per line, win when they name as many items as the arguments\n"
               "# (the arguments lose some characters, such as \"%\"); a name holding a line break\n"
               "# cannot travel that way (its lines split, or run into the next), so then the\n"
               "# arguments go, made absolute.\n"
               "listed() {\n"
               "  for line do\n"
               "    case $line in /*) ;; *) return 1 ;; esac\n"
               "  done\n"
               "  [ $# -eq \"$count\" ]\n"
               "}\n"
               "single() {\n"
               "  for item do\n"
               "    case $item in *'\n"
               "'*) return 1 ;; esac\n"
               "  done\n"
               "}\n"
               "count=$#\n"
               "list=${" +
               variable +
               "-}\n"
               "single \"$@\" || list=\n"
               "case $list in *'\n"
               "\n"
               "'*) list= ;; esac\n"
               "IFS='\n"
               "'\n"
               "set -f\n"
               "if [ -n \"$list\" ] && listed $list; then\n"
               "  exec '" +
               plainExe +
               "' $list\n"
               "fi\n"
               "unset IFS\n"
               "set +f\n"
               "for item do\n"
               "  case $item in\n"
               "    /*) ;;\n"
               "    *) item=$PWD/$item ;;\n"
               "  esac\n"
               "  set -- \"$@\" \"$item\"\n"
               "  shift\n"
               "done\n"
               "exec '" +
               plainExe + "' \"$@\"\n";
    };
    // Fills Entries by position. All its fields are strings, so the order here must follow the
    // declaration: a swap would compile and compare the wrong files.
    return {
        script("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"),
        script("CAJA_SCRIPT_SELECTED_FILE_PATHS"),
        "[Desktop Entry]\n"
        "Type=Service\n"
        "MimeType=all/all;\n"
        "Actions=dunk;\n"
        "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
        "X-KDE-Priority=TopLevel\n"
        "\n"
        "[Desktop Action dunk]\n"
        "Name=Dunk it 🏀\n"
        "Icon=hoopsweep\n"
        "Exec=\"" +
            plainExe + "\" %F\n",
        "[Nemo Action]\n"
        "Name=Dunk it 🏀\n"
        "Exec=\"" +
            plainExe +
            "\" %F\n"
            "Icon-Name=hoopsweep\n"
            "Selection=notnone\n"
            "Extensions=any;\n"
            "Quote=double\n",
        "[Desktop Entry]\n"
        "Type=Action\n"
        "Name=Dunk it 🏀\n"
        "Icon=hoopsweep\n"
        "Profiles=dunk;\n"
        "\n"
        "[X-Action-Profile dunk]\n"
        "MimeTypes=all/all;\n"
        "SelectionCount=>0\n"
        "Exec='" +
            plainExe + "' %F\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<actions>\n"
        "<action>\n"
        "\t<icon>hoopsweep</icon>\n"
        "\t<name>Dunk it 🏀</name>\n"
        "\t<submenu></submenu>\n"
        "\t<unique-id>hoopsweep-dunk</unique-id>\n"
        "\t<command>&apos;" +
            plainExe +
            "&apos; %F</command>\n"
            "\t<description>Hoopsweep</description>\n"
            "\t<range></range>\n"
            "\t<patterns>*</patterns>\n"
            "\t<directories/>\n"
            "\t<audio-files/>\n"
            "\t<image-files/>\n"
            "\t<other-files/>\n"
            "\t<text-files/>\n"
            "\t<video-files/>\n"
            "</action>\n"
            "</actions>\n",
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Hoopsweep\n"
        "Exec=\"" +
            plainExe +
            "\" --background\n"
            "Icon=hoopsweep\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n",
    };
}

// A list of the user's own actions, in the form Thunar writes it.
const std::string kUserActions =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<actions>\n"
    "<action>\n"
    "\t<icon>utilities-terminal</icon>\n"
    "\t<name>Ouvrir un terminal ici</name>\n"
    "\t<unique-id>1596556151588347-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "\t<description>&lt;à moi&gt; <!-- <action> --></description>\n"
    "\t<patterns>*</patterns>\n"
    "\t<startup-notify/>\n"
    "\t<directories/>\n"
    "</action>\n"
    "<action><name>collée</name><unique-id>2</unique-id><command><![CDATA[echo </action>]]></command></action>\n"
    "</actions>\n";

}  // namespace

// Installs once and compares with the writers, then installs for another path and compares with
// the literal texts. The second round also shows that an existing file is replaced in full, with
// nothing of the first path left over.
TEST(ShellIntegration, WritesTheActionsAndTheLoginEntryUnderTheUsersFolders) {
    GtkShellIntegration shell;
    const Result<std::string> self = shell.executablePath();
    ASSERT_TRUE(self);
    // The kernel's link names the running test program, so the path must be the resolved one and
    // not whatever was typed to start it.
    EXPECT_EQ(fs::path(*self), fs::canonical("/proc/self/exe"));

    const std::string exe = "/opt/Hoop sweep/it's \"new\"/hoopsweep";
    install(shell, exe);

    EXPECT_EQ(readFile(iconFile()), loadAsset("favicon.svg")->bytes);
    EXPECT_EQ(readFile(nautilusFile()), nautilusScript(exe));
    EXPECT_EQ(readFile(cajaFile()), cajaScript(exe));
    EXPECT_EQ(readFile(dolphinFile()), dolphinServiceMenu(exe));
    EXPECT_EQ(readFile(nemoFile()), nemoAction(exe));
    EXPECT_EQ(readFile(actionFile()), fileManagerAction(exe));
    // The home is fresh and there is no system list at this point, so the whole list consists of
    // our single action plus its line break.
    EXPECT_EQ(readFile(thunarFile()), thunarActionList(thunarAction(exe) + "\n"));
    EXPECT_EQ(readFile(loginFile()), autostartEntry(exe));
    for (const fs::path& script : {nautilusFile(), cajaFile(), dolphinFile()})
        EXPECT_EQ(modeOf(script) & 0111, 0111u) << script;

    // Installing again from elsewhere repairs every file.
    install(shell, "/moved/hoopsweep");
    const Entries moved = entriesFor("/moved/hoopsweep");
    EXPECT_EQ(readFile(nautilusFile()), moved.nautilus);
    EXPECT_EQ(readFile(cajaFile()), moved.caja);
    EXPECT_EQ(readFile(dolphinFile()), moved.dolphin);
    EXPECT_EQ(readFile(nemoFile()), moved.nemo);
    EXPECT_EQ(readFile(actionFile()), moved.action);
    EXPECT_EQ(readFile(thunarFile()), moved.thunarList);
    EXPECT_EQ(readFile(loginFile()), moved.login);
    EXPECT_EQ(readFile(iconFile()), loadAsset("favicon.svg")->bytes);
    // All tests share one home, so each clears what it installed. A leftover Thunar list in
    // particular would change what the next installation starts from.
    fs::remove_all(home / ".local");
    fs::remove_all(home / ".config");
}

// Checks the list editing on plain strings, without files: adding, adding again, moving to another
// path and removing. The same bytes must come out wherever the edit has no business.
TEST(ThunarList, OurActionGoesInAndOutAndEverythingElseStaysByteForByte) {
    const std::string ours = thunarAction("/opt/hoopsweep");
    const std::string moved = thunarAction("/moved/hoopsweep");
    // An action counts as ours when the writer, given the program read out of it, produces exactly
    // the same bytes. The path itself doesn't matter, so an action from an older location is
    // recognised, while one changed character makes it the user's.
    const auto isOurs = [](std::string_view action) {
        const std::optional<std::string> exe = programOfThunarAction(action);
        return exe && thunarAction(*exe) == action;
    };
    struct Case {
        std::string name, before, after;
    };
    // Eleven is the length of "</actions>" with its line break, so the action is expected just
    // before the closing tag. The self-closing "<actions/>" has to be opened into a pair before
    // anything fits inside.
    const std::vector<Case> cases = {
        {"the user's list", kUserActions, kUserActions.substr(0, kUserActions.size() - 11) + ours + "\n</actions>\n"},
        {"an empty list", "<actions/>", "<actions>\n" + ours + "\n</actions>"},
        {"a list on one line", "<actions><action><unique-id>1</unique-id></action></actions>",
         "<actions><action><unique-id>1</unique-id></action>\n" + ours + "\n</actions>"},
    };
    for (const Case& c : cases) {
        const ActionListEdit added = withThunarAction(c.before, ours);
        ASSERT_TRUE(added.text) << c.name << ": " << added.error;
        EXPECT_EQ(*added.text, c.after) << c.name;
        // Again: the same bytes. Moved: replaced where it stands.
        EXPECT_EQ(withThunarAction(*added.text, ours).text, c.after) << c.name;
        // A new path must replace the existing action where it stands and not add a second one, so
        // the expected text is the same list with that one stretch swapped.
        const ActionListEdit repaired = withThunarAction(*added.text, moved);
        std::string expected = c.after;
        expected.replace(expected.find(ours), ours.size(), moved);
        EXPECT_EQ(repaired.text, expected) << c.name;
        const ActionListEdit removed = withoutThunarAction(*repaired.text, isOurs);
        EXPECT_EQ(removed.removed, 1) << c.name;
        // Only the user's list contains a line break to begin with, and it must come back byte for
        // byte. The two one-line inputs have gained line breaks along the way, so for them the
        // count is checked and not the text.
        if (c.before.find('\n') != std::string::npos) {
            EXPECT_EQ(removed.text, c.before) << c.name;
        }
    }
    // An action of ours changed by the user is left.
    std::string edited = *withThunarAction(kUserActions, ours).text;
    // The search starts at our action because the user's own first action has the same patterns
    // line. 22 is the length of "<patterns>*</patterns>".
    edited.replace(edited.find("<patterns>*</patterns>", edited.find(ours.substr(0, 60))), 22,
                   "<patterns>*.txt</patterns>");
    const ActionListEdit left = withoutThunarAction(edited, isOurs);
    // The action is still found by what identifies it, but isOurs rejects it, so found is 1,
    // removed is 0 and the text is handed back unchanged. The difference between the two counts is
    // how a kept action can be reported.
    EXPECT_EQ(left.found, 1);
    EXPECT_EQ(left.removed, 0);
    EXPECT_EQ(left.text, edited);

    // Lists that can't be edited: an unclosed element, a different root, two roots, a byte that
    // isn't UTF-8, plain text and an empty string. Each must give no text plus a reason, so a
    // caller has nothing to write over the user's file.
    for (const std::string& damaged :
         {std::string("<actions>\n<action>\n"), std::string("<action></action>"),
          std::string("<actions></actions><actions/>"), std::string("<actions>\xff</actions>"),
          std::string("not xml at all"), std::string("")}) {
        EXPECT_FALSE(withThunarAction(damaged, ours).text) << damaged;
        EXPECT_FALSE(withThunarAction(damaged, ours).error.empty()) << damaged;
        EXPECT_FALSE(withoutThunarAction(damaged, isOurs).text) << damaged;
    }
}

namespace {

// Thunar's stock list as a distribution ships it in /etc/xdg (a document type with its own
// declarations, comments, translated names, no line break at the end).
const std::string kStockActions =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE actions [\n"
    "  <!ELEMENT actions (action)+>\n"
    "  <!ELEMENT name (#PCDATA)>\n"
    "  <!ATTLIST name xml:lang CDATA #IMPLIED>\n"
    "]>\n"
    "<actions>\n"
    "\n"
    "  <action>\n"
    "    <icon>utilities-terminal</icon>\n"
    "    <patterns>*</patterns>\n"
    "    <range/>\n"
    "    <name>Open Terminal Here</name>\n"
    "    <name xml:lang=\"fr\">Ouvrir un terminal ici</name>\n"
    "    <command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
    "    <!-- <unique-id>hoopsweep-dunk</unique-id> -->\n"
    "    <startup-notify/>\n"
    "    <directories/>\n"
    "  </action>\n"
    "\n"
    "</actions>";

// The numbers match the order of the folders in XDG_CONFIG_DIRS as main() sets it, so list 1 is
// found before list 2.
fs::path systemThunarFile(int which) { return home / ("system-config-" + std::to_string(which)) / "Thunar/uca.xml"; }

}  // namespace

TEST(ShellIntegration, ANewThunarListStartsFromTheSystemsOwnAndUninstallingGivesItBack) {
    // Thunar reads the first uca.xml it finds, the user's before the system's: a list of the
    // user's own that held only our action would hide the stock ones.
    std::vector<std::string> stocks{kStockActions};
    // If the machine has a list of its own, the test runs on that one as well. A missing file
    // reads as empty and is skipped.
    if (const std::string debian = readFile("/etc/xdg/Thunar/uca.xml"); !debian.empty()) stocks.push_back(debian);
    for (const std::string& stock : stocks) {
        GtkShellIntegration shell;
        writeText(systemThunarFile(2), stock);
        writeText(systemThunarFile(2).parent_path().parent_path() / "Other/uca.xml", "ailleurs");
        install(shell, "/opt/hoopsweep");
        // Searches from the end because the closing tag of the root is the last one. The stock
        // list has no final line break, and the expected text keeps it that way.
        const std::size_t end = stock.rfind("</actions>");
        const std::string expected = stock.substr(0, end) + thunarAction("/opt/hoopsweep") + "\n" + stock.substr(end);
        EXPECT_EQ(readFile(thunarFile()), expected);
        EXPECT_EQ(modeOf(thunarFile()), 0644u);
        // The first list found wins, as in Thunar.
        fs::remove(thunarFile());
        // With both system lists present, the one in the first folder is copied and the second is
        // ignored. The user's copy was removed just before, since an existing list would be edited
        // in place.
        writeText(systemThunarFile(1), kUserActions);
        install(shell, "/opt/hoopsweep");
        EXPECT_EQ(readFile(thunarFile()),
                  kUserActions.substr(0, kUserActions.size() - 11) + thunarAction("/opt/hoopsweep") + "\n</actions>\n");
        fs::remove(systemThunarFile(1));
        fs::remove(thunarFile());
        install(shell, "/opt/hoopsweep");

        // Uninstalling takes out our action alone; a list that is then the system's own, byte for
        // byte, was our copy, and goes (Thunar reads the system's again).
        const RemovalReport report = shell.removeRegistration();
        // The bare path in the report means the whole file went. When only our action is taken out
        // of a list that stays, the entry carries the action's name after the path.
        EXPECT_NE(std::find(report.removed.begin(), report.removed.end(), thunarFile().string()), report.removed.end());
        EXPECT_FALSE(fs::exists(thunarFile()));
        EXPECT_EQ(readFile(systemThunarFile(2)), stock);

        // Changed by the user since: only our action goes, the rest stays theirs.
        install(shell, "/opt/hoopsweep");
        // One extra action is enough to make the list differ from the system's once ours is out,
        // so the file must stay, holding the stock content plus that action.
        std::string edited = readFile(thunarFile());
        edited.insert(edited.rfind("</actions>"), "<action><name>à moi</name><unique-id>9</unique-id></action>\n");
        writeText(thunarFile(), edited);
        shell.removeRegistration();
        std::string left = stock;
        left.insert(left.rfind("</actions>"), "<action><name>à moi</name><unique-id>9</unique-id></action>\n");
        EXPECT_EQ(readFile(thunarFile()), left);
        fs::remove_all(home / ".local");
        fs::remove_all(home / ".config");
        fs::remove_all(home / "system-config-2");
    }
}

TEST(ShellIntegration, AThunarListThatWouldNotReadAfterTheEditIsLeftAloneAndSaysSo) {
    // GLib's parser (Thunar's) takes a "<" inside an attribute value; an edit that cut the list
    // there would leave a file Thunar cannot read.
    GtkShellIntegration shell;
    // Cutting eight characters removes "<action>", and a tag with an attribute takes its place.
    // The result still has our identifier inside, but the "<" in the attribute value is where the
    // edit goes astray.
    const std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action note=\"a<b\">" +
                             thunarAction("/opt/hoopsweep").substr(8) + "\n</actions>\n";
    writeText(thunarFile(), list);
    const ActionListEdit edit = withThunarAction(list, thunarAction("/moved/hoopsweep"));
    // The edit reports its own failure through editFailed, apart from the lists that were damaged
    // beforehand, and returns no text that could be written.
    EXPECT_FALSE(edit.text);
    EXPECT_TRUE(edit.editFailed);
    const std::optional<std::string> failed = failureText(shell.registerFileVerb("/moved/hoopsweep"));
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->starts_with("Thunar : " + thunarFile().string() + " ")) << *failed;
    EXPECT_NE(failed->find("laissé tel quel"), std::string::npos) << *failed;
    EXPECT_EQ(readFile(thunarFile()), list);

    // That action is no longer the one the installation wrote: uninstalling leaves it, and says so.
    const RemovalReport report = shell.removeRegistration();
    // Leaving the action is not a failure. Written anew for the same program it would have no
    // attribute, so it doesn't match and goes under kept, with the file untouched.
    EXPECT_TRUE(report.failed.empty());
    EXPECT_NE(std::find(report.kept.begin(), report.kept.end(), thunarFile().string() + " (action « Dunk it 🏀 »)"),
              report.kept.end());
    EXPECT_EQ(readFile(thunarFile()), list);
    fs::remove_all(home / ".local");
    fs::remove_all(home / ".config");
}

TEST(ShellIntegration, AnUnreadableThunarListIsLeftAloneAndTheOtherEntriesStillComeIn) {
    GtkShellIntegration shell;
    const std::string damaged = "<actions>\n<action><name>à moi</name>\n";
    writeText(thunarFile(), damaged);
    const std::optional<std::string> failed = failureText(shell.registerFileVerb("/opt/hoopsweep"));
    ASSERT_TRUE(failed);
    // The failure names the file and says it was left as it was. Registration still goes on with
    // the other file managers, as the two entries checked below show.
    EXPECT_TRUE(failed->starts_with("Thunar : " + thunarFile().string() + " est endommagé, laissé tel quel"))
        << *failed;
    EXPECT_EQ(readFile(thunarFile()), damaged);
    EXPECT_EQ(readFile(nemoFile()), entriesFor("/opt/hoopsweep").nemo);
    EXPECT_EQ(readFile(actionFile()), entriesFor("/opt/hoopsweep").action);

    // The user's list with its own permissions keeps them.
    writeText(thunarFile(), kUserActions);
    // Rewriting an existing list must carry its permissions over. With 0600 set here, a
    // replacement created with the 0644 of a new list would open the user's file to others.
    fs::permissions(thunarFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(failureText(shell.registerFileVerb("/opt/hoopsweep")), std::nullopt);
    EXPECT_EQ(modeOf(thunarFile()), 0600u);
    fs::remove_all(home / ".local");
    fs::remove_all(home / ".config");
}

// Sets up everything that must survive next to what must go: the user's own Thunar actions, the
// settings, a neighbour's action and an entry the user has edited.
TEST(ShellIntegration, UninstallRemovesWhatIsStillOursAndNothingElse) {
    GtkShellIntegration shell;
    writeText(thunarFile(), kUserActions);
    const fs::path settings = configHome() / "Hoopsweep/settings.json";
    writeText(settings, R"({"is_installed":true,"is_onboarded":true})");
    const fs::path neighbour = dataHome() / "nemo/actions/someone-else.nemo_action";
    // The content is just what our writer would produce for another program, but the file name
    // isn't one of ours. It must stay, so a matching content alone doesn't condemn a file.
    writeText(neighbour, nemoAction("/opt/other"));
    // Where an earlier version kept the icon.
    writeText(dataHome() / "hoopsweep/hoopsweep.svg", loadAsset("favicon.svg")->bytes);
    install(shell, "/opt/Hoop sweep/100% it's/hoopsweep");
    // The user changed one entry since: it is theirs now.
    writeText(dolphinFile(), readFile(dolphinFile()) + "X-Mine=1\n");

    const RemovalReport report = shell.removeRegistration();
    // Compared as a whole vector, so the order of the report is fixed too, and an extra or missing
    // entry fails. The last path is the icon's older place, recognised there by the same bytes.
    EXPECT_EQ(report.removed,
              (std::vector<std::string>{nautilusFile().string(), cajaFile().string(), nemoFile().string(),
                                        actionFile().string(), thunarFile().string() + " (action « Dunk it 🏀 »)",
                                        loginFile().string(), iconFile().string(),
                                        (dataHome() / "hoopsweep/hoopsweep.svg").string()}));
    EXPECT_EQ(report.kept, std::vector<std::string>{dolphinFile().string()});
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(readFile(thunarFile()), kUserActions);
    EXPECT_TRUE(fs::exists(dolphinFile()));
    EXPECT_TRUE(fs::exists(neighbour));
    EXPECT_TRUE(fs::exists(settings));
    for (const fs::path& gone : {nautilusFile(), cajaFile(), nemoFile(), actionFile(), loginFile(), iconFile()})
        EXPECT_FALSE(fs::exists(gone)) << gone;

    // A second run finds nothing of ours; a list we wrote alone goes whole.
    fs::remove(dolphinFile());
    // Uninstalling twice is harmless: what remains is the user's own list, the neighbour and the
    // settings, and none of them is reported as removed.
    EXPECT_EQ(shell.removeRegistration().removed, std::vector<std::string>{});
    fs::remove(thunarFile());
    install(shell, "/opt/hoopsweep");
    const RemovalReport again = shell.removeRegistration();
    EXPECT_NE(std::find(again.removed.begin(), again.removed.end(), thunarFile().string()), again.removed.end());
    EXPECT_FALSE(fs::exists(thunarFile()));

    // A damaged list is reported and left as it is.
    writeText(thunarFile(), "<actions>");
    const RemovalReport damaged = shell.removeRegistration();
    // The lone opening tag can't be read as a list, so nobody can tell whether our action is in
    // it. That counts as a failure, not as kept, and the file stays as it was.
    ASSERT_EQ(damaged.failed.size(), 1u);
    const std::string failure = removalFailureText(damaged.failed[0]);
    EXPECT_TRUE(failure.starts_with(thunarFile().string() + " : endommagé, laissé tel quel")) << failure;
    EXPECT_EQ(readFile(thunarFile()), "<actions>");
    fs::remove_all(home / ".local");
    fs::remove_all(home / ".config");
}

// The wording depends on the default handler for folders: the two managers that run scripts show
// the action in a Scripts submenu, the others directly in the context menu.
TEST(ShellIntegration, TheWarmUpDirectionsFollowTheFileManagerThatOpensFolders) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"nemo.desktop", "Clic Droit -> 'Dunk it 🏀'"},
        {"org.gnome.Nautilus.desktop", "Clic Droit -> Scripts ▸ 'Dunk it 🏀'"},
        {"caja-folder-handler.desktop", "Clic Droit -> Scripts ▸ 'Dunk it 🏀'"},
        {"thunar.desktop", "Clic Droit -> 'Dunk it 🏀'"},
        {"pcmanfm-qt.desktop", "Clic Droit -> 'Dunk it 🏀'"},
        {"org.kde.dolphin.desktop", "Clic Droit -> 'Dunk it 🏀'"},
    };
    // A choice in mimeapps.list counts only if the desktop entry it names exists and can be
    // started, so each one is written first, with a command that is present on the system.
    for (const auto& [id, _] : cases)
        writeText(dataHome() / "applications" / id,
                  "[Desktop Entry]\nType=Application\nName=x\nExec=true %U\nMimeType=inode/directory;\n");
    for (const auto& [choice, directions] : cases) {
        writeText(configHome() / "mimeapps.list",
                  std::string("[Default Applications]\ninode/directory=") + choice + "\n");
        // GIO learns of the user's choice through a file monitor.
        GtkShellIntegration shell;
        std::string seen;
        // Asks up to 200 times with 50 ms between, about ten seconds, and stops at the first right
        // answer. Until the monitor has reported the new file, the previous choice may still be
        // returned.
        for (int i = 0; i < 200 && seen != directions; ++i) {
            seen = shell.verbDirections();
            if (seen != directions) g_usleep(50000);
        }
        EXPECT_EQ(seen, directions) << choice;
    }
    fs::remove(configHome() / "mimeapps.list");
}

namespace {

// Runs a command line the way Thunar and the file-manager actions do: the selection, each
// path shell-quoted, in place of "%F", "%%" read as "%", then the whole read with shell rules.
void launchShellCommand(const std::string& command, const std::vector<std::string>& files) {
    // For example, "'/opt/100%% x' %F" with "/a b" and "/c" becomes "'/opt/100% x' '/a b' '/c'",
    // which then splits into three arguments. A percent sign at the very end is copied as it is,
    // and codes other than %% and %F are dropped.
    std::string line;
    for (std::size_t i = 0; i < command.size(); ++i) {
        if (command[i] != '%' || i + 1 == command.size()) {
            line += command[i];
            continue;
        }
        const char code = command[++i];
        if (code == '%') line += '%';
        if (code == 'F')
            for (std::size_t f = 0; f < files.size(); ++f) {
                gchar* q = g_shell_quote(files[f].c_str());
                line += (f ? " " : "") + std::string(q);
                g_free(q);
            }
    }
    gchar** argv = nullptr;
    // Splits and unquotes by shell rules without running a shell, so "$(x)" in a file name stays
    // text. The start below doesn't wait for the program; Recorder::args() does that.
    ASSERT_TRUE(g_shell_parse_argv(line.c_str(), nullptr, &argv, nullptr)) << line;
    EXPECT_TRUE(g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr));
    g_strfreev(argv);
}

std::string thunarCommand() {
    const std::string list = readFile(thunarFile());
    // Takes the first command in the list, which is ours as long as the installation began without
    // a system or user list. Nine is the length of "<command>".
    const std::size_t start = list.find("<command>") + 9;
    gchar* text = g_strndup(list.data() + start, list.find("</command>") - start);
    // Only the entities our writer uses.
    std::string command = text;
    g_free(text);
    // The ampersand comes last. Decoded first, a written "&amp;lt;" would turn into "&lt;" and
    // then into "<", although the command contained the text "&lt;".
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (std::size_t at; (at = command.find(entity)) != std::string::npos;) command.replace(at, entity.size(), c);
    return command;
}

}  // namespace

// Installs the recording script as the program, then starts each written entry as its file manager
// would and compares the arguments that arrive. File names with spaces, "$(x)" and a percent sign
// show whether any layer expands or loses something.
TEST(ShellIntegration, EveryWrittenCommandStartsExactlyThatProgram) {
    Recorder recorder;
    GtkShellIntegration shell;
    install(shell, recorder.exe.string());

    const fs::path folder = home / "Mes fichiers";
    fs::create_directories(folder / "sous dossier");
    const std::string a = (folder / "a $(x) 100%.txt").string();
    const std::string b = (folder / "sous dossier").string();

    // GNOME Files and Caja: run in the folder shown, with names relative to it; the exact
    // paths in their variable win over arguments the file manager damaged.
    for (const auto& [script, variable] : {std::pair{nautilusFile(), "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"},
                                           std::pair{cajaFile(), "CAJA_SCRIPT_SELECTED_FILE_PATHS"}}) {
        {
            // The variable isn't set here, so the arguments are used. Relative names are joined to
            // the working folder, and the absolute one passes unchanged.
            Child run({script.string(), "a $(x) 100%.txt", "sous dossier", "/abs/--background"}, folder);
            ASSERT_TRUE(run.ok());
            EXPECT_EQ(recorder.args(), (std::vector<std::string>{a, b, "/abs/--background"})) << variable;
        }
        // The list has two lines for two arguments, so it wins, and the percent sign missing from
        // the first argument below is restored.
        g_setenv(variable, (a + "\n" + b + "\n").c_str(), TRUE);
        {
            Child run({script.string(), "a $(x) 100.txt", "sous dossier"}, folder);
            EXPECT_EQ(recorder.args(), (std::vector<std::string>{a, b})) << variable;
        }
        // A list that does not describe the same items: the arguments go.
        for (const std::string& list : {a + "\n", a + "\n" + b + "\n/extra\n", "relative\n" + b + "\n"}) {
            // One line too few, one too many, and a line that isn't absolute: each breaks a
            // condition for using the list. The argument "x*" must then arrive as written and not
            // be expanded against the folder.
            g_setenv(variable, list.c_str(), TRUE);
            Child run({script.string(), "x*", "sous dossier"}, folder);
            EXPECT_EQ(recorder.args(), (std::vector<std::string>{(folder / "x*").string(), b})) << list;
        }
        // Later children inherit this environment, so the variable has to go before the next
        // script is tried.
        g_unsetenv(variable);
    }
    // Dolphin: the action's Exec with the selection as %F.
    launchExec(rawValue(dolphinFile(), "Desktop Action dunk", "Exec"), {a, b});
    EXPECT_EQ(recorder.args(), (std::vector<std::string>{a, b}));
    // Thunar and PCManFM-Qt.
    launchShellCommand(thunarCommand(), {a, b});
    EXPECT_EQ(recorder.args(), (std::vector<std::string>{a, b}));
    // Read with stringValue(), because this file manager undoes the desktop file's escapes before
    // it reads the command as a shell would.
    launchShellCommand(stringValue(actionFile(), "X-Action-Profile dunk", "Exec"), {a, b});
    EXPECT_EQ(recorder.args(), (std::vector<std::string>{a, b}));
    // Login: "--background" and nothing else.
    GDesktopAppInfo* login = g_desktop_app_info_new_from_filename(loginFile().c_str());
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(g_app_info_launch(G_APP_INFO(login), nullptr, nullptr, nullptr));
    g_object_unref(login);
    EXPECT_EQ(recorder.args(), (std::vector<std::string>{"--background"}));
    // Nemo: its shell-like reading gives back the path.
    EXPECT_EQ(programOfNemoAction(readFile(nemoFile())), recorder.exe.string());
    fs::remove_all(home / ".local");
    fs::remove_all(home / ".config");
}

TEST(ShellIntegration, ANameWithALineBreakReachesTheProgramAsItselfNeverAsItsSibling) {
    // "notes" and "notes\n" side by side: in the file manager's list of paths, one per line,
    // "notes\n" followed by "b" reads as "notes" and "b", as many lines as there are items.
    Recorder recorder;
    GtkShellIntegration shell;
    install(shell, recorder.exe.string());
    const fs::path folder = home / "Mes fichiers";
    fs::create_directories(folder);
    const std::string broken = (folder / "notes\n").string();
    const std::string twin = (folder / "notes").string();
    const std::string other = (folder / "b").string();
    // Split at its line break, this path gives ".../x" and "/y". Both start with "/", so the check
    // for absolute lines alone would not notice that one name was cut in two.
    const std::string inside = (folder / "x\n/y").string();
    writeText(broken, "choisi");
    writeText(twin, "jamais choisi");
    writeText(other, "b");
    for (const auto& [script, variable] : {std::pair{nautilusFile(), "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"},
                                           std::pair{cajaFile(), "CAJA_SCRIPT_SELECTED_FILE_PATHS"}}) {
        // The list now reads ".../notes", a blank line, ".../b". Splitting would drop the blank
        // line and leave two paths for two arguments, and the first would be the twin that wasn't
        // selected. The line break in the argument is what makes the script ignore the list.
        g_setenv(variable, (broken + "\n" + other + "\n").c_str(), TRUE);
        {
            Child run({script.string(), "notes\n", "b"}, folder);
            EXPECT_EQ(recorder.args(), (std::vector<std::string>{broken, other})) << variable;
        }
        // Whatever the arguments say, an empty line in the list means a name ended in a line break.
        g_setenv(variable, (other + "\n" + broken + "\n").c_str(), TRUE);
        {
            Child run({script.string(), "b", "notes\n"}, folder);
            EXPECT_EQ(recorder.args(), (std::vector<std::string>{other, broken})) << variable;
        }
        // Here the list splits into three lines for two arguments, and an argument contains a line
        // break as well. Either is reason enough to use the arguments.
        g_setenv(variable, (inside + "\n" + other + "\n").c_str(), TRUE);
        {
            Child run({script.string(), "x\n/y", "b"}, folder);
            EXPECT_EQ(recorder.args(), (std::vector<std::string>{inside, other})) << variable;
        }
        g_unsetenv(variable);
    }
    EXPECT_EQ(readFile(twin), "jamais choisi");
    fs::remove_all(folder);
    fs::remove_all(home / ".local");
    fs::remove_all(home / ".config");
}

TEST(ShellIntegration, FolderFailuresAreReportedButTheLoginEntryWriteIsNot) {
    GtkShellIntegration shell;
    // Something that is not a folder where a folder must be.
    const fs::path nemoDir = dataHome() / "nemo";
    fs::remove_all(nemoDir);
    // A plain file called "nemo" makes it impossible to create the actions folder inside it. The
    // failure has to be reported without stopping the entries of the other file managers.
    writeText(nemoDir, "not a folder");
    const std::optional<std::string> failed = failureText(shell.registerFileVerb("/opt/hoopsweep"));
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->empty());
    // The others still come in.
    EXPECT_EQ(readFile(nautilusFile()), entriesFor("/opt/hoopsweep").nautilus);
    EXPECT_EQ(readFile(actionFile()), entriesFor("/opt/hoopsweep").action);
    fs::remove(nemoDir);

    const fs::path autostart = configHome() / "autostart";
    fs::remove_all(autostart);
    writeText(autostart, "not a folder");
    EXPECT_TRUE(failureText(shell.openLoginEntryLocation()));
    fs::remove(autostart);

    // A folder under the entry's own name lets the location open normally while the write can't
    // succeed, which separates the two steps. The folder must still be there afterwards.
    fs::create_directories(autostart / "hoopsweep.desktop");
    EXPECT_EQ(failureText(shell.openLoginEntryLocation()), std::nullopt);
    // Said, and dropped by the installation.
    EXPECT_TRUE(failureText(shell.writeLoginEntry("/opt/hoopsweep")));
    EXPECT_TRUE(fs::is_directory(autostart / "hoopsweep.desktop"));
    fs::remove_all(home / ".local");
    fs::remove_all(home / ".config");
}

namespace {

const std::string kTitle = "🏀 Hoopsweep : Échauffement requis !";

// The helper prints one JSON object per line for each notification it receives. Nothing comes back
// if no line arrives in time, so a lost notification fails a check and doesn't hang the test.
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
    // Wait for this line before notifying: it tells that the helper is up, and a notification sent
    // earlier could miss it.
    ASSERT_EQ(server.line(), "ready");
    const std::string body =
        "Dans 'Documents' : faites Ctrl + Clic sur [Dunk_Me_1.tmp] et [Dunk_Me_2.tmp] puis Clic Droit -> 'Dunk it 🏀' !";
    EXPECT_TRUE(notifier.notify(kTitle, body));
    // The notification sent without a server may show up first, so one with the body "personne" is
    // skipped. If it doesn't come, the first line read is already the one wanted.
    auto seen = nextNotification(server);
    // The first one goes out on its own thread: it may still reach the server that just came.
    if (seen && (*seen)["body"] == "personne") seen = nextNotification(server);
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["summary"], kTitle);
    EXPECT_EQ((*seen)["body"], body);
    // The program's icon: by name until the installation put its file in the user's theme.
    EXPECT_EQ((*seen)["icon"], "hoopsweep");
    EXPECT_EQ((*seen)["actions"], 0);
    // The notifier looks for the icon file again at each notification, so the same object switches
    // from the name to the full path as soon as the file exists.
    writeText(iconFile(), "<svg/>");
    EXPECT_TRUE(notifier.notify(kTitle, body));
    seen = nextNotification(server);
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["icon"], iconFile().string());
    fs::remove_all(home / ".local");
}

TEST(Notifier, EscapesTheBodyOnlyForAServerThatReadsMarkup) {
    GtkNotifier notifier;
    const std::string body = "Dans 'R&D <2>' : ...";
    // The helper started with this option announces markup support, and the body is then escaped.
    // The previous test runs it without the option and gets its apostrophes back unchanged.
    Child server({FAKE_NOTIFICATIONS, "--markup"});
    ASSERT_EQ(server.line(), "ready");
    EXPECT_TRUE(notifier.notify(kTitle, body));
    const auto seen = nextNotification(server);
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["body"], "Dans &apos;R&amp;D &lt;2&gt;&apos; : ...");
}

TEST(RecycleBin, ASecondSendTellsThePageTheItemIsGone) {
    // The page's command with this shell's trash behind it: the answer is what the page reads.
    namespace fake = hoopsweep::testing;
    fake::FakeWindows windows;
    fake::FakeEvents events;
    // The one real part of the platform here; the rest are fakes. The objects are declared before
    // the Platform and Host that refer to them, so they also outlive both.
    GtkRecycleBin bin;
    fake::FakeFolders folders;
    fake::FakeNotifier notifier;
    fake::FakeShell shell;
    fake::FakeTray tray;
    fake::FakeApplication application;
    Platform platform{windows, events, bin, folders, notifier, shell, tray, application};
    Host host{platform};
    folders.roaming = home / "roaming";
    saveSettings(folders, AppConfig{true, true});
    const fs::path file = home / "Mes fichiers" / "devis final.pdf";
    writeText(file, "à garder");
    // Hands the file to the host as a program argument before the page's command names it, the way
    // a file manager would. The first element stands for the program itself.
    intakeArguments(host, {"exe", file.string()});
    // Folds both outcomes into one JSON value: the command's result, or an object with an "error"
    // key. The checks can then tell success from failure by looking for that key.
    const auto send = [&] {
        const CommandResult r = dispatch(host, "send_to_recycle_bin", {{"path", file.string()}});
        return r.ok ? r.value : Json{{"error", r.error}};
    };

    EXPECT_EQ(send(), Json(true));
    EXPECT_FALSE(fs::exists(file));
    // The file lands in the trash of the temporary home under its own name, which also shows that
    // the data folder set in main() is honoured.
    EXPECT_EQ(readFile(dataHome() / "Trash/files/devis final.pdf"), "à garder");

    const Json again = send();
    ASSERT_TRUE(again.contains("error")) << again.dump();
    const std::string text = again["error"];
    // The French headline, then the system's own words, which name the item.
    EXPECT_TRUE(text.starts_with("Fichier introuvable (")) << text;
    EXPECT_TRUE(text.ends_with(")")) << text;
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    // The failed second send must leave the copy from the first one alone.
    EXPECT_EQ(readFile(dataHome() / "Trash/files/devis final.pdf"), "à garder");
    fs::remove_all(home / ".local");
    fs::remove_all(home / "Mes fichiers");
    fs::remove_all(home / "roaming");
}

TEST(WorkerPool, StoppingWaitsForACommandThatWaitsForTheMainLoop) {
    // As at quitting: the main thread stops the workers while one of them is half way
    // through a command that needs the main loop, then answers on it.
    const std::vector<std::string> order = runOnMainThread([] {
        // Needs no lock: every push_back runs on the thread that runs the main loop, either
        // directly or through the two posting functions.
        std::vector<std::string> seen;  // main thread only
        WorkerPool workers(4);
        // Waiting on this promise makes sure the command is already running when stop() is called.
        // Otherwise the test might stop a pool whose worker hadn't picked anything up.
        std::promise<void> started;
        workers.push([&] {
            started.set_value();
            // Blocks the worker until the main thread has run the function. The main thread is
            // inside stop() by then, so the call can finish only if stop() keeps the loop turning.
            runOnMainThread([&] { seen.push_back("window"); });
            postToMainThread([&] { seen.push_back("answer"); });
        });
        started.get_future().wait();
        // stop() gets a way to post to the main thread and a way to run one round of its loop. If
        // it just joined its threads, the main thread would wait for the worker while the worker
        // waited for the main thread. The round blocks until there is an event, so the posting
        // function is what can wake it.
        workers.stop(postToMainThread, [] { g_main_context_iteration(nullptr, TRUE); });
        workers.push([&] { seen.push_back("too late"); });
        seen.push_back("stopped");
        return seen;
    });
    // "answer" before "stopped" shows that work posted by a command has run by the time stop()
    // returns. "too late" is absent, because a stopped pool drops what is pushed.
    EXPECT_EQ(order, (std::vector<std::string>{"window", "answer", "stopped"}));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs neither the temporary home nor a bus, so it leaves before either is
    // created.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    char pattern[] = "/tmp/hoopsweep-gtk-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    home = pattern;
    g_setenv("HOME", pattern, TRUE);
    g_setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), TRUE);
    g_setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), TRUE);
    // The machine's own applications and settings stay out of the tests' way.
    g_setenv("XDG_DATA_DIRS", (home / "system-share").c_str(), TRUE);
    // The order counts: the first folder is searched before the second. Neither exists yet; the
    // tests create the lists they need.
    g_setenv("XDG_CONFIG_DIRS",
             ((home / "system-config-1").string() + ":" + (home / "system-config-2").string()).c_str(), TRUE);

    // Stays at 1 unless the tests run, so a machine where the bus can't be started reports a
    // failure and not an empty success.
    int status = 1;
    {
        // A bus that starts no service of the machine's own (a notification server, say).
        const fs::path config = home / "bus.conf";
        writeText(config,
                  "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                  "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>\n"
                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        // Kept in the foreground so that the Child's process is the daemon itself and its
        // destructor ends it. The address is printed on standard output and is the first line
        // read; if the daemon can't start, line() returns nothing.
        Child bus({"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--print-address=1"});
        const std::optional<std::string> address = bus.line();
        if (!address) {
            std::fprintf(stderr, "no private session bus\n");
        } else {
            // Has to be set before anything connects, since GLib shares one session bus connection
            // within the process.
            g_setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), TRUE);
            // The program runs a main loop on the default context; bus signals (a server
            // coming or going) are delivered there.
            GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
            // The loop gets a thread of its own and the tests run on this one. In the tests, "the
            // main thread" is therefore the loop's thread, and a test can block without stopping
            // the delivery of bus signals.
            std::thread mainLoop([loop] { g_main_loop_run(loop); });
            status = RUN_ALL_TESTS();
            // Queued, so it also ends a loop that has not started running yet.
            g_idle_add(
                [](gpointer l) {
                    g_main_loop_quit(static_cast<GMainLoop*>(l));
                    return G_SOURCE_REMOVE;
                },
                loop);
            // The loop may be released only after its thread has left it. The bus ends after that,
            // at the close of the enclosing block and before the home with its configuration file
            // is deleted.
            mainLoop.join();
            g_main_loop_unref(loop);
        }
    }
    std::error_code ignored;
    // The error code keeps a failed cleanup from throwing, so the tests' own result is what main()
    // returns.
    fs::remove_all(home, ignored);
    return status;
}
