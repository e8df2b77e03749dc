// Small helpers shared by the Windows tests.
#pragma once

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "messages.h"
#include "outcome.h"

namespace hoopsweep::testing {

// The text the user would read for a failure; empty on success.
inline std::optional<std::string> failureText(const Outcome& outcome) {
    if (outcome) return std::nullopt;
    return errorText(outcome.error());
}

inline bool runningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

inline std::filesystem::path ownDirectory() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, n)).parent_path();
}

// A fresh folder under the system's temporary folder, removed at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        path_ = std::filesystem::path(base) /
                (L"hoopsweep-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Quotes one argument so that the system's command-line splitting gives it back unchanged.
inline std::wstring quoteArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    for (auto it = arg.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != arg.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == arg.end()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        out.push_back(*it);
    }
    out.push_back(L'"');
    return out;
}

// Starts a program; returns its process handle (or nullptr).
inline HANDLE startProcess(const std::filesystem::path& exe, const std::vector<std::wstring>& args,
                           const std::wstring& workingDirectory = L"") {
    std::wstring commandLine = quoteArgument(exe.native());
    for (const auto& arg : args) commandLine += L" " + quoteArgument(arg);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup, &process)) {
        std::fprintf(stderr, "CreateProcessW failed: %lu\n", GetLastError());
        return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Waits for the process and returns its exit code (or -1 on time-out).
inline long finish(HANDLE process, DWORD timeoutMs = 60000) {
    if (!process) return -2;
    DWORD code = 0;
    const bool done = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return done ? static_cast<long>(code) : -1;
}

// The stand-in WebView2 loader's log: one JSON per line.
inline std::vector<nlohmann::json> readLog(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    // The stand-in may be writing as we read: a last line without its line break is not whole yet.
    const std::string text = readBytes(file);
    std::istringstream in(text.substr(0, text.rfind('\n') + 1));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Waits until some line of the log satisfies `pred`.
template <class Pred>
inline bool waitFor(const std::filesystem::path& file, Pred pred, int seconds = 60) {
    for (int i = 0; i < seconds * 10; ++i) {
        for (const auto& line : readLog(file))
            if (pred(line)) return true;
        Sleep(100);
    }
    return false;
}

inline bool executed(const nlohmann::json& line, const std::string& part) {
    return line.contains("execute") && line["execute"].get<std::string>().find(part) != std::string::npos;
}

// WebView2 runtimes as their updater registers them (only ever in a throw-away Wine prefix).
inline constexpr wchar_t kStableChannel[] = L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// The stand-in runtime library in a runtime folder, where the real one would be.
inline std::filesystem::path placeRuntime(const std::filesystem::path& folder) {
    const auto library = folder / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll";
    std::filesystem::create_directories(library.parent_path());
    std::filesystem::copy_file(ownDirectory() / L"fake-webview2" / L"WebView2Loader.dll", library,
                               std::filesystem::copy_options::overwrite_existing);
    return library;
}

// A copy of the program in a folder with spaces. With the stand-in runtime, that runtime is
// a fixed-version one named to the programs this process starts from now on.
inline std::filesystem::path copyProgram(const std::filesystem::path& dir, bool withRuntime) {
    const auto folder = dir / L"Hoop sweep";
    std::filesystem::create_directories(folder);
    const auto program = folder / L"hoopsweep.exe";
    std::filesystem::copy_file(ownDirectory().parent_path() / L"hoopsweep.exe", program);
    if (withRuntime) {
        const auto runtime = dir / L"Runtime";
        placeRuntime(runtime);
        SetEnvironmentVariableW(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", runtime.c_str());
    }
    return program;
}

inline bool registerRuntime(HKEY root, REGSAM view, const std::wstring& channel, const std::wstring& folder) {
    HKEY key = nullptr;
    const std::wstring path = L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\" + channel;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExW(key, L"EBWebView", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

inline void forgetRuntimes() {
    for (auto [root, view] : {std::pair{HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY},
                              std::pair{HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY}, std::pair{HKEY_CURRENT_USER, 0}}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, L"SOFTWARE\\Microsoft", 0, KEY_ALL_ACCESS | view, &key) != ERROR_SUCCESS) continue;
        RegDeleteTreeW(key, L"EdgeUpdate");
        RegCloseKey(key);
    }
}

}  // namespace hoopsweep::testing
