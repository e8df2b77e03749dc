#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "embedded_assets.h"
#include "helpers.h"
#include "platform/win32/text.h"

using namespace hoopsweep::testing;
using hoopsweep::win32::narrow;

namespace {

// Passed through EnumWindows to findDialog: `pid` is the process to look for, and `found` stays
// null until one of its dialogs turns up, which is also what ends the polling loops.
struct Search {
    DWORD pid;
    HWND found;
};

// Called by EnumWindows for each top-level window. Returning FALSE stops the enumeration at the
// first match, TRUE goes on to the next window.
BOOL CALLBACK findDialog(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {}, title[64] = {};
    GetClassNameW(hwnd, cls, 64);
    GetWindowTextW(hwnd, title, 64);
    // "#32770" is the system's window class for dialogs, message boxes included. The process id is
    // compared too, so that a box of the same title left by another run is not taken for this one.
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
    // The id is taken while the handle is open, since finish() closes it.
    Search search{GetProcessId(process), nullptr};
    // Up to 300 rounds of 100 ms, so about 30 seconds for the box to appear. The result of
    // EnumWindows is not looked at, because it also returns FALSE when the callback stops it
    // early.
    for (int i = 0; i < 300 && !search.found; ++i) {
        Sleep(100);
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    }
    ASSERT_NE(search.found, nullptr) << "no message box";
    wchar_t text[1024] = {};
    GetDlgItemTextW(search.found, 0xFFFF, text, 1024);  // the static text of a message box
    // Presses OK by message. The box blocks the program until it is answered, so finish() would
    // time out with -1 without this.
    PostMessageW(search.found, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(finish(process), 2);
}

// Run from a folder where someone left DLLs of the names it could look for (a Downloads
// folder), the program loads none of them: it finds no runtime and says so.
TEST(Program, LoadsNoLibraryLeftBesideIt) {
    wchar_t display[256];
    if (runningUnderWine() && !GetEnvironmentVariableW(L"DISPLAY", display, 256)) GTEST_SKIP() << "needs a display";
    if (!std::filesystem::exists(ownDirectory().parent_path() / L"hoopsweep.exe")) GTEST_SKIP() << "not built";
    if (!runningUnderWine()) GTEST_SKIP() << "a real Windows machine may have the runtime";

    ScratchDir dir;
    const auto program = copyProgram(dir.path(), false);
    for (const wchar_t* name : {L"WebView2Loader.dll", L"dwmapi.dll", L"version.dll"})
        std::filesystem::copy_file(ownDirectory() / L"fake-webview2" / L"WebView2Loader.dll",
                                   program.parent_path() / name);
    const auto log = dir.path() / L"webview.jsonl";
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", log.c_str());
    HANDLE process = startProcess(program, {}, program.parent_path().native());
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", nullptr);
    ASSERT_NE(process, nullptr);
    Search search{GetProcessId(process), nullptr};
    for (int i = 0; i < 300 && !search.found; ++i) {
        Sleep(100);
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    }
    ASSERT_NE(search.found, nullptr) << "no message box";
    PostMessageW(search.found, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(finish(process), 2);
    EXPECT_EQ(readBytes(log), "");
}

namespace {

// The DLL names in an executable's import table.
std::vector<std::string> importedLibraries(const std::filesystem::path& exe) {
    const std::string image = readBytes(exe);
    auto at = [&](std::size_t offset, auto value) {
        std::memcpy(&value, image.data() + offset, sizeof value);
        return value;
    };
    const auto nt = at(0x3C, LONG{});
    const auto sections = at(nt + 6, WORD{});
    const std::size_t optional = nt + 24;
    const auto importRva = at(optional + offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory) +
                                  IMAGE_DIRECTORY_ENTRY_IMPORT * sizeof(IMAGE_DATA_DIRECTORY),
                              DWORD{});
    const std::size_t sectionTable = optional + at(nt + 20, WORD{});
    auto fileOffset = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < sections; ++i) {
            const auto section = at(sectionTable + i * sizeof(IMAGE_SECTION_HEADER), IMAGE_SECTION_HEADER{});
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.Misc.VirtualSize)
                return rva - section.VirtualAddress + section.PointerToRawData;
        }
        return 0;
    };
    std::vector<std::string> names;
    for (std::size_t entry = fileOffset(importRva);; entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto descriptor = at(entry, IMAGE_IMPORT_DESCRIPTOR{});
        if (descriptor.Name == 0) break;
        std::string name(image.data() + fileOffset(descriptor.Name));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    return names;
}

}  // namespace

// What the system loads before the program's first line runs is found by name along the search
// path, the program's own folder first, unless the system always takes it from its own folder
// (its known DLLs, and the API sets).
TEST(Program, ImportsOnlyLibrariesTheSystemAlwaysTakesFromItsOwnFolder) {
    const auto program = ownDirectory().parent_path() / L"hoopsweep.exe";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "not built";
    const std::set<std::string> known = {"advapi32.dll", "combase.dll",  "comdlg32.dll", "gdi32.dll",
                                         "imm32.dll",    "kernel32.dll", "msvcrt.dll",   "ole32.dll",
                                         "oleaut32.dll", "rpcrt4.dll",   "sechost.dll",  "shell32.dll",
                                         "shlwapi.dll",  "user32.dll",   "ws2_32.dll",   "ntdll.dll"};
    const auto imports = importedLibraries(program);
    EXPECT_FALSE(imports.empty());
    for (const std::string& name : imports)
        EXPECT_TRUE(known.contains(name) || name.starts_with("api-ms-win-")) << name;
}

namespace {

// The next message box of that process: its text, once answered with `button`.
std::string answerMessageBox(HANDLE process, int button) {
    Search search{GetProcessId(process), nullptr};
    for (int i = 0; i < 300 && !search.found; ++i) {
        Sleep(100);
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    }
    if (!search.found) return "(no message box)";
    wchar_t text[2048] = {};
    GetDlgItemTextW(search.found, 0xFFFF, text, 2048);  // the static text of a message box
    PostMessageW(search.found, WM_COMMAND, button, 0);
    // Gone before the next one is looked for.
    for (int i = 0; i < 100 && IsWindow(search.found); ++i) Sleep(50);
    return narrow(text);
}

}  // namespace

// `hoopsweep.exe --uninstall` while the program runs: it quits first, the registry entries go,
// the user is asked about the program's own data, and a message box says what was removed.
TEST(Program, UninstallQuitsTheRunningProgramAndSaysWhatItRemoved) {
    wchar_t display[256];
    if (runningUnderWine() && !GetEnvironmentVariableW(L"DISPLAY", display, 256)) GTEST_SKIP() << "needs a display";
    const auto built = ownDirectory().parent_path() / L"hoopsweep.exe";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "hoopsweep.exe is not built";

    wchar_t roaming[MAX_PATH], local[MAX_PATH];
    ASSERT_TRUE(GetEnvironmentVariableW(L"APPDATA", roaming, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH));
    const auto settings = std::filesystem::path(roaming) / L"Hoopsweep";
    const auto profile = std::filesystem::path(local) / L"Hoopsweep";
    const std::string removed =
        "  - HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\Hoopsweep\n"
        "  - HKEY_CURRENT_USER\\Software\\Classes\\Directory\\shell\\Hoopsweep\n"
        "  - HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run (Hoopsweep)\n"
        "  - HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hoopsweep\n";
    const std::string question = "Supprimer aussi les réglages de Hoopsweep et les données de sa page ?\n\n" +
                                 narrow(settings.native()) + "\n" + narrow(profile.native()) +
                                 "\n\nVos fichiers ne sont pas concernés.";

    // Answered "no", then "yes".
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        ScratchDir dir;
        const auto program = copyProgram(dir.path(), true);
        const auto log = dir.path() / L"webview.jsonl";
        SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", log.c_str());
        SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_PAGE_CALLS", LR"([{"id":10,"cmd":"install_service","args":{}}])");
        HANDLE running = startProcess(program, {});
        ASSERT_NE(running, nullptr);
        EXPECT_TRUE(waitFor(log, [](const auto& line) { return executed(line, "resolve(10,"); }));
        SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", nullptr);
        SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_PAGE_CALLS", nullptr);

        HANDLE uninstall = startProcess(program, {L"--uninstall"});
        ASSERT_NE(uninstall, nullptr);
        EXPECT_EQ(finish(running, 30000), 0);
        EXPECT_EQ(answerMessageBox(uninstall, answer), question);
        const std::string report = answerMessageBox(uninstall, IDOK);
        EXPECT_EQ(finish(uninstall), 0);
        if (answer == IDNO) {
            EXPECT_EQ(report,
                      "Hoopsweep était en cours d'exécution : il a quitté.\n\n"
                      "Hoopsweep est désinstallé.\n\nSupprimé :\n" +
                          removed + "\nLes réglages et vos fichiers sont conservés.\n");
            EXPECT_TRUE(std::filesystem::exists(settings / L"settings.json"));
            EXPECT_TRUE(std::filesystem::exists(profile / L"WebView2"));
        } else {
            EXPECT_EQ(report,
                      "Hoopsweep était en cours d'exécution : il a quitté.\n\n"
                      "Hoopsweep est désinstallé.\n\nSupprimé :\n" +
                          removed + "  - " + narrow(settings.native()) + "\n  - " + narrow(profile.native()) +
                          "\n\nVos fichiers sont conservés.\n");
            EXPECT_FALSE(std::filesystem::exists(settings));
            EXPECT_FALSE(std::filesystem::exists(profile));
        }
        HKEY key = nullptr;
        EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\*\\shell\\Hoopsweep", 0, KEY_READ, &key),
                  ERROR_SUCCESS);
    }
}

// The program end to end with a stand-in runtime: the page served from memory, the bridge
// injected before it, its calls answered by the core, foreign pages and sources refused,
// a second instance's files announced, and the tray's quit item ending it with code 0.
TEST(Program, ShowsThePageThroughWebView2AndAnswersIt) {
    wchar_t display[256];
    if (runningUnderWine() && !GetEnvironmentVariableW(L"DISPLAY", display, 256)) GTEST_SKIP() << "needs a display";
    const auto built = ownDirectory().parent_path() / L"hoopsweep.exe";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "hoopsweep.exe is not built";

    ScratchDir dir;
    const auto program = copyProgram(dir.path(), true);
    const auto target = dir.path() / L"cible \U0001F3C0.txt";
    const auto second = dir.path() / L"second.txt";
    writeBytes(target, "x");
    writeBytes(second, "y");
    const auto log = dir.path() / L"webview.jsonl";
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", log.c_str());

    HANDLE process = startProcess(program, {target.native()});
    ASSERT_NE(process, nullptr);
    const bool answered = waitFor(log, [](const auto& line) { return executed(line, "resolve(5,"); });
    EXPECT_TRUE(answered) << readBytes(log);
    EXPECT_EQ(finish(startProcess(program, {second.native()}), 60000), 0);
    EXPECT_TRUE(waitFor(log, [](const auto& line) { return executed(line, "hoopsweep:files_updated"); }));

    // The tray's quit item (its menu commands are numbered from 100, the camp item first).
    HWND tray = FindWindowW(L"com.hoopsweep.installer.tray", nullptr);
    ASSERT_NE(tray, nullptr);
    PostMessageW(tray, WM_COMMAND, 101, 0);
    EXPECT_EQ(finish(process, 30000), 0);
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", nullptr);

    const auto lines = readLog(log);
    auto find = [&](const std::string& key) -> nlohmann::json {
        for (const auto& line : lines)
            if (line.contains(key)) return line;
        return nullptr;
    };
    auto indexOf = [&](const std::string& key) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].contains(key)) return static_cast<long>(i);
        return -1L;
    };
    EXPECT_EQ(find("environment")["runtime_type"], 1);
    EXPECT_TRUE(find("environment")["user_data"].get<std::string>().ends_with("\\Hoopsweep\\WebView2"));
    EXPECT_EQ(find("controller_parent_is_window")["controller_parent_is_window"], true);
    EXPECT_EQ(find("background")["background"], nlohmann::json({0, 0, 0, 0}));
    for (const auto& line : lines) {
        if (!line.contains("setting")) continue;
        const bool on = line["setting"] == "IsWebMessageEnabled";
        EXPECT_EQ(line["value"], on) << line.dump();
    }
    EXPECT_EQ(find("filter"), nlohmann::json({{"filter", "https://hoopsweep.invalid/*"}, {"context", 0}}));
    ASSERT_GE(indexOf("document_script"), 0);
    EXPECT_NE(find("document_script")["document_script"].get<std::string>().find("hostBridge"), std::string::npos);
    EXPECT_LT(indexOf("document_script"), indexOf("navigate"));
    EXPECT_EQ(find("navigate")["navigate"], "https://hoopsweep.invalid/index.html");

    std::map<std::string, bool> cancelled;
    std::map<std::string, nlohmann::json> served;
    for (const auto& line : lines) {
        if (line.contains("navigation")) cancelled[line["navigation"]] = line["cancelled"];
        if (line.contains("resource")) served[line["resource"]] = line;
    }
    EXPECT_EQ(cancelled["https://hoopsweep.invalid/index.html"], false);
    EXPECT_EQ(cancelled["https://example.com/"], true);
    EXPECT_EQ(cancelled["file:///C:/dropped.txt"], true);
    EXPECT_EQ(find("new_window_handled")["new_window_handled"], true);

    const auto page = served["https://hoopsweep.invalid/index.html"];
    EXPECT_EQ(page["status"], 200);
    EXPECT_EQ(page["body"], hoopsweep::loadAsset("index.html")->bytes);
    EXPECT_NE(page["headers"].get<std::string>().find("Content-Type: text/html; charset=utf-8"), std::string::npos);
    const auto icon = served["https://hoopsweep.invalid/favicon.svg?v=1"];
    EXPECT_EQ(icon["status"], 200);
    EXPECT_NE(icon["headers"].get<std::string>().find("image/svg+xml"), std::string::npos);
    const auto script = served["https://hoopsweep.invalid/assets/index.js"];
    EXPECT_EQ(script["status"], 200);
    EXPECT_EQ(script["body"], hoopsweep::loadAsset("assets/index.js")->bytes);
    EXPECT_NE(script["headers"].get<std::string>().find("Content-Type: text/javascript; charset=utf-8"),
              std::string::npos);
    EXPECT_EQ(served["https://hoopsweep.invalid/missing.js"]["status"], 404);

    // The page's calls, answered by the core; the one from a foreign source gets nothing.
    auto reply = [&](int id) -> std::string {
        for (const auto& line : lines)
            if (executed(line, "resolve(" + std::to_string(id) + ",")) return line["execute"];
        return "";
    };
    EXPECT_TRUE(reply(1).starts_with("window.__hoopsweepIpc.resolve(1,true,")) << reply(1);
    EXPECT_TRUE(reply(2).starts_with("window.__hoopsweepIpc.resolve(2,true,[{\"path\":")) << reply(2);
    EXPECT_NE(reply(2).find("cible"), std::string::npos);
    EXPECT_TRUE(reply(3).starts_with("window.__hoopsweepIpc.resolve(3,false,")) << reply(3);
    EXPECT_EQ(reply(4), "");
    EXPECT_EQ(reply(5), "window.__hoopsweepIpc.resolve(5,true,false);");
    EXPECT_EQ(find("close")["close"], true);
}

namespace {

// Reads the log afresh on each call, so calling it again while the program runs gives the count at
// that moment.
std::size_t countLines(const std::filesystem::path& log, const std::function<bool(const nlohmann::json&)>& pred) {
    std::size_t n = 0;
    for (const auto& line : readLog(log)) n += pred(line) ? 1 : 0;
    return n;
}

// False when there is no tray window or the message cannot be posted. True means only that the
// quit command is queued; the caller still has to wait for the process.
bool quitThroughTray() {
    HWND tray = FindWindowW(L"com.hoopsweep.installer.tray", nullptr);
    return tray && PostMessageW(tray, WM_COMMAND, 101, 0);
}

}  // namespace

// The program starts the runtime's own library, found through the updater's registration or
// the folder WEBVIEW2_BROWSER_EXECUTABLE_FOLDER names.
TEST(Program, StartsTheRuntimeItFinds) {
    wchar_t display[256];
    if (!runningUnderWine()) GTEST_SKIP() << "writes the machine's runtime registrations";
    if (!GetEnvironmentVariableW(L"DISPLAY", display, 256)) GTEST_SKIP() << "needs a display";
    if (!std::filesystem::exists(ownDirectory().parent_path() / L"hoopsweep.exe")) GTEST_SKIP() << "not built";

    // Each round offers the runtime by one route only, so a started library shows that this very
    // route works. The scratch folder is made anew in each round, which keeps the two logs and
    // runtime copies apart.
    for (const bool namedFolder : {false, true}) {
        SCOPED_TRACE(namedFolder ? "fixed-version folder" : "per-user installation");
        ScratchDir dir;
        const auto program = copyProgram(dir.path(), false);
        const auto runtime = dir.path() / L"EdgeWebView" / L"Application" / L"120.0.2210.91";
        const auto library = placeRuntime(runtime);
        if (namedFolder) {
            SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", runtime.c_str());
        } else {
            ASSERT_TRUE(registerRuntime(HKEY_CURRENT_USER, 0, kStableChannel, runtime.native()));
        }
        const auto log = dir.path() / L"webview.jsonl";
        SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", log.c_str());

        HANDLE process = startProcess(program, {});
        const bool answered = waitFor(log, [](const auto& line) { return executed(line, "resolve(5,"); });
        EXPECT_TRUE(answered) << readBytes(log);
        EXPECT_TRUE(quitThroughTray());
        EXPECT_EQ(finish(process, 30000), 0);
        SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", nullptr);
        SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", nullptr);
        // Removes the registration of the first round, so that the second cannot find a runtime
        // through it.
        forgetRuntimes();

        nlohmann::json environment;
        for (const auto& line : readLog(log))
            if (line.contains("environment")) environment = line;
        EXPECT_EQ(environment["entry"], "internal");
        // The full path is compared, to show that the library came from this round's folder.
        EXPECT_EQ(environment["library"], narrow(library.native()));
        EXPECT_EQ(environment["runtime_type"], namedFolder ? 1 : 0);  // installed, or fixed version
        EXPECT_EQ(environment["check_running_instance"], true);
        EXPECT_EQ(environment["target_version"], "86.0.616.0");
        EXPECT_TRUE(environment["user_data"].get<std::string>().ends_with("\\Hoopsweep\\WebView2"));
        // `contains` compares whole keys, so "environment" lines are not counted here. The runtime
        // must have been asked for an environment exactly once.
        EXPECT_EQ(countLines(log, [](const auto& line) { return line.contains("environment_asked"); }), 1u);
    }
}

// A hidden overlay leaves its page invisible, suspended and light on memory; the next selection
// resumes it before the overlay shows again.
TEST(Program, SuspendsThePageWhileHidden) {
    wchar_t display[256];
    if (runningUnderWine() && !GetEnvironmentVariableW(L"DISPLAY", display, 256)) GTEST_SKIP() << "needs a display";
    if (!std::filesystem::exists(ownDirectory().parent_path() / L"hoopsweep.exe")) GTEST_SKIP() << "not built";

    ScratchDir dir;
    const auto program = copyProgram(dir.path(), true);
    const auto first = dir.path() / L"premier.txt";
    const auto second = dir.path() / L"second.txt";
    writeBytes(first, "x");
    writeBytes(second, "y");
    const auto log = dir.path() / L"webview.jsonl";
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", log.c_str());
    HANDLE process = startProcess(program, {first.native()});
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(waitFor(log, [](const auto& line) { return executed(line, "resolve(5,"); })) << readBytes(log);

    // Alt+F4 hides the overlay.
    HWND overlay = FindWindowW(L"com.hoopsweep.installer.overlay", nullptr);
    ASSERT_NE(overlay, nullptr);
    const std::size_t before = readLog(log).size();
    PostMessageW(overlay, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitFor(log, [](const auto& line) { return line.contains("suspend"); })) << readBytes(log);
    EXPECT_EQ(finish(startProcess(program, {second.native()}), 60000), 0);
    const nlohmann::json shown{{"controller_visible", true}};
    // Shown again: the overlay comes up once the page has the list, or at the deadline.
    const auto shownAgain = [&](const auto&) {
        const auto lines = readLog(log);
        return std::find(lines.begin() + static_cast<long>(std::min(before, lines.size())), lines.end(), shown) !=
               lines.end();
    };
    EXPECT_TRUE(waitFor(log, shownAgain)) << readBytes(log);
    EXPECT_TRUE(quitThroughTray());
    EXPECT_EQ(finish(process, 30000), 0);
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", nullptr);

    // What the view was told from the hide until it showed again, scripts aside.
    std::vector<nlohmann::json> told;
    const auto lines = readLog(log);
    for (std::size_t i = before; i < lines.size(); ++i) {
        if (lines[i].contains("execute")) continue;
        told.push_back(lines[i]);
        if (lines[i] == shown) break;
    }
    ASSERT_GE(told.size(), 6u) << readBytes(log);
    EXPECT_EQ(told[0], (nlohmann::json{{"controller_visible", false}}));
    EXPECT_EQ(told[1], (nlohmann::json{{"memory_target", 1}}));
    EXPECT_EQ(told[2], (nlohmann::json{{"suspend", true}}));
    // Resumed before anything is asked of the page, and normal again before it shows.
    EXPECT_EQ(told[3], (nlohmann::json{{"resume", true}}));
    EXPECT_EQ(told[told.size() - 2], (nlohmann::json{{"memory_target", 0}}));
    EXPECT_EQ(told.back(), shown);
    // The second selection reached the page.
    bool announced = false;
    for (std::size_t i = before; i < lines.size(); ++i) announced |= executed(lines[i], "hoopsweep:files_updated");
    EXPECT_TRUE(announced);
}

// When a web process fails: a hang is waited out once, then the view is made again; a renderer that
// exits is reloaded; a browser process that exits gets a whole new view, with the host's
// list intact; and nothing is retried again before the page has come back.
TEST(Program, RecoversFromFailedWebProcesses) {
    wchar_t display[256];
    if (runningUnderWine() && !GetEnvironmentVariableW(L"DISPLAY", display, 256)) GTEST_SKIP() << "needs a display";
    if (!std::filesystem::exists(ownDirectory().parent_path() / L"hoopsweep.exe")) GTEST_SKIP() << "not built";

    ScratchDir dir;
    const auto program = copyProgram(dir.path(), true);
    const auto target = dir.path() / L"cible.txt";
    writeBytes(target, "x");
    const auto log = dir.path() / L"webview.jsonl";
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", log.c_str());
    HANDLE process = startProcess(program, {target.native()});
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", nullptr);
    ASSERT_NE(process, nullptr);

    auto loads = [&] { return countLines(log, [](const auto& line) { return executed(line, "resolve(5,"); }); };
    auto reloads = [&] { return countLines(log, [](const auto& line) { return line.contains("reload"); }); };
    auto views = [&] { return countLines(log, [](const auto& line) { return line.contains("environment"); }); };
    auto loaded = [&](std::size_t n) { return waitFor(log, [&](const auto&) { return loads() >= n; }); };
    ASSERT_TRUE(loaded(1)) << readBytes(log);
    HWND control = FindWindowExW(HWND_MESSAGE, nullptr, L"hoopsweep.fake-webview2", nullptr);
    ASSERT_NE(control, nullptr);
    // The program answers each report before the stand-in's window procedure returns.
    auto raise = [&](int kind) { SendMessageTimeoutW(control, WM_APP, kind, 0, SMTO_NORMAL, 10000, nullptr); };
    auto pageComesBack = [&](bool back) {
        SendMessageTimeoutW(control, WM_APP + 1, back, 0, SMTO_NORMAL, 10000, nullptr);
    };
    constexpr int kBrowserExited = 0, kRendererExited = 1, kUnresponsive = 2, kGpuExited = 6;

    // A hang: the second report closes the view and makes a new one (a reload would go to the
    // same hung renderer).
    raise(kUnresponsive);
    EXPECT_EQ(views(), 1u);
    raise(kUnresponsive);
    EXPECT_TRUE(waitFor(log, [&](const auto&) { return views() == 2; }));
    EXPECT_TRUE(loaded(2));
    EXPECT_EQ(reloads(), 0u);

    raise(kGpuExited);
    raise(kRendererExited);
    EXPECT_EQ(reloads(), 1u);
    EXPECT_TRUE(loaded(3));

    raise(kBrowserExited);
    EXPECT_TRUE(waitFor(log, [&](const auto&) { return views() == 3; }));
    EXPECT_TRUE(loaded(4));
    EXPECT_EQ(reloads(), 1u);
    const auto lines = readLog(log);
    std::string lastList;
    for (const auto& line : lines)
        if (executed(line, "resolve(2,")) lastList = line["execute"];
    EXPECT_NE(lastList.find("cible.txt"), std::string::npos) << lastList;
    EXPECT_EQ(countLines(log, [](const auto& line) { return line.contains("close"); }), 2u);

    // A page that dies as it loads: one reload, then nothing more until it is back.
    pageComesBack(false);
    raise(kRendererExited);
    raise(kRendererExited);
    raise(kUnresponsive);
    raise(kUnresponsive);
    EXPECT_EQ(reloads(), 2u);
    EXPECT_EQ(views(), 3u);
    pageComesBack(true);

    // The browser process failing again before the page came back: the program gives up
    // and says so, rather than stay on screen without a page.
    raise(kBrowserExited);
    Search search{GetProcessId(process), nullptr};
    for (int i = 0; i < 300 && !search.found; ++i) {
        Sleep(100);
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    }
    ASSERT_NE(search.found, nullptr) << "no message box";
    PostMessageW(search.found, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(finish(process), 2);
    EXPECT_EQ(views(), 3u);
}
