// How the overlay covers its monitor on the desktop it runs on.
#pragma once

#include <string_view>

namespace hoopsweep::gtk {

enum class CoverForm {
    // The fullscreen state: the whole monitor, panels included.
    Fullscreen,
    // A borderless maximized window: the monitor's work area, under the desktop's own panels.
    Maximized,
};

// GNOME Shell on Wayland lays an opaque black layer under every fullscreen window, which would
// hide the desktop around the court; a maximized window stays see-through there. Everywhere
// else (X11, Xwayland, other Wayland desktops) the fullscreen state keeps the transparency.
// `currentDesktop` is XDG_CURRENT_DESKTOP: a colon-separated list of desktop names.
CoverForm coverFormFor(bool wayland, std::string_view currentDesktop);

}  // namespace hoopsweep::gtk
