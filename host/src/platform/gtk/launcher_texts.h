// The French the launcher prints. It links no C++ runtime and none of the core, so its few
// texts are constants of their own rather than functions of messages.cpp.
#pragma once

namespace hoopsweep::gtk {

inline constexpr char kAskingToQuitText[] = "Hoopsweep est en cours d'exécution : il est prié de quitter.\n";
inline constexpr char kDidNotQuitText[] = "Hoopsweep ne s'est pas arrêté ; la désinstallation continue.\n";

}  // namespace hoopsweep::gtk
