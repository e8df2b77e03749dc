/*
 * Looks up the user's configuration, documents and desktop folders through GLib and returns each
 * as a path, or as empty when GLib names none.
 */
#include "platform/gtk/shell.h"

namespace hoopsweep::gtk {
namespace {

// GLib keeps the string, so it is copied into the path and not freed.
std::optional<std::filesystem::path> fromGlib(const char* dir) {
    if (!dir || !*dir) return std::nullopt;
    return std::filesystem::path(dir);
}

}  // namespace

std::optional<std::filesystem::path> GtkFolders::roamingAppData() { return fromGlib(g_get_user_config_dir()); }
std::optional<std::filesystem::path> GtkFolders::documents() {
    return fromGlib(g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS));
}
std::optional<std::filesystem::path> GtkFolders::desktop() {
    return fromGlib(g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP));
}

}  // namespace hoopsweep::gtk
