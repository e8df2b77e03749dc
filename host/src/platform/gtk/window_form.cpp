/*
 * Picks the cover form by checking the desktop list name by name.
 */
#include "platform/gtk/window_form.h"

namespace hoopsweep::gtk {

CoverForm coverFormFor(bool wayland, std::string_view currentDesktop) {
    if (!wayland) return CoverForm::Fullscreen;
    // "ubuntu:GNOME" loses "ubuntu:" on the first pass and matches on the second; "GNOME-Classic"
    // alone never matches.
    while (!currentDesktop.empty()) {
        const std::size_t colon = currentDesktop.find(':');
        if (currentDesktop.substr(0, colon) == "GNOME") return CoverForm::Maximized;
        if (colon == std::string_view::npos) break;
        currentDesktop.remove_prefix(colon + 1);
    }
    return CoverForm::Fullscreen;
}

}  // namespace hoopsweep::gtk
