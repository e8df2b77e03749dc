#include <libayatana-appindicator/app-indicator.h>

#include <map>

#include "embedded_assets.h"
#include "platform/gtk/shell.h"
#include "platform/gtk/handles.h"
#include "platform/gtk/ui_thread.h"

namespace hoopsweep::gtk {
namespace {

struct TrayShared {
    AppIndicator* indicator = nullptr;
    std::function<void(std::string_view)> onMenu;
    std::function<void(TrayClick)> onClick;
    // Check items by identifier, with the handler to hold while the program sets the mark.
    std::map<std::string, std::pair<GtkCheckMenuItem*, gulong>, std::less<>> checks;
};

struct Choice {
    TrayShared* state;
    std::string id;
};

void onActivate(GtkMenuItem*, gpointer data) {
    auto* choice = static_cast<Choice*>(data);
    if (choice->state->onMenu) choice->state->onMenu(choice->id);
}

void onSecondaryActivate(GtkWidget*, gpointer data) {
    auto* state = static_cast<TrayShared*>(data);
    if (state->onClick) state->onClick(TrayClick::LeftReleased);
}

// A label that can be activated. The indicator reports the middle click only by activating
// a widget inside its menu, and the menu's own entries cannot be that widget: a panel about
// to open a submenu activates the submenu's entry too (so that programs may fill it late),
// and a plain entry is a choice. Nothing but the middle click activates a label.
GType activatableLabelType() {
    static const GType type = [] {
        GTypeQuery label;
        g_type_query(GTK_TYPE_LABEL, &label);
        return g_type_register_static_simple(
            GTK_TYPE_LABEL, "HoopsweepActivatableLabel", label.class_size,
            [](gpointer klass, gpointer) {
                GTK_WIDGET_CLASS(klass)->activate_signal = g_signal_new(
                    "activate", G_TYPE_FROM_CLASS(klass), GSignalFlags(G_SIGNAL_RUN_LAST | G_SIGNAL_ACTION), 0, nullptr,
                    nullptr, nullptr, G_TYPE_NONE, 0);
            },
            label.instance_size, nullptr, GTypeFlags(0));
    }();
    return type;
}

// Gives `entry` an activatable label with the same text and returns that label.
GtkWidget* carryMiddleClick(GtkWidget* entry) {
    GtkWidget* old = gtk_bin_get_child(GTK_BIN(entry));
    const std::string text = old && GTK_IS_LABEL(old) ? gtk_label_get_text(GTK_LABEL(old)) : "";
    if (old) gtk_container_remove(GTK_CONTAINER(entry), old);
    GtkWidget* label = GTK_WIDGET(g_object_new(activatableLabelType(), "label", text.c_str(), "xalign", 0.0f, nullptr));
    gtk_container_add(GTK_CONTAINER(entry), label);
    return label;
}

GtkWidget* buildMenu(const std::vector<TrayMenuItem>& items, TrayShared* state) {
    GtkWidget* menu = gtk_menu_new();
    for (const TrayMenuItem& item : items) {
        GtkWidget* widget = nullptr;
        switch (item.kind) {
            case TrayMenuItem::Kind::Submenu:
                widget = gtk_menu_item_new_with_label(item.text.c_str());
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), buildMenu(item.children, state));
                break;
            case TrayMenuItem::Kind::Check:
                widget = gtk_check_menu_item_new_with_label(item.text.c_str());
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item.checked);
                break;
            case TrayMenuItem::Kind::Plain: widget = gtk_menu_item_new_with_label(item.text.c_str()); break;
        }
        if (item.kind != TrayMenuItem::Kind::Submenu) {
            const gulong handler = g_signal_connect_data(
                widget, "activate", G_CALLBACK(onActivate), new Choice{state, item.id},
                [](gpointer data, GClosure*) { delete static_cast<Choice*>(data); }, GConnectFlags(0));
            if (item.kind == TrayMenuItem::Kind::Check) state->checks[item.id] = {GTK_CHECK_MENU_ITEM(widget), handler};
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
    }
    return menu;
}

// The indicator takes a picture from a folder; the program's own picture is inside it.
std::string iconFolder() {
    const std::string dir = std::string(g_get_user_cache_dir()) + "/hoopsweep/icons";
    const std::string path = dir + "/hoopsweep.svg";
    std::optional<Asset> icon = loadAsset("favicon.svg");
    if (!icon) return dir;
    GText current;
    gsize length = 0;
    const bool read = g_file_get_contents(path.c_str(), out(current), &length, nullptr);
    const bool same = read && std::string_view(current.get(), length) == icon->bytes;
    if (!same && g_mkdir_with_parents(dir.c_str(), 0755) == 0)
        (void)g_file_set_contents(path.c_str(), icon->bytes.data(), static_cast<gssize>(icon->bytes.size()), nullptr);
    return dir;
}

}  // namespace

struct GtkTray::State : TrayShared {};

Outcome GtkTray::build(const TrayIconLayout& layout, std::function<void(std::string_view)> onMenu,
                       std::function<void(TrayClick)> onClick) {
    return runOnMainThread([&]() -> Outcome {
        if (state_) return {};
        auto state = std::make_shared<State>();
        state->onMenu = std::move(onMenu);
        state->onClick = std::move(onClick);

        GtkWidget* menu = buildMenu(layout.menu, state.get());
        const GListPtr children(gtk_container_get_children(GTK_CONTAINER(menu)));
        GtkWidget* middleClick = children ? carryMiddleClick(GTK_WIDGET(children->data)) : nullptr;
        gtk_widget_show_all(menu);

        const std::string icons = iconFolder();
        state->indicator = app_indicator_new_with_path(layout.id.c_str(), "hoopsweep",
                                                       APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icons.c_str());
        if (!state->indicator) return Error{ErrorCode::TrayIconNotCreated};
        // The indicator has no tooltip of its own; hosts show its title instead.
        app_indicator_set_title(state->indicator, layout.tooltip.c_str());
        app_indicator_set_menu(state->indicator, GTK_MENU(menu));
        // A left click opens the menu and is never reported. The one activation the indicator
        // does report is the secondary one (middle click), carried by the first entry's label.
        if (middleClick) {
            g_signal_connect(middleClick, "activate", G_CALLBACK(onSecondaryActivate), state.get());
            app_indicator_set_secondary_activate_target(state->indicator, middleClick);
        }
        app_indicator_set_status(state->indicator, APP_INDICATOR_STATUS_ACTIVE);
        state_ = std::move(state);
        return {};
    });
}

Outcome GtkTray::setChecked(std::string_view id, bool checked) {
    return runOnMainThread([&]() -> Outcome {
        if (!state_) return Error{ErrorCode::TrayIconNotCreated};
        auto it = state_->checks.find(id);
        if (it == state_->checks.end()) return Error{ErrorCode::MenuItemUnknown, {}, std::string(id)};
        auto [item, handler] = it->second;
        // Setting the mark activates the item in GTK; that must not count as a choice.
        g_signal_handler_block(item, handler);
        gtk_check_menu_item_set_active(item, checked);
        g_signal_handler_unblock(item, handler);
        return {};
    });
}

}  // namespace hoopsweep::gtk
