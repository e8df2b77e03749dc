/*
 * Routes application actions into the same handlers the tray's menu and click use, and turns a
 * start's `--action=` argument into one of them. The actions must be added before a requested one
 * is run, or it is not found.
 */
#include "platform/gtk/actions.h"

#include <optional>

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
    // The last argument reaches each handler as its `host` pointer, uncounted.
    g_action_map_add_action_entries(G_ACTION_MAP(app), kEntries, G_N_ELEMENTS(kEntries), &host);
}

namespace {

constexpr std::string_view kActionPrefix = "--action=";

std::optional<std::string> requestedAction(const std::vector<std::string>& args) {
    // Starts at 1 to skip the program name; the first match wins, so "--action=quit --action=show"
    // gives "quit". A bare "--action=" gives an empty name, which still counts as a request.
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i].starts_with(kActionPrefix)) return args[i].substr(kActionPrefix.size());
    return std::nullopt;
}

}  // namespace

bool requestsAction(const std::vector<std::string>& args) { return requestedAction(args).has_value(); }

void runRequestedAction(GApplication* app, const std::vector<std::string>& args) {
    const std::optional<std::string> name = requestedAction(args);
    if (name && g_action_group_has_action(G_ACTION_GROUP(app), name->c_str()))
        g_action_group_activate_action(G_ACTION_GROUP(app), name->c_str(), nullptr);
}

}  // namespace hoopsweep::gtk
