// The texts of the files that hook Hoopsweep into the desktop: file-manager actions,
// the login entry and the application-menu entry. Pure text, so each can be checked
// byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace hoopsweep::gtk {

inline constexpr std::string_view kVerbText = "Dunk it 🏀";

// A value of type string in a desktop entry or key file: backslash, line breaks and tabs
// escaped, so no value can start a new key or group.
std::string desktopString(std::string_view value);

// One argument of a desktop entry's Exec key: always double-quoted, with the double quote,
// backquote, dollar and backslash escaped and the percent sign doubled. The result still goes through desktopString.
std::string execArgument(std::string_view argument);

// One word for a POSIX shell: single-quoted, so nothing in it is expanded.
std::string shellWord(std::string_view word);

// GNOME Files: an executable script named after the verb. It runs in the folder shown,
// with the selection as names relative to it.
std::string nautilusScript(std::string_view exe);

// Dolphin: a service menu for every file and folder.
std::string dolphinServiceMenu(std::string_view exe, std::string_view icon);

// Nemo: an action for any non-empty selection of files and folders.
std::string nemoAction(std::string_view exe, std::string_view icon);

// The login entry, starting the program in the background.
std::string autostartEntry(std::string_view exe, std::string_view icon);

}  // namespace hoopsweep::gtk
