// Installation: the file-manager verbs, the login entry, the settings record, the
// warm-up and the fullscreen overlay, in that order.
#pragma once

#include <optional>
#include <string>

#include "platform/seam.h"

namespace hoopsweep {

class Host;

// What an installation that succeeded could still not do.
struct Installation {
    // The warm-up's failure (NoWarmUpFolder, WarmUpNotWritten): the installation stands, and the
    // page tells the user which folder could not be written.
    std::optional<Error> warmUp;
};

// The first failing step ends the call with its error; what was written stays written. The
// warm-up comes last and its failure does not fail the installation.
// Nothing is ever removed, so running it again repairs a moved executable.
Result<Installation> installIntegration(Host& host);

}  // namespace hoopsweep
