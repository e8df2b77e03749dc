#include "platform/gtk/desktop.h"

namespace hoopsweep::gtk {

MaybeError GtkTray::build(const TrayIconSpec&, std::function<void(std::string_view)>, std::function<void(TrayClick)>) {
    return std::nullopt;
}
bool GtkTray::setChecked(std::string_view, bool) { return false; }

}  // namespace hoopsweep::gtk
