// The names the page and the host speak: every command the page may call and every event the
// host sends it. The page's side of the same contract is web/shell/hostApi.ts; a test compares
// the two lists.
#pragma once

#include <array>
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

inline constexpr std::string_view kFilesUpdated = "hoopsweep:files_updated";
inline constexpr std::string_view kFreeModeChanged = "hoopsweep:free_mode_changed";

inline constexpr std::array<std::string_view, 2> kEvents = {kFilesUpdated, kFreeModeChanged};

}  // namespace hoopsweep::page_api
