// Installation: the file-manager verbs, the login entry, the settings record, the
// warm-up and the fullscreen overlay, in that order.
#pragma once

#include <string>

#include "platform/seam.h"

namespace hoopsweep {

class Host;

// The first failing step ends the call with its error; what was written stays written.
// Nothing is ever removed, so running it again repairs a moved executable.
Outcome installIntegration(Host& host);

// What `hoopsweep --uninstall` tells the user, in French, one item per line.
std::string removalReportText(const RemovalReport& report);

}  // namespace hoopsweep
