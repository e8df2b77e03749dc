#include <gio/gio.h>

#include <cerrno>

#include "embedded_assets.h"
#include "platform/gtk/desktop.h"
#include "platform/gtk/desktop_files.h"
#include "utf8.h"

namespace hoopsweep::gtk {
namespace {

std::string takeMessage(GError* error) {
    std::string text = error && error->message ? error->message : "Erreur inconnue";
    if (error) g_error_free(error);
    return text;
}

MaybeError makeFolder(const std::string& dir) {
    GFile* file = g_file_new_for_path(dir.c_str());
    GError* error = nullptr;
    const bool made = g_file_make_directory_with_parents(file, nullptr, &error);
    g_object_unref(file);
    if (made) return std::nullopt;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_EXISTS)) {
        g_error_free(error);
        if (g_file_test(dir.c_str(), G_FILE_TEST_IS_DIR)) return std::nullopt;
        return dir + " : " + g_strerror(ENOTDIR);
    }
    return takeMessage(error);
}

// Written beside and renamed over the old file: a reader never sees half a file, and a
// link planted under the name is replaced rather than written through.
MaybeError writeFile(const std::string& dir, const std::string& name, std::string_view content, int mode) {
    if (MaybeError failed = makeFolder(dir)) return failed;
    const std::string path = dir + "/" + name;
    GError* error = nullptr;
    if (!g_file_set_contents_full(path.c_str(), content.data(), static_cast<gssize>(content.size()),
                                  G_FILE_SET_CONTENTS_CONSISTENT, mode, &error))
        return takeMessage(error);
    return std::nullopt;
}

std::string dataHome() { return g_get_user_data_dir(); }
std::string configHome() { return g_get_user_config_dir(); }
std::string iconFolder() { return dataHome() + "/hoopsweep"; }
std::string iconPath() { return iconFolder() + "/hoopsweep.svg"; }
std::string autostartFolder() { return configHome() + "/autostart"; }

}  // namespace

std::optional<std::string> GtkShellIntegration::executablePath(std::string& error) {
    GError* failure = nullptr;
    gchar* target = g_file_read_link("/proc/self/exe", &failure);
    if (!target) {
        error = takeMessage(failure);
        return std::nullopt;
    }
    std::string path = sanitizeUtf8(target);
    g_free(target);
    return path;
}

MaybeError GtkShellIntegration::registerFileVerb(const std::string& exe) {
    // The file managers cannot show a picture held inside an executable: the icon is a file.
    const std::optional<Asset> icon = loadAsset("favicon.svg");
    if (icon) {
        if (MaybeError failed = writeFile(iconFolder(), "hoopsweep.svg", icon->bytes, 0644)) return failed;
    }
    const std::string data = dataHome();
    if (MaybeError failed = writeFile(data + "/nautilus/scripts", std::string(kVerbText), nautilusScript(exe), 0755))
        return failed;
    // Recent Dolphin only trusts service menus that are executable.
    if (MaybeError failed = writeFile(data + "/kio/servicemenus", "hoopsweep-dunk.desktop",
                                      dolphinServiceMenu(exe, iconPath()), 0755))
        return failed;
    return writeFile(data + "/nemo/actions", "hoopsweep-dunk.nemo_action", nemoAction(exe, iconPath()), 0644);
}

// Every action written for files takes folders as well (a mixed selection must keep the verb).
MaybeError GtkShellIntegration::registerFolderVerb(const std::string&) { return std::nullopt; }

MaybeError GtkShellIntegration::openLoginEntryLocation() { return makeFolder(autostartFolder()); }

void GtkShellIntegration::writeLoginEntry(const std::string& exe) {
    (void)writeFile(autostartFolder(), "hoopsweep.desktop", autostartEntry(exe, iconPath()), 0644);
}

// GNOME Files lists scripts in their own submenu; Dolphin and Nemo show the entry itself.
std::string GtkShellIntegration::verbDirections() {
    GAppInfo* folders = g_app_info_get_default_for_type("inode/directory", FALSE);
    const bool gnomeFiles = folders && g_strcmp0(g_app_info_get_id(folders), "org.gnome.Nautilus.desktop") == 0;
    if (folders) g_object_unref(folders);
    if (gnomeFiles) return "Clic Droit -> Scripts ▸ '" + std::string(kVerbText) + "'";
    return ShellIntegration::verbDirections();
}

}  // namespace hoopsweep::gtk
