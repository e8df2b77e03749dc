// The Linux shell: the pieces of the seam that talk to the desktop (the freedesktop trash,
// known folders, notifications, file-manager entries, the tray icon, the application).
#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "platform/seam.h"

namespace hoopsweep::gtk {

class GtkRecycleBin : public RecycleBin {
public:
    // Takes the time before trashing, since the trash does not say under which name it keeps the
    // item; the receipt is then looked up from the path and that time.
    Result<std::string> moveToBin(const std::string& path) override;
    Outcome restoreFromBin(const std::string& path, const std::string& receipt) override;
    void open() override;
};

class GtkFolders : public KnownFolders {
public:
    std::optional<std::filesystem::path> roamingAppData() override;
    std::optional<std::filesystem::path> documents() override;
    std::optional<std::filesystem::path> desktop() override;
};

class GtkNotifier : public Notifier {
public:
    // Success means the message was queued for the single worker thread, not that it was shown.
    Outcome notify(const std::string& title, const std::string& body) override;
};

class GtkShellIntegration : public ShellIntegration {
public:
    Result<std::string> executablePath() override;
    // Tries every entry even after a failure and returns the first error; these entries take
    // folders too, so registerFolderVerb has nothing to write.
    Outcome registerFileVerb(const std::string& exe) override;
    Outcome registerFolderVerb(const std::string& exe) override;
    Outcome openLoginEntryLocation() override;
    Outcome writeLoginEntry(const std::string& exe) override;
    std::string verbDirections() override;
    // Deletes an entry file only if rewriting it for the program read from it gives identical
    // bytes; an edited one is reported as kept.
    RemovalReport removeRegistration() override;
};

class GtkTray : public TrayIcon {
public:
    Outcome build(const TrayIconLayout& layout, std::function<void(std::string_view id)> onMenu,
                  std::function<void(TrayClick)> onClick) override;
    Outcome setChecked(std::string_view id, bool checked) override;

private:
    struct State;
    // shared_ptr lets a GtkTray be destroyed where State is still incomplete.
    std::shared_ptr<State> state_;
};

class GtkApplicationExit : public Application {
public:
    // A plain pointer that holds no reference of its own.
    GApplication* app = nullptr;
    int code = 0;
    void exit(int exitCode) override;
};

}  // namespace hoopsweep::gtk
