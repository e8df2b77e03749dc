#include "platform/gtk/actions.h"

#include "commands.h"
#include "tray.h"

namespace hoopsweep::gtk {
namespace {

void toggleFree(GSimpleAction*, GVariant*, gpointer host) { onTrayMenu(*static_cast<Host*>(host), kToggleFreeId); }
void quit(GSimpleAction*, GVariant*, gpointer host) { onTrayMenu(*static_cast<Host*>(host), kQuitId); }
void show(GSimpleAction*, GVariant*, gpointer host) { onTrayClick(*static_cast<Host*>(host), TrayClick::LeftReleased); }

const GActionEntry kEntries[] = {
    {"toggle-free", toggleFree, nullptr, nullptr, nullptr, {}},
    {"quit", quit, nullptr, nullptr, nullptr, {}},
    {"show", show, nullptr, nullptr, nullptr, {}},
};

}  // namespace

void addTrayActions(GApplication* app, Host& host) {
    g_action_map_add_action_entries(G_ACTION_MAP(app), kEntries, G_N_ELEMENTS(kEntries), &host);
}

}  // namespace hoopsweep::gtk
