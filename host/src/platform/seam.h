// The seam between the portable core and a desktop shell. The core talks to the
// operating system only through these interfaces; each shell (GTK, Win32)
// implements them, and the unit tests implement them with in-memory fakes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "outcome.h"

namespace hoopsweep {

// Members keep their insertion order on the wire.
using Json = nlohmann::ordered_json;

// The overlay window. Every operation may fail (WindowRefused); callers drop the failure.
class Window {
public:
    virtual ~Window() = default;
    virtual Outcome show() = 0;
    virtual Outcome hide() = 0;
    virtual Outcome setFullscreen() = 0;
    virtual Outcome unminimize() = 0;
    virtual Outcome focus() = 0;
    // Empty when the query itself failed.
    virtual std::optional<bool> isVisible() = 0;
};

class WindowRegistry {
public:
    virtual ~WindowRegistry() = default;
    // nullptr when no window carries that label.
    virtual Window* find(std::string_view label) = 0;
};

// Host events, delivered to every web view.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void emit(std::string_view event, const Json& payload) = 0;
};

class RecycleBin {
public:
    virtual ~RecycleBin() = default;
    // Moves one file or folder to the user's bin, or says why not. Never deletes. Gives back
    // this shell's receipt for it: what it needs to find the item in the bin again.
    virtual Result<std::string> moveToBin(const std::string& path) = 0;
    // Moves an item `moveToBin` binned back to `path`, never over an existing item and never
    // deleting anything; on any failure the item stays in the bin.
    virtual Outcome restoreFromBin(const std::string& path, const std::string& receipt) = 0;
    // Opens the bin in the file manager without waiting; failures are dropped.
    virtual void open() = 0;
};

class KnownFolders {
public:
    virtual ~KnownFolders() = default;
    virtual std::optional<std::filesystem::path> roamingAppData() = 0;
    virtual std::optional<std::filesystem::path> documents() = 0;
    virtual std::optional<std::filesystem::path> desktop() = 0;
};

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows a desktop notification (NotificationNotShown when it could not be handed over).
    virtual Outcome notify(const std::string& title, const std::string& body) = 0;
};

// What an uninstallation did, item by item, in the words shown to the user.
struct RemovalReport {
    std::vector<std::string> removed;
    // Ours by name but changed since it was written: left in place.
    std::vector<std::string> kept;
    // Could not be removed, each with the reason (the item names what was left).
    std::vector<Error> failed;
    // The user chose to remove the settings and the web view's data too.
    bool dataRemoved = false;
};

// File-manager verbs and the login entry (the registry on Windows, desktop files on Linux).
class ShellIntegration {
public:
    virtual ~ShellIntegration() = default;
    // Full path of the running executable.
    virtual Result<std::string> executablePath() = 0;
    // Writes the "Dunk it" verb for files, then for folders. The first failure.
    virtual Outcome registerFileVerb(const std::string& exe) = 0;
    virtual Outcome registerFolderVerb(const std::string& exe) = 0;
    // Opening the login-entry location may fail loudly; the installation drops a failure to
    // write the entry itself.
    virtual Outcome openLoginEntryLocation() = 0;
    virtual Outcome writeLoginEntry(const std::string& exe) = 0;
    // Where the system lists installed programs, when it has such a list; dropped the same way.
    virtual Outcome writeUninstallEntry(const std::string&) { return {}; }
    // Where the user finds the verb, as the warm-up notification tells it.
    virtual std::string verbDirections() { return "Clic Droit -> 'Dunk it 🏀'"; }
    // Removes what the two register calls and the login entry wrote, each piece only while
    // it is still ours; the settings and the user's files stay.
    virtual RemovalReport removeRegistration() { return {}; }
};

// One entry of the notification-area menu.
struct TrayMenuItem {
    enum class Kind { Submenu, Check, Plain };
    Kind kind = Kind::Plain;
    std::string id;  // empty for a submenu
    std::string text;
    bool checked = false;
    std::vector<TrayMenuItem> children;
};

struct TrayIconLayout {
    std::string id;
    std::string tooltip;
    std::vector<TrayMenuItem> menu;
};

enum class TrayClick { LeftReleased, Other };

class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    // Builds the icon and its menu once. Fails when any piece fails to build.
    virtual Outcome build(const TrayIconLayout& layout, std::function<void(std::string_view id)> onMenu,
                          std::function<void(TrayClick)> onClick) = 0;
    virtual Outcome setChecked(std::string_view id, bool checked) = 0;
};

// The running application.
class Application {
public:
    virtual ~Application() = default;
    virtual void exit(int code) = 0;
};

// Everything a shell hands to the core.
struct Platform {
    WindowRegistry& windows;
    EventSink& events;
    RecycleBin& recycleBin;
    KnownFolders& folders;
    Notifier& notifier;
    ShellIntegration& shell;
    TrayIcon& tray;
    Application& application;
};

}  // namespace hoopsweep
