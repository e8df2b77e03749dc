// The texts of the files that hook Hoopsweep into the desktop: file-manager actions,
// the login entry and the application-menu entry. Pure text, so each can be checked
// byte for byte; each text also gives back the program it starts, so a file can be
// recognised as still ours by its content.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hoopsweep::gtk {

inline constexpr std::string_view kVerbText = "Dunk it 🏀";
// The program's icon in the user's icon theme, by the name the desktop looks it up with.
inline constexpr std::string_view kIconName = "hoopsweep";

// A value of type string in a desktop entry or key file: backslash, line breaks and tabs
// escaped, so no value can start a new key or group.
std::string desktopString(std::string_view value);

// One argument of a desktop entry's Exec key: always double-quoted, with the double quote,
// backquote, dollar and backslash escaped and the percent sign doubled. The result still goes through desktopString.
std::string execArgument(std::string_view argument);

// One word for a POSIX shell: single-quoted, so nothing in it is expanded.
std::string shellWord(std::string_view word);

// GNOME Files and Caja: an executable script named after the verb. It runs in the folder
// shown, with the selection as names relative to it; the file manager also lists the exact
// paths, one per line, in `pathsVariable`.
std::string selectionScript(std::string_view exe, std::string_view pathsVariable);
std::string nautilusScript(std::string_view exe);
std::string cajaScript(std::string_view exe);

// Dolphin: a service menu for every file and folder.
std::string dolphinServiceMenu(std::string_view exe);

// Nemo: an action for any non-empty selection of files and folders.
std::string nemoAction(std::string_view exe);

// PCManFM-Qt and the other readers of the freedesktop file-manager actions.
std::string fileManagerAction(std::string_view exe);

// Thunar: one <action> element of the user's uca.xml, and the file holding it alone.
inline constexpr std::string_view kThunarActionId = "hoopsweep-dunk";
std::string thunarAction(std::string_view exe);
std::string thunarActionList(std::string_view actions);

// The login entry, starting the program in the background.
std::string autostartEntry(std::string_view exe);

// The program each text above starts, read back from a file's content; empty when the
// content has no such command. Only a text equal to what the writer makes for that program
// is ours.
std::optional<std::string> programOfScript(std::string_view script);
std::optional<std::string> programOfDesktopExec(std::string_view keyFile, std::string_view group);
std::optional<std::string> programOfNemoAction(std::string_view keyFile);
std::optional<std::string> programOfFileManagerAction(std::string_view keyFile);
std::optional<std::string> programOfThunarAction(std::string_view action);

}  // namespace hoopsweep::gtk
