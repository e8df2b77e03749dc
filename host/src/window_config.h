// The one window "main", as both shells build it. Nothing here is read from disk.
#pragma once

#include <string_view>

namespace hoopsweep {

struct WindowConfig {
    std::string_view title;
    std::string_view content;  // path of the embedded page
    int width;                 // logical pixels
    int height;
    bool centered;
    bool resizable;
    bool maximizable;
    bool minimizable;
    bool focus;
    bool transparent;
    bool visible;
    bool decorations;
    bool alwaysOnTop;
    bool skipTaskbar;
};

inline constexpr std::string_view kMainWindowLabel = "main";

inline constexpr WindowConfig kMainWindow{
    .title = "Hoopsweep",
    .content = "index.html",
    .width = 640,
    .height = 520,
    .centered = true,
    .resizable = false,
    .maximizable = true,
    .minimizable = true,
    .focus = true,
    .transparent = true,
    .visible = true,
    .decorations = false,
    .alwaysOnTop = true,
    .skipTaskbar = false,
};

}  // namespace hoopsweep
