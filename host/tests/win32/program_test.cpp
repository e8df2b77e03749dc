#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "embedded_assets.h"
#include "helpers.h"

using namespace hoopsweep::testing;

namespace {

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK findDialog(HWND hwnd, LPARAM lp) {
    auto* search = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {}, title[64] = {};
    GetClassNameW(hwnd, cls, 64);
    GetWindowTextW(hwnd, title, 64);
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
    Search search{GetProcessId(process), nullptr};
    for (int i = 0; i < 300 && !search.found; ++i) {
        Sleep(100);
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    }
    ASSERT_NE(search.found, nullptr) << "no message box";
    wchar_t text[1024] = {};
    GetDlgItemTextW(search.found, 0xFFFF, text, 1024);  // the static text of a message box
    PostMessageW(search.found, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(finish(process), 2);
}


// The program end to end with a stand-in runtime: the page served from memory, the bridge
// injected before it, its calls answered by the core, foreign pages and sources refused,
// a later process's files announced, and the tray's quit item ending it with code 0.
TEST(Program, ShowsThePageThroughWebView2AndAnswersIt) {
    wchar_t display[256];
    if (runningUnderWine() && !GetEnvironmentVariableW(L"DISPLAY", display, 256)) GTEST_SKIP() << "needs a display";
    const auto built = ownDirectory().parent_path() / L"hoopsweep.exe";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "hoopsweep.exe is not built";

    ScratchDir dir;
    const auto folder = dir.path() / L"Hoop sweep";
    std::filesystem::create_directories(folder);
    const auto program = folder / L"hoopsweep.exe";
    std::filesystem::copy_file(built, program);
    std::filesystem::copy_file(ownDirectory() / L"fake-webview2" / L"WebView2Loader.dll", folder / L"WebView2Loader.dll");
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
    EXPECT_EQ(find("environment")["browser_folder_given"], false);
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
