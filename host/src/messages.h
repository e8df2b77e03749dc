// The French the user reads when something fails: the one place an Error becomes text.
#pragma once

#include <string>

#include "outcome.h"

namespace hoopsweep {

std::string errorText(const Error& error);

}  // namespace hoopsweep
