// The tray's menu and click as application actions on the session bus, so the same
// choices can be made without a tray host (`gapplication action <id> toggle-free`).
#pragma once

#include <gio/gio.h>

namespace hoopsweep {
class Host;
}

namespace hoopsweep::gtk {

// Adds "toggle-free", "quit" and "show". `host` must outlive the application.
void addTrayActions(GApplication* app, Host& host);

}  // namespace hoopsweep::gtk
