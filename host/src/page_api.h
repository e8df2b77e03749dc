// The names the page and the host speak: every command the page may call and every event the
// host sends it. The page's side of the same contract is web/shell/hostApi.ts; a test compares
// the two lists.
#pragma once

#include <array>
#include <string_view>

namespace hoopsweep::page_api {

// One name a line.
// clang-format off
inline constexpr std::array<std::string_view, 12> kCommands = {
    "get_app_status",
    "get_free_mode",
    "set_free_mode",
    "get_target_files_info",
    "take_refused_items",
    "send_to_recycle_bin",
    "open_recycle_bin",
    "complete_onboarding",
    "close_overlay",
    "install_service",
    "event_listen",
    "event_unlisten",
};
// clang-format on

inline constexpr std::string_view kFilesUpdated = "hoopsweep:files_updated";
inline constexpr std::string_view kFreeModeChanged = "hoopsweep:free_mode_changed";

inline constexpr std::array<std::string_view, 2> kEvents = {kFilesUpdated, kFreeModeChanged};

}  // namespace hoopsweep::page_api
