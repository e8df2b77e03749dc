// In-memory stand-ins for the desktop shell, and a scratch folder per test.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands.h"
#include "messages.h"
#include "platform/seam.h"

namespace hoopsweep::testing {

// Implements the desktop shell's interfaces in memory: the fakes log or keep what they are asked
// to do in public fields, and answer with success unless a test has set a failure switch. TestHost
// wires one of each into a Platform and builds the Host over it; a test sets the switches, sends a
// command through call(), then reads the fields. Settings go to a scratch folder that is deleted
// with the TestHost. FakeWindow and FakeEvents append to their logs under a mutex; the other fakes
// take no lock.
class FakeWindow : public Window {
public:
    std::vector<std::string> ops;
    bool visible = true;
    // Makes isVisible answer "unknown", which is a different answer from hidden. The query is
    // still logged.
    bool visibilityQueryFails = false;
    // Makes the operations that return an Outcome fail with WindowRefused and leaves `visible` as
    // it was. isVisible still answers.
    bool everythingFails = false;
    std::mutex mutex;

    Outcome record(const char* op) {
        std::lock_guard lock(mutex);
        // Logged before the failure check, so a refused attempt shows in `ops` too.
        ops.emplace_back(op);
        if (everythingFails) return Error{ErrorCode::WindowRefused};
        return {};
    }
    Outcome show() override {
        // Hidden and failing gives false || false, so the window stays hidden; hidden and working
        // gives false || true. A window already visible stays visible either way.
        visible = visible || !everythingFails;
        return record("show");
    }
    Outcome hide() override {
        if (!everythingFails) visible = false;
        return record("hide");
    }
    Outcome setFullscreen() override { return record("fullscreen"); }
    Outcome unminimize() override { return record("unminimize"); }
    Outcome focus() override { return record("focus"); }
    // The outcome of record is dropped here, so only visibilityQueryFails can withhold the answer.
    std::optional<bool> isVisible() override {
        (void)record("is_visible");
        if (visibilityQueryFails) return std::nullopt;
        return visible;
    }
};

class FakeWindows : public WindowRegistry {
public:
    FakeWindow main;
    bool present = true;
    // The pointer is to this registry's own member, so callers must not delete it or keep it
    // longer than the registry. With `present` false even "main" is not found.
    Window* find(std::string_view label) override { return present && label == "main" ? &main : nullptr; }
};

class FakeEvents : public EventSink {
public:
    std::vector<std::pair<std::string, Json>> emitted;
    std::mutex mutex;
    void emit(std::string_view event, const Json& payload) override {
        std::lock_guard lock(mutex);
        // The name is copied into a string because the view may not outlive the call.
        emitted.emplace_back(std::string(event), payload);
    }
};

class FakeBin : public RecycleBin {
public:
    std::vector<std::string> moved;
    // Each restore asked, as path and receipt; `refusal` answers them all when set.
    std::vector<std::pair<std::string, std::string>> restored;
    Outcome refusal;
    // When set, a restore throws this instead of answering (a directory read that fails half way).
    std::optional<std::string> throws;
    int opened = 0;
    // Nothing on disk is touched: the path must exist, but the file stays where it is. Receipts
    // count the successful moves, so the first is "reçu 1" and the second "reçu 2"; a missing path
    // uses up no number.
    Result<std::string> moveToBin(const std::string& path) override {
        // With an error code, a path that cannot be examined counts as missing instead of
        // throwing.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return Error{ErrorCode::ItemNotFound};
        moved.push_back(path);
        return "reçu " + std::to_string(moved.size());
    }
    Outcome restoreFromBin(const std::string& path, const std::string& receipt) override {
        // Logged first, so the request can be checked even when the next line throws. `throws`
        // wins over `refusal` when both are set.
        restored.emplace_back(path, receipt);
        if (throws) throw std::runtime_error(*throws);
        return refusal;
    }
    void open() override { ++opened; }
};

class FakeFolders : public KnownFolders {
public:
    // An empty value stands for a folder the system cannot name. TestHost fills in only `roaming`.
    std::optional<std::filesystem::path> roaming, docs, desk;
    std::optional<std::filesystem::path> roamingAppData() override { return roaming; }
    std::optional<std::filesystem::path> documents() override { return docs; }
    std::optional<std::filesystem::path> desktop() override { return desk; }
};

// Records every notification it is asked to show; with `refuses` set, each one fails.
class FakeNotifier : public Notifier {
public:
    std::vector<std::pair<std::string, std::string>> shown;
    bool refuses = false;
    Outcome notify(const std::string& title, const std::string& body) override {
        shown.emplace_back(title, body);
        if (refuses) return Error{ErrorCode::NotificationNotShown};
        return {};
    }
};

// Records each step as "step" or "step:exe"; a step named in `failures` fails with that text
// as the system's words (the installation drops a failure of the login entry's own write).
class FakeShell : public ShellIntegration {
public:
    std::string exe = "/opt/hoopsweep/hoopsweep";
    // Keys are bare step names, without the executable: "login_entry" matches,
    // "login_entry:/opt/hoopsweep/hoopsweep" does not.
    std::map<std::string, std::string> failures;
    std::vector<std::string> calls;

    Result<std::string> executablePath() override {
        calls.push_back("executable");
        // The call is already logged at this point, so a failed lookup of the path still appears
        // in `calls`.
        if (Outcome f = failure("executable"); !f) return f.error();
        return exe;
    }
    Outcome registerFileVerb(const std::string& e) override { return step("file_verb", e); }
    Outcome registerFolderVerb(const std::string& e) override { return step("folder_verb", e); }
    Outcome openLoginEntryLocation() override { return step("login_location", ""); }
    Outcome writeLoginEntry(const std::string& e) override { return step("login_entry", e); }
    // The shell's own words when set, else the seam's.
    std::optional<std::string> directions;
    std::string verbDirections() override { return directions ? *directions : ShellIntegration::verbDirections(); }

private:
    // A name that is not in the map means success; otherwise its text travels with
    // ErrorCode::System.
    Outcome failure(const std::string& name) {
        auto it = failures.find(name);
        return it == failures.end() ? Outcome() : Outcome(Error{ErrorCode::System, it->second});
    }
    // With "file_verb" and "/opt/a" this logs "file_verb:/opt/a"; with an empty second argument,
    // as for "login_location", it logs the name alone. The failure is looked up by name in both
    // cases.
    Outcome step(const std::string& name, const std::string& e) {
        calls.push_back(e.empty() ? name : name + ":" + e);
        return failure(name);
    }
};

class FakeTray : public TrayIcon {
public:
    std::optional<TrayIconLayout> layout;
    // Kept so that a test can play the user by calling them. Both are empty until build succeeds,
    // and calling an empty std::function throws.
    std::function<void(std::string_view)> onMenu;
    std::function<void(TrayClick)> onClick;
    // When set, build returns it and leaves the layout and both callbacks untouched.
    std::optional<Error> failure;
    std::map<std::string, bool> checks;
    Outcome build(const TrayIconLayout& s, std::function<void(std::string_view)> menu,
                  std::function<void(TrayClick)> click) override {
        if (failure) return *failure;
        layout = s;
        onMenu = std::move(menu);
        onClick = std::move(click);
        return {};
    }
    Outcome setChecked(std::string_view id, bool checked) override {
        // Holds just the latest state for an id, not the history, and accepts ids that the layout
        // does not contain.
        checks[std::string(id)] = checked;
        return {};
    }
};

class FakeApplication : public Application {
public:
    // Exiting only stores the code, so the test process goes on. No value means exit was not
    // called.
    std::optional<int> exitCode;
    void exit(int code) override { exitCode = code; }
};

// The text the user would read for a failure; empty on success.
inline std::optional<std::string> failureText(const Outcome& outcome) {
    if (outcome) return std::nullopt;
    return errorText(outcome.error());
}

// A fresh folder under the system's temporary directory, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        // Uniqueness rests on the two random numbers: create_directories accepts a folder that
        // already exists, so a clash would go unnoticed.
        path_ =
            std::filesystem::temp_directory_path() / ("hoopsweep-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // A test may have taken rights away from the folder, and remove_all has to list and change
        // it. This restores the top folder only. Both calls take an error code because a
        // destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    // Makes the parent folders as well, and replaces a file of the same name. file("a/b.bin", 3)
    // leaves "xxx" in a/b.bin; the default size leaves an empty file.
    std::filesystem::path file(const std::string& name, std::size_t bytes = 0) const {
        auto p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
        return p;
    }
    std::filesystem::path dir(const std::string& name) const {
        auto p = path_ / name;
        std::filesystem::create_directories(p);
        return p;
    }

private:
    std::filesystem::path path_;
};

// A core wired to fakes, with its settings under a scratch folder.
struct TestHost {
    // Order matters in this struct: members are built from top to bottom and destroyed in reverse.
    // The fakes must come before `platform`, and `platform` before `host`; `scratch` comes first
    // so that its folder outlives them all.
    ScratchDir scratch;
    FakeWindows windows;
    FakeEvents events;
    FakeBin bin;
    FakeFolders folders;
    FakeNotifier notifier;
    FakeShell shell;
    FakeTray tray;
    FakeApplication application;
    Platform platform{windows, events, bin, folders, notifier, shell, tray, application};
    Host host{platform};

    // Runs once the members are built, so the roaming folder is still unset while Host is being
    // constructed and is known from here on.
    TestHost() { folders.roaming = scratch.dir("roaming"); }

    // Needs folders.roaming to be set; a test that clears it must not call this or the two helpers
    // below.
    std::filesystem::path settingsFile() const { return *folders.roaming / "Hoopsweep" / "settings.json"; }
    void writeSettings(const std::string& text) const {
        std::filesystem::create_directories(settingsFile().parent_path());
        // Replaces the whole file, and binary mode keeps line ends exactly as given.
        std::ofstream(settingsFile(), std::ios::binary) << text;
    }
    std::string readSettings() const {
        std::ifstream in(settingsFile(), std::ios::binary);
        // A missing file reads as an empty string, the same as an empty one.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    Json call(std::string_view name, const Json& args = Json::object()) {
        CommandResult r = dispatch(host, name, args);
        // A failure becomes an object with the single key "error", so tests can check both results
        // as Json.
        return r.ok ? r.value : Json{{"error", r.error}};
    }
};

}  // namespace hoopsweep::testing
