#include "platform/gtk/activation.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace hoopsweep::gtk {

std::string activationToken(GVariant* platformData) {
    if (!platformData) return {};
    for (const char* key : {"activation-token", "desktop-startup-id"}) {
        const gchar* token = nullptr;
        if (g_variant_lookup(platformData, key, "&s", &token) && token && *token) return token;
    }
    return {};
}

void useActivationToken(GtkWindow* window, const std::string& token) {
    if (token.empty()) return;
    // As GtkApplication does with the platform data of each request: on X11 the token's
    // "_TIME" stamps the next presentation, on Wayland the token itself goes with it.
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(display)) gdk_x11_display_set_startup_notification_id(display, token.c_str());
#endif
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_DISPLAY(display)) gdk_wayland_display_set_startup_notification_id(display, token.c_str());
#endif
    // The overlay itself says which request it answers (its user time on X11), for window
    // managers that weigh a window's own claim. A "_TIME…" id would present it at once.
    if (g_str_has_prefix(token.c_str(), "_TIME")) return;
    if (window) gtk_window_set_startup_id(window, token.c_str());
}

}  // namespace hoopsweep::gtk
