// The names the page and the host speak: every command the page may call with the members of
// its arguments, and every event the host sends it. The page's side of the same contract is
// web/shell/hostApi.ts; a test compares the two.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace hoopsweep::page_api {

inline constexpr std::string_view kGetAppStatus = "get_app_status";
inline constexpr std::string_view kGetFreeMode = "get_free_mode";
inline constexpr std::string_view kSetFreeMode = "set_free_mode";
inline constexpr std::string_view kGetTargetFilesInfo = "get_target_files_info";
inline constexpr std::string_view kTakeRefusedItems = "take_refused_items";
inline constexpr std::string_view kSendToRecycleBin = "send_to_recycle_bin";
inline constexpr std::string_view kRestoreFromRecycleBin = "restore_from_recycle_bin";
inline constexpr std::string_view kOpenRecycleBin = "open_recycle_bin";
inline constexpr std::string_view kCompleteOnboarding = "complete_onboarding";
inline constexpr std::string_view kCloseOverlay = "close_overlay";
inline constexpr std::string_view kInstallService = "install_service";
inline constexpr std::string_view kEventListen = "event_listen";
inline constexpr std::string_view kEventUnlisten = "event_unlisten";

// One name a line.
// clang-format off
inline constexpr std::array<std::string_view, 13> kCommands = {
    kGetAppStatus,
    kGetFreeMode,
    kSetFreeMode,
    kGetTargetFilesInfo,
    kTakeRefusedItems,
    kSendToRecycleBin,
    kRestoreFromRecycleBin,
    kOpenRecycleBin,
    kCompleteOnboarding,
    kCloseOverlay,
    kInstallService,
    kEventListen,
    kEventUnlisten,
};
// clang-format on

// The members of each command's arguments, as the page sends them (unused places stay empty).
struct CommandArguments {
    std::string_view command;
    std::array<std::string_view, 3> members;
};

// One command a line, in the order of kCommands.
// clang-format off
inline constexpr std::array<CommandArguments, 13> kArguments = {{
    {kGetAppStatus, {}},
    {kGetFreeMode, {}},
    {kSetFreeMode, {"enabled"}},
    {kGetTargetFilesInfo, {}},
    {kTakeRefusedItems, {}},
    {kSendToRecycleBin, {"path"}},
    {kRestoreFromRecycleBin, {"path"}},
    {kOpenRecycleBin, {}},
    {kCompleteOnboarding, {}},
    {kCloseOverlay, {}},
    {kInstallService, {}},
    {kEventListen, {"event", "target", "handler"}},
    {kEventUnlisten, {"event", "eventId"}},
}};
// clang-format on

constexpr bool argumentsFollowCommands() {
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (kArguments[i].command != kCommands[i]) return false;
    return true;
}
static_assert(argumentsFollowCommands(), "kArguments names every command of kCommands, in its order");

inline constexpr std::string_view kFilesUpdated = "hoopsweep:files_updated";
inline constexpr std::string_view kFreeModeChanged = "hoopsweep:free_mode_changed";

inline constexpr std::array<std::string_view, 2> kEvents = {kFilesUpdated, kFreeModeChanged};

}  // namespace hoopsweep::page_api
