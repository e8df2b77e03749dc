// The per-user settings file: whether the program is installed and whether the
// warm-up is done. Forgiving by design: any reading problem means false/false,
// and a failed write is ignored.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hoopsweep {

class KnownFolders;

struct AppConfig {
    bool is_installed = false;
    bool is_onboarded = false;
    bool operator==(const AppConfig&) const = default;
};

// <roaming app data>/Hoopsweep/settings.json (relative to the current directory when the
// known folder is missing). Creates the folder on every call; a failure is ignored.
std::filesystem::path settingsPath(KnownFolders& folders);

// Strict parse of the file's text; empty when it is not a valid settings document.
std::optional<AppConfig> parseSettings(std::string_view text);
std::string serializeSettings(const AppConfig& config);

AppConfig loadSettings(KnownFolders& folders);
void saveSettings(KnownFolders& folders, const AppConfig& config);

// Reads, changes and writes the settings as one step: two commands changing different
// members at once (installation and onboarding) never write back each other's old value.
void updateSettings(KnownFolders& folders, const std::function<void(AppConfig&)>& change);

}  // namespace hoopsweep
