#include "platform/gtk/overlay_window.h"

#include <gdk/gdkwayland.h>

#include "platform/gtk/handles.h"
#include "platform/gtk/ui_thread.h"
#include "platform/gtk/window_form.h"
#include "window_config.h"

namespace hoopsweep::gtk {

Outcome GtkOverlayWindow::show() {
    return runOnMainThread([this]() -> Outcome {
        gtk_widget_show(GTK_WIDGET(window_));
        return {};
    });
}

Outcome GtkOverlayWindow::hide() {
    return runOnMainThread([this]() -> Outcome {
        gtk_widget_hide(GTK_WIDGET(window_));
        return {};
    });
}

namespace {

// GTK sends a window's size hints with its next layout, but a state request goes out at once:
// the window manager would then refuse a fixed-size window the state (X11), or the window would
// answer the monitor's size with its old one (Wayland). Send the resizable hints first.
void sendResizableHintsNow(GtkWindow* window) {
    gtk_window_set_resizable(window, TRUE);
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
    if (!surface) return;  // never shown: the hints go out with the first map
    GtkRequisition minimum{};
    gtk_widget_get_preferred_size(GTK_WIDGET(window), &minimum, nullptr);
    GdkGeometry geometry{};
    geometry.min_width = minimum.width;
    geometry.min_height = minimum.height;
    gdk_window_set_geometry_hints(surface, &geometry, GDK_HINT_MIN_SIZE);
}

CoverForm coverFormOf(GtkWindow* window) {
    const char* desktop = g_getenv("XDG_CURRENT_DESKTOP");
    return coverFormFor(GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window))), desktop ? desktop : "");
}

// The monitor the pointer is on, where the file manager the selection came from is. Under
// Wayland a client only knows the pointer over its own windows: there the compositor places the
// window as it maps it (on the monitor in use), and this answers nothing.
std::optional<int> monitorAtPointer(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    // Through Xwayland the X server knows the pointer only over X windows: not over the file manager.
    if (GDK_IS_WAYLAND_DISPLAY(display) || g_getenv("WAYLAND_DISPLAY")) return std::nullopt;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return std::nullopt;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* at = gdk_display_get_monitor_at_point(display, x, y);
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
        if (gdk_display_get_monitor(display, i) == at) return i;
    return std::nullopt;
}

}  // namespace

Outcome GtkOverlayWindow::setFullscreen() {
    return runOnMainThread([this]() -> Outcome {
        sendResizableHintsNow(window_);
        const std::optional<int> monitor = monitorAtPointer(window_);
        if (monitor && !gtk_widget_get_visible(GTK_WIDGET(window_))) {
            // A hidden window maps where it last was: take it to the pointer's monitor first.
            GdkRectangle area{};
            gdk_monitor_get_geometry(gdk_display_get_monitor(gtk_widget_get_display(GTK_WIDGET(window_)), *monitor),
                                     &area);
            gtk_window_set_position(window_, GTK_WIN_POS_NONE);
            gtk_window_move(window_, area.x, area.y);
        }
        if (coverFormOf(window_) == CoverForm::Maximized) gtk_window_maximize(window_);
        else if (monitor)
            gtk_window_fullscreen_on_monitor(window_, gtk_widget_get_screen(GTK_WIDGET(window_)), *monitor);
        else gtk_window_fullscreen(window_);
        return {};
    });
}

Outcome GtkOverlayWindow::unminimize() {
    return runOnMainThread([this]() -> Outcome {
        gtk_window_deiconify(window_);
        return {};
    });
}

Outcome GtkOverlayWindow::focus() {
    return runOnMainThread([this]() -> Outcome {
        if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return Error{ErrorCode::WindowRefused, "hidden"};
        gtk_window_present_with_time(window_, GDK_CURRENT_TIME);
        return {};
    });
}

std::optional<bool> GtkOverlayWindow::isVisible() {
    return runOnMainThread([this] { return std::optional<bool>(gtk_widget_get_visible(GTK_WIDGET(window_))); });
}

Window* GtkWindows::find(std::string_view label) { return label == kMainWindowLabel && main ? main.get() : nullptr; }

namespace {

// Drawn from the page's vector icon.
void setWindowIcon(GtkWindow* window, const Asset* favicon) {
    if (!favicon) return;
    const GRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_mime_type("image/svg+xml", nullptr));
    if (!loader) return;
    gdk_pixbuf_loader_set_size(loader.get(), 128, 128);
    const auto& bytes = favicon->bytes;
    if (gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr)) {
        if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get())) gtk_window_set_icon(window, icon);
    } else {
        gdk_pixbuf_loader_close(loader.get(), nullptr);
    }
}

}  // namespace

GtkWindow* createOverlayWindow(GtkWidget* content, PageHost& page) {
    const WindowConfig& config = kMainWindow;
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, std::string(config.title).c_str());
    gtk_window_set_default_size(window, config.width, config.height);
    gtk_window_set_position(window, config.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
    gtk_window_set_resizable(window, config.resizable);
    gtk_window_set_decorated(window, config.decorations);
    gtk_window_set_keep_above(window, config.alwaysOnTop);
    gtk_window_set_skip_taskbar_hint(window, config.skipTaskbar);
    gtk_window_set_accept_focus(window, config.focus);
    if (config.transparent) {
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
            gtk_widget_set_visual(widget, visual);
        gtk_widget_set_app_paintable(widget, TRUE);
    }
    // Closing from the window manager only hides the overlay: the page keeps its state.
    g_signal_connect(widget, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
    g_signal_connect_swapped(widget, "show", G_CALLBACK(+[](PageHost* host) { host->overlayShown(); }), &page);
    g_signal_connect_swapped(widget, "hide", G_CALLBACK(+[](PageHost* host) { host->overlayHidden(); }), &page);
    gtk_container_add(GTK_CONTAINER(widget), content);
    gtk_widget_show(content);
    return window;
}

void finishOverlayWindow(GtkWindow* window, PageHost& page) {
    setWindowIcon(window, page.assetNamed("favicon.svg"));
    if (kMainWindow.visible) gtk_widget_show(GTK_WIDGET(window));
}

}  // namespace hoopsweep::gtk
