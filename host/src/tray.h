// The notification-area icon: its menu, and what its entries and clicks do.
#pragma once

#include <string_view>

#include "platform/seam.h"

namespace hoopsweep {

class Host;

inline constexpr std::string_view kTrayId = "main-tray";
inline constexpr std::string_view kToggleFreeId = "toggle_free";
inline constexpr std::string_view kQuitId = "quit";

TrayIconLayout trayIconLayout();

// Builds the icon once; the error text when any piece fails.
Outcome buildTray(Host& host);

void onTrayMenu(Host& host, std::string_view id);
void onTrayClick(Host& host, TrayClick click);

}  // namespace hoopsweep
