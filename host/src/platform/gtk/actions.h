// The tray's menu and click as application actions on the session bus, so the same
// choices can be made without a tray host (`gapplication action <id> toggle-free`, or the
// application entry's desktop actions, which start `hoopsweep --action=toggle-free`).
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

namespace hoopsweep {
class Host;
}

namespace hoopsweep::gtk {

// Adds "toggle-free", "quit" and "show". `host` must outlive the application.
void addTrayActions(GApplication* app, Host& host);

// Whether a start asks for an action ("--action=show", as the application entry's desktop
// actions do), and running it (an unknown name does nothing).
bool requestsAction(const std::vector<std::string>& args);
void runRequestedAction(GApplication* app, const std::vector<std::string>& args);

}  // namespace hoopsweep::gtk
