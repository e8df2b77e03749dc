#include <gio/gio.h>

#include <glib/gstdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "embedded_assets.h"
#include "messages.h"
#include "platform/gtk/shell.h"
#include "platform/gtk/desktop_files.h"
#include "platform/gtk/handles.h"
#include "platform/gtk/thunar_actions.h"
#include "utf8.h"

namespace hoopsweep::gtk {
namespace {

// The system's words for a failure; none when it gave none.
Error systemError(const GErrorPtr& error) {
    return Error{ErrorCode::System, error && error->message ? error->message : ""};
}

Outcome makeFolder(const std::string& dir) {
    const GRef<GFile> file(g_file_new_for_path(dir.c_str()));
    GErrorPtr error;
    if (g_file_make_directory_with_parents(file.get(), nullptr, out(error))) return {};
    if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_EXISTS)) {
        if (g_file_test(dir.c_str(), G_FILE_TEST_IS_DIR)) return {};
        return Error{ErrorCode::System, g_strerror(ENOTDIR), dir};
    }
    return systemError(error);
}

// Written beside and renamed over the old file: a reader never sees half a file, and a
// link planted under the name is replaced rather than written through.
Outcome writeFile(const std::string& dir, const std::string& name, std::string_view content, int mode) {
    if (Outcome made = makeFolder(dir); !made) return made;
    const std::string path = dir + "/" + name;
    GErrorPtr error;
    if (!g_file_set_contents_full(path.c_str(), content.data(), static_cast<gssize>(content.size()),
                                  G_FILE_SET_CONTENTS_CONSISTENT, mode, out(error)))
        return systemError(error);
    return {};
}

std::string dataHome() { return g_get_user_data_dir(); }
std::string configHome() { return g_get_user_config_dir(); }
std::string autostartFolder() { return configHome() + "/autostart"; }
// The program's icon in the user's icon theme, where file managers look a name up.
std::string iconFolder() { return dataHome() + "/icons/hicolor/scalable/apps"; }
std::string iconFileName() { return std::string(kIconName) + ".svg"; }
std::string thunarFolder() { return configHome() + "/Thunar"; }
std::string thunarList() { return thunarFolder() + "/uca.xml"; }

// The stock list Thunar reads while the user has none of their own: the first Thunar/uca.xml
// in the system's configuration folders ($XDG_CONFIG_DIRS), as Thunar looks it up.
std::optional<std::string> systemThunarList() {
    for (const gchar* const* dir = g_get_system_config_dirs(); dir && *dir; ++dir) {
        const std::string path = std::string(*dir) + "/Thunar/uca.xml";
        if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) continue;
        GText bytes;
        gsize size = 0;
        if (!g_file_get_contents(path.c_str(), out(bytes), &size, nullptr)) return std::nullopt;
        return std::string(bytes.get(), size);
    }
    return std::nullopt;
}

// Why an action list was left as it is.
Error actionListError(const ActionListEdit& edit, const std::string& list) {
    return Error{edit.editFailed ? ErrorCode::ActionListNotEdited : ErrorCode::ActionListDamaged, edit.error, list};
}

// One file that is wholly ours: where it goes, how it is written for a program, and how
// the program is read back from it (a file is ours only while writing it again for that
// program gives the same bytes).
struct EntryFile {
    std::string folder;
    std::string name;
    int mode;
    std::string (*text)(std::string_view exe);
    std::optional<std::string> (*program)(std::string_view text);
};

std::optional<std::string> programOfServiceMenu(std::string_view text) {
    return programOfDesktopExec(text, "Desktop Action dunk");
}
std::optional<std::string> programOfLoginEntry(std::string_view text) {
    return programOfDesktopExec(text, "Desktop Entry");
}

// Every file-manager entry, in the order they are written.
std::vector<EntryFile> verbFiles() {
    const std::string data = dataHome();
    const std::string verb(kVerbText);
    return {
        {data + "/nautilus/scripts", verb, 0755, nautilusScript, programOfScript},
        {configHome() + "/caja/scripts", verb, 0755, cajaScript, programOfScript},
        // Recent Dolphin only trusts service menus that are executable.
        {data + "/kio/servicemenus", "hoopsweep-dunk.desktop", 0755, dolphinServiceMenu, programOfServiceMenu},
        {data + "/nemo/actions", "hoopsweep-dunk.nemo_action", 0644, nemoAction, programOfNemoAction},
        {data + "/file-manager/actions", "hoopsweep-dunk.desktop", 0644, fileManagerAction, programOfFileManagerAction},
    };
}

EntryFile loginFile() { return {autostartFolder(), "hoopsweep.desktop", 0644, autostartEntry, programOfLoginEntry}; }

std::string iconBytes() {
    const std::optional<Asset> icon = loadAsset("favicon.svg");
    return icon ? icon->bytes : std::string();
}

std::optional<std::string> readText(const std::string& path) {
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) return std::nullopt;
    GText bytes;
    gsize size = 0;
    if (!g_file_get_contents(path.c_str(), out(bytes), &size, nullptr)) return std::nullopt;
    return std::string(bytes.get(), size);
}

bool existsAtAll(const std::string& path) {
    return g_file_test(path.c_str(), G_FILE_TEST_EXISTS) || g_file_test(path.c_str(), G_FILE_TEST_IS_SYMLINK);
}

// Our action put into Thunar's list of the user's own actions. A list that cannot be read,
// or that an edit could not keep readable, is the user's to repair: it is left exactly as it is.
Outcome addThunarAction(const std::string& exe) {
    const std::string list = thunarList();
    int mode = 0644;
    if (existsAtAll(list)) {
        const std::optional<std::string> text = readText(list);
        if (!text) return Error{ErrorCode::ActionListUnreadable, {}, list};
        struct stat st {};
        if (g_stat(list.c_str(), &st) == 0) mode = static_cast<int>(st.st_mode & 07777);
        const ActionListEdit edit = withThunarAction(*text, thunarAction(exe));
        if (!edit.text) return actionListError(edit, list);
        if (*edit.text == *text) return {};
        return writeFile(thunarFolder(), "uca.xml", *edit.text, mode);
    }
    // Thunar reads only the first list it finds, and the user's comes first: a new one starts as
    // a copy of the stock list it replaces ("Open Terminal Here"...), byte for byte. A stock list
    // that Thunar could not read either is not copied.
    ActionListEdit edit;
    if (const std::optional<std::string> stock = systemThunarList()) edit = withThunarAction(*stock, thunarAction(exe));
    if (!edit.text) edit = withThunarAction(thunarActionList(""), thunarAction(exe));
    if (!edit.text) return actionListError(edit, list);
    return writeFile(thunarFolder(), "uca.xml", *edit.text, mode);
}

void removeThunarAction(RemovalReport& report) {
    const std::string list = thunarList();
    if (!existsAtAll(list)) return;
    const std::optional<std::string> text = readText(list);
    if (!text) {
        report.failed.push_back(Error{ErrorCode::ActionListUnreadable, {}, list});
        return;
    }
    const auto ours = [](std::string_view action) {
        const std::optional<std::string> exe = programOfThunarAction(action);
        return exe && thunarAction(*exe) == action;
    };
    const ActionListEdit edit = withoutThunarAction(*text, ours);
    if (!edit.text) {
        report.failed.push_back(actionListError(edit, list));
        return;
    }
    const std::string what = list + " (action « " + std::string(kVerbText) + " »)";
    if (edit.found > edit.removed) report.kept.push_back(what);
    if (edit.removed == 0) return;
    // A list that held nothing but our action, or nothing but it and a byte-for-byte copy of the
    // stock list, was written by the installation alone: without it Thunar reads the stock list.
    if (*edit.text == thunarActionList("") || *edit.text == systemThunarList()) {
        if (g_unlink(list.c_str()) == 0) report.removed.push_back(list);
        else report.failed.push_back(Error{ErrorCode::System, g_strerror(errno), list});
        return;
    }
    struct stat st {};
    const int mode = g_stat(list.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : 0644;
    if (Outcome written = writeFile(thunarFolder(), "uca.xml", *edit.text, mode); !written)
        report.failed.push_back(Error{ErrorCode::System, errorText(written.error()), what});
    else report.removed.push_back(what);
}

void removeIfOurs(RemovalReport& report, const std::string& path, const std::function<bool(const std::string&)>& ours) {
    if (!existsAtAll(path)) return;
    const std::optional<std::string> text = readText(path);
    if (!text || !ours(*text)) {
        report.kept.push_back(path);
        return;
    }
    if (g_unlink(path.c_str()) == 0) report.removed.push_back(path);
    else report.failed.push_back(Error{ErrorCode::System, g_strerror(errno), path});
}

void removeEntry(RemovalReport& report, const EntryFile& file) {
    removeIfOurs(report, file.folder + "/" + file.name, [&](const std::string& text) {
        const std::optional<std::string> exe = file.program(text);
        return exe && file.text(*exe) == text;
    });
}

}  // namespace

Result<std::string> GtkShellIntegration::executablePath() {
    GErrorPtr error;
    const GText target(g_file_read_link("/proc/self/exe", out(error)));
    if (!target) return systemError(error);
    return sanitizeUtf8(target.get());
}

Outcome GtkShellIntegration::registerFileVerb(const std::string& exe) {
    // A file manager that cannot read the entry of another must still get its own: the
    // first failure is told once every entry was tried.
    Outcome first;
    const auto note = [&](Outcome done) {
        if (!done && first) first = std::move(done);
    };
    // The file managers cannot show a picture held inside an executable: the icon is a file.
    if (const std::string icon = iconBytes(); !icon.empty()) note(writeFile(iconFolder(), iconFileName(), icon, 0644));
    for (const EntryFile& file : verbFiles()) note(writeFile(file.folder, file.name, file.text(exe), file.mode));
    note(addThunarAction(exe));
    return first;
}

// Every action written for files takes folders as well (a mixed selection must keep the verb).
Outcome GtkShellIntegration::registerFolderVerb(const std::string&) { return {}; }

Outcome GtkShellIntegration::openLoginEntryLocation() { return makeFolder(autostartFolder()); }

Outcome GtkShellIntegration::writeLoginEntry(const std::string& exe) {
    const EntryFile login = loginFile();
    return writeFile(login.folder, login.name, login.text(exe), login.mode);
}

RemovalReport GtkShellIntegration::removeRegistration() {
    RemovalReport report;
    for (const EntryFile& file : verbFiles()) removeEntry(report, file);
    removeThunarAction(report);
    removeEntry(report, loginFile());
    const std::string icon = iconBytes();
    const auto isIcon = [&](const std::string& text) { return !icon.empty() && text == icon; };
    removeIfOurs(report, iconFolder() + "/" + iconFileName(), isIcon);
    // Where earlier versions put the icon.
    removeIfOurs(report, dataHome() + "/hoopsweep/hoopsweep.svg", isIcon);
    return report;
}

// GNOME Files and Caja list scripts in their own submenu; the other file managers show
// the entry itself.
std::string GtkShellIntegration::verbDirections() {
    const GRef<GAppInfo> folders(g_app_info_get_default_for_type("inode/directory", FALSE));
    const std::string id = folders && g_app_info_get_id(folders.get()) ? g_app_info_get_id(folders.get()) : "";
    const bool scripts =
        id == "org.gnome.Nautilus.desktop" || id == "caja.desktop" || id == "caja-folder-handler.desktop";
    if (scripts) return "Clic Droit -> Scripts ▸ '" + std::string(kVerbText) + "'";
    return ShellIntegration::verbDirections();
}

}  // namespace hoopsweep::gtk
