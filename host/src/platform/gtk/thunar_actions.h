// Thunar keeps the user's own custom actions in one file, uca.xml. Ours goes in and out
// of that list as one <action> element; everything else in the file stays byte for byte.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hoopsweep::gtk {

struct ActionListEdit {
    // The whole new file; empty when the list could not be read, or would not read the same once
    // edited (then `error` says why, and `editFailed` tells the second case).
    std::optional<std::string> text;
    std::string error;
    bool editFailed = false;
    // Our actions found in the list, and how many of them the edit took out.
    int found = 0;
    int removed = 0;
};

// The list with `action` in place of the first action carrying our id, or added at the end.
ActionListEdit withThunarAction(std::string_view list, std::string_view action);

// The list without every action carrying our id for which `ours(action)` holds.
ActionListEdit withoutThunarAction(std::string_view list, const std::function<bool(std::string_view)>& ours);

}  // namespace hoopsweep::gtk
