// The activation token a launch carries (XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID
// on X11). A desktop that guards focus gives the keyboard to a window only when its program
// shows the token of the user's request; a second instance forwards its own with its
// arguments, and the running instance uses it when it brings the overlay up.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace hoopsweep::gtk {

// The token in a command line's platform data ("activation-token", else
// "desktop-startup-id"); empty when it carries none.
std::string activationToken(GVariant* platformData);

// Makes the next presentation of `window` use `token` (nothing when empty).
void useActivationToken(GtkWindow* window, const std::string& token);

}  // namespace hoopsweep::gtk
