#include "platform/gtk/desktop_files.h"

namespace hoopsweep::gtk {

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
            out += "\"%\"";
            continue;
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string nautilusScript(std::string_view exe) {
    return "#!/bin/sh\n"
           "# Hoopsweep: hands the selected items to Hoopsweep as full paths.\n"
           "for item do\n"
           "  case $item in\n"
           "    /*) ;;\n"
           "    *) item=$PWD/$item ;;\n"
           "  esac\n"
           "  set -- \"$@\" \"$item\"\n"
           "  shift\n"
           "done\n"
           "exec " + shellWord(exe) + " \"$@\"\n";
}

std::string dolphinServiceMenu(std::string_view exe, std::string_view icon) {
    return "[Desktop Entry]\n"
           "Type=Service\n"
           "MimeType=all/all;\n"
           "Actions=dunk;\n"
           "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
           "X-KDE-Priority=TopLevel\n"
           "\n"
           "[Desktop Action dunk]\n"
           "Name=" + std::string(kVerbText) + "\n"
           "Icon=" + desktopString(icon) + "\n"
           "Exec=" + desktopString(execArgument(exe)) + " %F\n";
}

std::string nemoAction(std::string_view exe, std::string_view icon) {
    return "[Nemo Action]\n"
           "Name=" + std::string(kVerbText) + "\n"
           "Exec=" + desktopString(nemoArgument(exe)) + " %F\n"
           "Icon-Name=" + desktopString(icon) + "\n"
           "Selection=notnone\n"
           "Extensions=any;\n"
           "Quote=double\n";
}

std::string autostartEntry(std::string_view exe, std::string_view icon) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Hoopsweep\n"
           "Exec=" + desktopString(execArgument(exe)) + " --background\n"
           "Icon=" + desktopString(icon) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

}  // namespace hoopsweep::gtk
