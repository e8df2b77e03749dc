// `hoopsweep --uninstall`, run by the launcher in a process of its own (no display needed).
#include <cstdio>

#include "messages.h"
#include "platform/gtk/shell.h"
#include "registration.h"

extern "C" HOOPSWEEP_EXPORT int hoopsweep_desktop_uninstall() {
    hoopsweep::gtk::GtkShellIntegration shell;
    const hoopsweep::RemovalReport report = shell.removeRegistration();
    std::fputs(hoopsweep::removalReportText(report).c_str(), stdout);
    return report.failed.empty() ? 0 : 1;
}
