// The French the user reads when something fails: the one place an Error becomes text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "outcome.h"

namespace hoopsweep {

std::string errorText(const Error& error);

// Why an item the user handed over was not taken, as the page lists it beside the item.
std::string refusalText(const Error& error);

// What the page is told when a command's argument is missing or of the wrong type.
std::string badArgumentText(std::string_view command, std::string_view member, std::string_view expected);
std::string unknownCommandText(std::string_view command);
// What the page is told when a command ended in a way no other text covers (`what`: the
// system's words, when it gave some).
std::string unexpectedFailureText(std::string_view what);

// What the installation screen says when the installation succeeded but its warm-up could not
// be made (NoWarmUpFolder, WarmUpNotWritten).
std::string warmUpNoticeText(const Error& error);

// Where the verb is when the file manager's first menu leaves it under "more options".
std::string moreOptionsVerbDirections();

// What the uninstallation asks before removing the program's own data, in these folders.
std::string removeDataQuestion(const std::vector<std::string>& folders);

// One line of the uninstallation's report: what was not removed, and why.
std::string removalFailureText(const Error& error);

}  // namespace hoopsweep
