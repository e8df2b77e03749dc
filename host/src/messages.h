// The French the user reads when something fails: the one place an Error becomes text.
#pragma once

#include <string>

#include "outcome.h"

namespace hoopsweep {

std::string errorText(const Error& error);

// One line of the uninstallation's report: what was not removed, and why.
std::string removalFailureText(const Error& error);

}  // namespace hoopsweep
