#include "platform/gtk/desktop.h"

namespace hoopsweep::gtk {

std::optional<std::string> GtkShellIntegration::executablePath(std::string& error) {
    error = "Installation indisponible sur ce bureau";
    return std::nullopt;
}
MaybeError GtkShellIntegration::registerFileVerb(const std::string&) { return "Installation indisponible"; }
MaybeError GtkShellIntegration::registerFolderVerb(const std::string&) { return "Installation indisponible"; }
MaybeError GtkShellIntegration::openLoginEntryLocation() { return "Installation indisponible"; }
void GtkShellIntegration::writeLoginEntry(const std::string&) {}

}  // namespace hoopsweep::gtk
