// The commands the page calls, as one table of names, argument checks and handlers; the
// host's state they work on is in host.h.
#pragma once

#include <span>
#include <string_view>

#include "host.h"
#include "page_api.h"

namespace hoopsweep {

using page_api::kFilesUpdated;
using page_api::kFreeModeChanged;

// A member the page must send, and the text that names its type in the refusal.
struct ArgumentRule {
    const char* member;
    bool (*accepts)(const Json& value);
    std::string_view expected;
};

struct Command {
    std::string_view name;
    std::vector<ArgumentRule> arguments;  // checked in order, before the handler runs
    CommandResult (*run)(Host& host, const Json& args);
};

std::span<const Command> commandTable();

}  // namespace hoopsweep
