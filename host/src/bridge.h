// The wire between the page and the host, shared by every shell: the script injected
// before any page script, the call messages the page posts, and the scripts the host
// evaluates to answer a call or deliver an event.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands.h"

namespace hoopsweep {

// Defines window.hostBridge (invoke, transformCallback) and window.hostEventRegistry.
extern const std::string_view kBridgeScript;

// Run before kBridgeScript when the desktop's animations are off: the bridge then tells the page
// (hostBridge.motion) to keep still.
extern const std::string_view kReducedMotionScript;

struct BridgeCall {
    unsigned long long id = 0;
    std::string cmd;
    Json args;
};

// A message posted by the page: {"id": n, "cmd": "...", "args": {...}}. Empty when malformed.
std::optional<BridgeCall> parseBridgeMessage(std::string_view text);

// ASCII-only JSON, so the text is always valid inside a script.
std::string scriptJson(const Json& value);

std::string replyScript(unsigned long long id, const CommandResult& result);
std::string emitScript(std::string_view event, const Json& payload);

}  // namespace hoopsweep
