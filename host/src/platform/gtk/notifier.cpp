#include "platform/gtk/desktop.h"

namespace hoopsweep::gtk {

bool GtkNotifier::notify(const std::string&, const std::string&) { return false; }

}  // namespace hoopsweep::gtk
