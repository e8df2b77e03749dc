// The French the user reads when something fails: the one place an Error becomes text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "outcome.h"

namespace hoopsweep {

struct RemovalReport;

std::string errorText(const Error& error);

// Why an item the user handed over was not taken, as the page lists it beside the item.
std::string refusalText(const Error& error);

// The types of the page's command arguments, as a refusal names them.
enum class ArgumentType { Boolean, Text, Number };

// What the page is told when a command's argument is missing or of the wrong type.
std::string badArgumentText(std::string_view command, std::string_view member, ArgumentType expected);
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
// What `hoopsweep --uninstall` tells the user: what it removed, kept and could not remove, one
// item per line.
std::string removalReportText(const RemovalReport& report);

// Why an edited file-manager list was not written: read again, it no longer says the same.
std::string editedListUnreadableText();

// The Windows program's message when its page cannot be shown (`detail`: the runtime's words).
std::string webViewMissingText(const std::string& detail);
// The Windows uninstallation's first words when a running program was asked to quit.
std::string runningProgramQuitText(bool ended);
// A system error that has no message of its own.
std::string systemErrorCodeText(unsigned long code);

}  // namespace hoopsweep
