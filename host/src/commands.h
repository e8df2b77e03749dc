// The commands the page calls, as one table of names, argument checks and handlers; the
// host's state they work on is in host.h.
#pragma once

#include <span>
#include <string_view>

#include "host.h"
#include "messages.h"
#include "page_api.h"

namespace hoopsweep {

// Either a JSON value or an error text for the page.
struct CommandResult {
    bool ok = true;
    Json value;
    std::string error;

    static CommandResult success(Json v) { return {true, std::move(v), {}}; }
    static CommandResult failure(std::string e) { return {false, nullptr, std::move(e)}; }
    // Success with `v`, or the failure in the user's words.
    static CommandResult from(const Outcome& outcome, Json v);
};

// A member the page must send, and the type its refusal names.
struct ArgumentRule {
    const char* member;
    bool (*accepts)(const Json& value);
    ArgumentType expected;
};

struct Command {
    std::string_view name;
    std::vector<ArgumentRule> arguments;  // checked in order, before the handler runs
    CommandResult (*run)(Host& host, const Json& args);
};

std::span<const Command> commandTable();

// Routes one page call through the table: exact, case-sensitive names; arguments are checked
// before anything runs. Safe to call from any thread.
CommandResult dispatch(Host& host, std::string_view name, const Json& args);

}  // namespace hoopsweep
