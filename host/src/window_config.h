// The built-in application configuration and the one window "main".
// Shells read this data; nothing here is read from disk.
#pragma once

#include <string_view>

namespace hoopsweep {

struct ApplicationConfig {
    std::string_view productName;
    std::string_view version;
    std::string_view identifier;
};

struct WindowConfig {
    std::string_view label;
    std::string_view title;
    std::string_view content;  // path of the embedded page
    int width;                 // logical pixels
    int height;
    bool centered;
    bool resizable;
    bool maximizable;
    bool minimizable;
    bool closable;
    bool fullscreen;
    bool focus;
    bool transparent;
    bool maximized;
    bool visible;
    bool decorations;
    bool alwaysOnTop;
    bool alwaysOnBottom;
    bool visibleOnAllWorkspaces;
    bool contentProtected;
    bool skipTaskbar;
    bool shadow;
    bool fileDrop;
};

inline constexpr ApplicationConfig kApplication{
    .productName = "Hoopsweep",
    .version = "1.0.0",
    .identifier = "com.hoopsweep.installer",
};

inline constexpr std::string_view kMainWindowLabel = "main";

inline constexpr WindowConfig kMainWindow{
    .label = kMainWindowLabel,
    .title = "Hoopsweep",
    .content = "index.html",
    .width = 640,
    .height = 520,
    .centered = true,
    .resizable = false,
    .maximizable = true,
    .minimizable = true,
    .closable = true,
    .fullscreen = false,
    .focus = true,
    .transparent = true,
    .maximized = false,
    .visible = true,
    .decorations = false,
    .alwaysOnTop = true,
    .alwaysOnBottom = false,
    .visibleOnAllWorkspaces = false,
    .contentProtected = false,
    .skipTaskbar = false,
    .shadow = false,
    .fileDrop = true,
};

// The scheme and host under which a shell serves the embedded assets.
inline constexpr std::string_view kAssetScheme = "hoopsweep";
inline constexpr std::string_view kAssetOrigin = "hoopsweep://app";

}  // namespace hoopsweep
