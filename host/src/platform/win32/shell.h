// The Windows shell: the pieces of the seam that talk to Win32, the registry, the shell
// namespace and the notification area.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "platform/win32/handles.h"

struct IFileOperation;
struct IShellItem;

namespace hoopsweep::win32 {

// Runs work on the thread that owns the windows (the one that created the dispatcher).
class UiThread {
public:
    UiThread();
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    bool isCurrent() const;
    // Waits for the work; runs it at once when already on the UI thread.
    void run(const std::function<void()>& work);
    // Queues the work and returns. False when the queue refused it.
    bool post(std::function<void()> work);
    // Queues the work to run once `delayMs` milliseconds have passed. False when refused.
    bool postAfter(unsigned delayMs, std::function<void()> work);
    // Ends the message loop with that exit code.
    void quit(int code);

private:
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    WindowClass class_;
    UniqueWindow window_;
    DWORD threadId_ = 0;
    // UI thread only: the work waiting for each timer.
    std::map<UINT_PTR, std::function<void()>> timers_;
    UINT_PTR nextTimer_ = 1;
};

class Win32Folders : public KnownFolders {
public:
    std::optional<std::filesystem::path> roamingAppData() override;
    std::optional<std::filesystem::path> documents() override;
    std::optional<std::filesystem::path> desktop() override;
    std::optional<std::filesystem::path> localAppData();
};

// The registry entries of the file verb and the login entry, under HKEY_CURRENT_USER.
class Win32ShellIntegration : public ShellIntegration {
public:
    Result<std::string> executablePath() override;
    Outcome registerFileVerb(const std::string& exe) override;
    Outcome registerFolderVerb(const std::string& exe) override;
    Outcome openLoginEntryLocation() override;
    Outcome writeLoginEntry(const std::string& exe) override;
    // Windows 11 shows the verb only under "Afficher d'autres options".
    std::string verbDirections() override;
    // The entry of Settings ▸ Apps, whose uninstall runs `"<exe>" --uninstall`.
    Outcome writeUninstallEntry(const std::string& exe) override;
    // Each key and the Run value go only while they still start a Hoopsweep executable.
    RemovalReport removeRegistration() override;
};

// Whether Explorer shows the verb only under "more options" on that build (Windows 11, 22000 on).
bool verbUnderMoreOptions(unsigned long build);
// The running system's build number.
unsigned long windowsBuild();

inline constexpr wchar_t kFileVerbKey[] = L"Software\\Classes\\*\\shell\\Hoopsweep";
inline constexpr wchar_t kFolderVerbKey[] = L"Software\\Classes\\Directory\\shell\\Hoopsweep";
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kRunValue[] = L"Hoopsweep";
inline constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hoopsweep";

// One item of the Recycle Bin, as the bin's shell folder describes it.
struct BinEntry {
    std::wstring originalFolder;
    // Its name as the bin shows it: without the extension when Explorer hides extensions.
    std::wstring name;
    // Where the bin keeps it; that file keeps the item's own extension.
    std::wstring storedPath;
    // When it was deleted, as a FILETIME (the bin's detail may be in local time).
    unsigned long long deleted = 0;
};

// The newest entry binned from `target` (a full path) no earlier than `since`, or none.
std::optional<std::size_t> newestBinnedFrom(const std::vector<BinEntry>& entries, const std::wstring& target,
                                            unsigned long long since = 0);

struct BinItem {
    BinEntry entry;
    ComPtr<IShellItem> item;
};

// Lists the Recycle Bin through its shell folder (its "original location" and "date deleted"
// details).
HRESULT readRecycleBin(std::vector<BinItem>& items);

// The bin through IFileOperation, with a sink that vetoes any item the shell would
// destroy instead of recycling. Never falls back to anything that deletes.
class Win32RecycleBin : public RecycleBin {
public:
    // Makes the operation a move goes through: the shell's own, or a stand-in in tests.
    using OperationFactory = std::function<HRESULT(IFileOperation** operation)>;
    // Lists what the bin holds: the shell's bin, or a stand-in in tests.
    using BinReader = std::function<HRESULT(std::vector<BinItem>& items)>;
    Win32RecycleBin();
    explicit Win32RecycleBin(OperationFactory makeOperation, BinReader readBin = readRecycleBin)
        : makeOperation_(std::move(makeOperation)), readBin_(std::move(readBin)) {}

    Result<std::string> moveToBin(const std::string& path) override;
    Outcome restoreFromBin(const std::string& path, const std::string& receipt) override;
    void open() override;
    // The window a dialog of the shell's (elevation, a conflict) comes up in front of.
    void setOwnerWindow(HWND owner) { owner_ = owner; }

private:
    OperationFactory makeOperation_;
    BinReader readBin_;
    std::atomic<HWND> owner_{nullptr};
};

// The notification-area icon and its menu; the balloon of the warm-up goes through it.
class Win32Tray : public TrayIcon {
public:
    explicit Win32Tray(HICON icon) : icon_(icon) {}
    ~Win32Tray() override;
    Outcome build(const TrayIconLayout& layout, std::function<void(std::string_view id)> onMenu,
                  std::function<void(TrayClick)> onClick) override;
    Outcome setChecked(std::string_view id, bool checked) override;
    bool showBalloon(const std::string& title, const std::string& body);
    // Removes the icon from the notification area (at exit).
    void remove();

    HWND window() const { return window_.get(); }
    HMENU menu() const { return menu_.get(); }
    bool added() const { return added_; }

private:
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    bool add();
    void openMenu(POINT at);
    void activate(POINT at);

    HICON icon_;
    std::optional<WindowClass> class_;
    UniqueWindow window_;
    UniqueMenu menu_;
    std::wstring tooltip_;
    std::map<UINT, std::string> commandIds_;
    std::map<std::string, std::pair<HMENU, UINT>, std::less<>> checkItems_;
    std::function<void(std::string_view)> onMenu_;
    std::function<void(TrayClick)> onClick_;
    UINT taskbarCreated_ = 0;
    bool added_ = false;
    bool menuOpen_ = false;
    ULONGLONG menuClosedAt_ = 0;
    std::mutex mutex_;
};

class Win32Notifier : public Notifier {
public:
    explicit Win32Notifier(Win32Tray& tray) : tray_(tray) {}
    Outcome notify(const std::string& title, const std::string& body) override {
        if (tray_.showBalloon(title, body)) return {};
        return Error{ErrorCode::NotificationNotShown};
    }

private:
    Win32Tray& tray_;
};

// The program icon from the executable's resources, at the size asked.
HICON loadProgramIcon(int size);

}  // namespace hoopsweep::win32
