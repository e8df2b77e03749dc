/*
 * Writes the texts that make desktops offer or start the program, and reads the program back out
 * of them. A writer quotes the path for whoever splits the command, handles percent signs as that
 * reader expects, and escapes the whole for the key file or XML around it last. The programOf
 * functions take those layers off again through GLib's parsers, so a change to one writer's
 * quoting or group names needs the same change in its reader. Nothing here touches the disk or
 * keeps state.
 */
#include "platform/gtk/desktop_files.h"

#include <glib.h>

#include "platform/gtk/handles.h"

namespace hoopsweep::gtk {

// Has to run after any command quoting, because it doubles the backslashes that quoting added: the
// argument "/a\$b" is stored as "/a\\$b", and a key file reader turns it back.
std::string desktopString(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            // A leading space would be dropped by readers.
            case ' ': out += i == 0 ? "\\s" : " "; break;
            default: out += c;
        }
    }
    return out;
}

// For /opt/50%/a$b the result is "/opt/50%%/a\$b", quotes included. An empty argument still gives
// a pair of quotes, so it stays one word.
std::string execArgument(std::string_view argument) {
    std::string out = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

std::string shellWord(std::string_view word) {
    std::string out = "'";
    for (const char c : word) {
        // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
        // added, and the quoting opened again: it's becomes 'it'\''s', which the shell joins into
        // one word.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

namespace {

// Nemo reads Exec with shell-like rules but knows no "%%": it would put the selection in
// place of any "%F" inside the path. Each percent sign therefore stands outside the
// quotes, where no token can follow it.
std::string nemoArgument(std::string_view argument) {
    std::string out = "\"";
    for (const char c : argument) {
        if (c == '%') {
            // Closes the quotes, puts the bare sign, and opens them again: /a%Fb becomes
            // "/a"%"Fb". The pieces touch, so they still read as one word.
            out += "\"%\"";
            continue;
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Thunar and the file-manager actions read their command with shell rules after putting
// the selection in place of "%F": the program is one shell word, each percent sign doubled.
std::string shellCommandArgument(std::string_view argument) {
    std::string out;
    for (const char c : shellWord(argument)) {
        if (c == '%') out += '%';
        out += c;
    }
    return out;
}

std::string markupEscape(std::string_view text) {
    // The length is passed because a string_view need not end in NUL. GText frees GLib's copy once
    // the returned string has been built from it.
    return GText(g_markup_escape_text(text.data(), static_cast<gssize>(text.size()))).get();
}

}  // namespace

// The entries are written as they read, one line of the file a line here.
// clang-format off
std::string selectionScript(std::string_view exe, std::string_view pathsVariable) {
    const std::string program = shellWord(exe);
    // The script saves $# in count first, since inside listed() $# counts that function's own
    // arguments. $list stays unquoted so that it splits at line breaks, the only character in IFS,
    // while set -f keeps a name such as *.txt from being expanded. The last loop turns the
    // arguments round in place: in /d, "a b" becomes "b /d/a", then "/d/a /d/b". Only the final
    // exec starts a line, and programOfScript finds the program by that.
    return "#!/bin/sh\n"
           "# Hoopsweep: hands the selected items to Hoopsweep as full paths.\n"
           "# The exact paths, one per line, win when they name as many items as the arguments\n"
           "# (the arguments lose some characters, such as \"%\"); a name holding a line break\n"
           "# cannot travel that way (its lines split, or run into the next), so then the\n"
           "# arguments go, made absolute.\n"
           "listed() {\n"
           "  for line do\n"
           "    case $line in /*) ;; *) return 1 ;; esac\n"
           "  done\n"
           "  [ $# -eq \"$count\" ]\n"
           "}\n"
           "single() {\n"
           "  for item do\n"
           "    case $item in *'\n"
           "'*) return 1 ;; esac\n"
           "  done\n"
           "}\n"
           "count=$#\n"
           "list=${" + std::string(pathsVariable) + "-}\n"
           "single \"$@\" || list=\n"
           "case $list in *'\n"
           "\n"
           "'*) list= ;; esac\n"
           "IFS='\n"
           "'\n"
           "set -f\n"
           "if [ -n \"$list\" ] && listed $list; then\n"
           "  exec " + program + " $list\n"
           "fi\n"
           "unset IFS\n"
           "set +f\n"
           "for item do\n"
           "  case $item in\n"
           "    /*) ;;\n"
           "    *) item=$PWD/$item ;;\n"
           "  esac\n"
           "  set -- \"$@\" \"$item\"\n"
           "  shift\n"
           "done\n"
           "exec " + program + " \"$@\"\n";
}

std::string nautilusScript(std::string_view exe) { return selectionScript(exe, "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS"); }

std::string cajaScript(std::string_view exe) { return selectionScript(exe, "CAJA_SCRIPT_SELECTED_FILE_PATHS"); }

// The id dunk in Actions has to match the group name below it. %F stays outside the quoted
// program, so the selected items arrive as separate arguments.
std::string dolphinServiceMenu(std::string_view exe) {
    return "[Desktop Entry]\n"
           "Type=Service\n"
           "MimeType=all/all;\n"
           "Actions=dunk;\n"
           "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
           "X-KDE-Priority=TopLevel\n"
           "\n"
           "[Desktop Action dunk]\n"
           "Name=" + std::string(kVerbText) + "\n"
           "Icon=" + std::string(kIconName) + "\n"
           "Exec=" + desktopString(execArgument(exe)) + " %F\n";
}

std::string nemoAction(std::string_view exe) {
    return "[Nemo Action]\n"
           "Name=" + std::string(kVerbText) + "\n"
           "Exec=" + desktopString(nemoArgument(exe)) + " %F\n"
           "Icon-Name=" + std::string(kIconName) + "\n"
           "Selection=notnone\n"
           "Extensions=any;\n"
           "Quote=double\n";
}

// The profile id dunk stands in Profiles and in the group name, and programOfFileManagerAction
// looks the group up by that name. In "SelectionCount=>0" the key ends at the first equals sign,
// so the value is ">0".
std::string fileManagerAction(std::string_view exe) {
    return "[Desktop Entry]\n"
           "Type=Action\n"
           "Name=" + std::string(kVerbText) + "\n"
           "Icon=" + std::string(kIconName) + "\n"
           "Profiles=dunk;\n"
           "\n"
           "[X-Action-Profile dunk]\n"
           "MimeTypes=all/all;\n"
           "SelectionCount=>0\n"
           "Exec=" + desktopString(shellCommandArgument(exe)) + " %F\n";
}

// The command is escaped as markup after its shell quoting and percent doubling, so an ampersand
// in the path becomes &amp; and cannot break the XML. The text ends without a line break.
std::string thunarAction(std::string_view exe) {
    return "<action>\n"
           "\t<icon>" + std::string(kIconName) + "</icon>\n"
           "\t<name>" + std::string(kVerbText) + "</name>\n"
           "\t<submenu></submenu>\n"
           "\t<unique-id>" + std::string(kThunarActionId) + "</unique-id>\n"
           "\t<command>" + markupEscape(shellCommandArgument(exe) + " %F") + "</command>\n"
           "\t<description>Hoopsweep</description>\n"
           "\t<range></range>\n"
           "\t<patterns>*</patterns>\n"
           "\t<directories/>\n"
           "\t<audio-files/>\n"
           "\t<image-files/>\n"
           "\t<other-files/>\n"
           "\t<text-files/>\n"
           "\t<video-files/>\n"
           "</action>";
}

// The actions go in unchanged, so they must already be valid markup.
std::string thunarActionList(std::string_view actions) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<actions>\n" + std::string(actions) + "</actions>\n";
}

std::string autostartEntry(std::string_view exe) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Hoopsweep\n"
           "Exec=" + desktopString(execArgument(exe)) + " --background\n"
           "Icon=" + std::string(kIconName) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

// clang-format on

// ---- reading a program back -----------------------------------------------------------

namespace {

// GLib undoes the desktopString escapes here. Text that does not parse, a missing group or key,
// and a value that is not UTF-8 all give an empty result.
std::optional<std::string> stringKey(std::string_view text, std::string_view group, const char* key) {
    const GKeyFilePtr kf(g_key_file_new());
    if (!g_key_file_load_from_data(kf.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) return std::nullopt;
    const GText value(g_key_file_get_string(kf.get(), std::string(group).c_str(), key, nullptr));
    if (!value) return std::nullopt;
    return std::string(value.get());
}

// The first word of a command read with shell rules.
std::optional<std::string> firstShellWord(const std::string& command) {
    GStrv argv;
    if (!g_shell_parse_argv(command.c_str(), nullptr, out(argv), nullptr)) return std::nullopt;
    // A successful parse yields at least one word, as GLib reports an empty command as an error,
    // so the first entry exists.
    return std::string(argv.get()[0]);
}

std::string undoublePercent(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Skips the second sign of a pair, so %%%% becomes %% while a single sign, as in %F,
        // stays.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return out;
}

}  // namespace

std::optional<std::string> programOfScript(std::string_view script) {
    // The line break in the marker passes over the indented exec inside the script's if block.
    const std::string_view marker = "\nexec ";
    const std::size_t at = script.rfind(marker);
    if (at == std::string_view::npos) return std::nullopt;
    // To the end: a quoted program may hold line breaks.
    return firstShellWord(std::string(script.substr(at + marker.size())));
}

std::optional<std::string> programOfDesktopExec(std::string_view keyFile, std::string_view group) {
    const std::optional<std::string> exec = stringKey(keyFile, group, "Exec");
    if (!exec) return std::nullopt;
    const std::optional<std::string> word = firstShellWord(*exec);
    if (!word) return std::nullopt;
    return undoublePercent(*word);
}

std::optional<std::string> programOfNemoAction(std::string_view keyFile) {
    const std::optional<std::string> exec = stringKey(keyFile, "Nemo Action", "Exec");
    if (!exec) return std::nullopt;
    // Percent signs are not undoubled, because nemoArgument never doubles them: a path holding %%
    // would lose one.
    return firstShellWord(*exec);
}

std::optional<std::string> programOfFileManagerAction(std::string_view keyFile) {
    const std::optional<std::string> exec = stringKey(keyFile, "X-Action-Profile dunk", "Exec");
    if (!exec) return std::nullopt;
    // Percent signs come first, in the order the file managers work: '/a%%b' %F becomes '/a%b' %F,
    // whose first word is /a%b.
    return firstShellWord(undoublePercent(*exec));
}

std::optional<std::string> programOfThunarAction(std::string_view action) {
    const std::string_view open = "<command>", close = "</command>";
    const std::size_t start = action.find(open);
    const std::size_t end = action.find(close);
    // The end must not come before the start, or the unsigned length computed below would wrap
    // round.
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) return std::nullopt;
    // Our own command holds nothing but escaped text, which a one-element document reads back.
    const std::string element(action.substr(start, end + close.size() - start));
    std::string command;
    GMarkupParser parser{};
    // GLib may deliver the text in several pieces, so each is appended. The lambda captures
    // nothing, as it must to become a C callback, and reaches the command through the user data
    // pointer.
    parser.text = [](GMarkupParseContext*, const gchar* text, gsize len, gpointer out, GError**) {
        static_cast<std::string*>(out)->append(text, len);
    };
    const GMarkupParseContextPtr context(
        g_markup_parse_context_new(&parser, G_MARKUP_DEFAULT_FLAGS, &command, nullptr));
    // The closing call is needed too, since only it reports a document that stops before its
    // element is complete.
    const bool parsed =
        g_markup_parse_context_parse(context.get(), element.data(), static_cast<gssize>(element.size()), nullptr) &&
        g_markup_parse_context_end_parse(context.get(), nullptr);
    if (!parsed) return std::nullopt;
    return firstShellWord(undoublePercent(command));
}

}  // namespace hoopsweep::gtk
