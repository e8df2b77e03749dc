/*
 * Describes the icon's menu as plain data and gives the platform two callbacks that lead back into
 * the host. Both callbacks hold the host by reference, so it must outlive the icon. Entries are
 * told apart by exact id, and an unmatched id does nothing.
 */
#include "tray.h"

#include "host.h"
#include "page_api.h"

namespace hoopsweep {

TrayIconLayout trayIconLayout() {
    TrayMenuItem toggle{
        TrayMenuItem::Kind::Check, std::string(kToggleFreeId), "Mini-Jeu : Camp d'entraînement 🏆", false, {}};
    TrayMenuItem settings{TrayMenuItem::Kind::Submenu, "", "Paramètres \u2699\uFE0F", false, {toggle}};
    TrayMenuItem quit{TrayMenuItem::Kind::Plain, std::string(kQuitId), "Quitter Hoopsweep", false, {}};
    return TrayIconLayout{std::string(kTrayId), "Hoopsweep 🏀 - En veille silencieuse", {settings, quit}};
}

Outcome buildTray(Host& host) {
    return host.platform.tray.build(
        trayIconLayout(), [&host](std::string_view id) { onTrayMenu(host, id); },
        [&host](TrayClick click) { onTrayClick(host, click); });
}

void onTrayMenu(Host& host, std::string_view id) {
    if (id == kToggleFreeId) {
        // The tick, the event and the overlay all follow the one value this flip returned, not a
        // second read, so they agree even if the mode changes again meanwhile.
        const bool enabled = host.state.toggleFreeMode();
        (void)host.platform.tray.setChecked(kToggleFreeId, enabled);
        host.platform.events.emit(page_api::kFreeModeChanged, enabled);
        if (!enabled) return;
        if (Window* window = host.mainWindow()) presentOverlay(*window, false);
    } else if (id == kQuitId) {
        host.platform.application.exit(0);
    }
}

void onTrayClick(Host& host, TrayClick click) {
    if (click != TrayClick::LeftReleased) return;
    if (Window* window = host.mainWindow()) {
        (void)window->show();
        (void)window->focus();
    }
}

}  // namespace hoopsweep
