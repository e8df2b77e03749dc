// The warm-up: two harmless files in a folder the user knows, and a notification
// telling them how to dunk those files with the file manager.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/seam.h"

namespace hoopsweep {

class Host;

inline constexpr std::string_view kWarmUpFileNames[] = {"Dunk_Me_1.tmp", "Dunk_Me_2.tmp"};

// Where the warm-up files go: Documents when it is a folder, else the Desktop when it is one;
// empty when neither is there.
std::optional<std::filesystem::path> warmUpFolder(KnownFolders& folders);

inline constexpr std::string_view kWarmUpContents[] = {"Fichier 1 temporaire Hoopsweep",
                                                       "Fichier 2 temporaire Hoopsweep"};

// The last component of the folder's path, as text ("" when it has none).
std::string folderDisplayName(const std::filesystem::path& folder);

std::string warmUpTitle();
// `verbDirections` says where the file manager shows the verb ("Clic Droit -> 'Dunk it 🏀'").
std::string warmUpBody(std::string_view folderName, std::string_view verbDirections);

// Writes both files into the warm-up folder and posts the notification. A missing folder
// (NoWarmUpFolder, naming the Documents folder looked for, if any) or a file that could not be
// written (WarmUpNotWritten: the folder and the system's reason) is an error, and then nothing
// is posted; a notification failure is dropped.
Outcome runWarmUp(Host& host);

}  // namespace hoopsweep
