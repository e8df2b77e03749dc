// Files reach the game as command-line arguments: this module turns argument
// lists into target entries and describes each entry to the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seam.h"

namespace hoopsweep {

class Host;
struct RefusedItem;

struct FileInfo {
    std::string path;
    std::string name;
    std::string ext;
    std::uint64_t size_kb = 0;
    bool operator==(const FileInfo&) const = default;
};

Json toJson(const FileInfo& info);

// Trims one raw argument (white space, then double quotes, then apostrophes); empty for
// options such as "--background".
std::optional<std::string> candidatePath(std::string_view raw);

// Takes the paths among `args` (the first element is the executable) into the target list,
// each as a full path: a relative one is taken relative to `baseDirectory` when one is given,
// else to this process's current directory. An argument is taken exactly as given when it
// names an item; only otherwise is it trimmed (candidatePath) and looked for again.
void intakeArguments(Host& host, const std::vector<std::string>& args, const std::string& baseDirectory = {});

// A second instance handed over its arguments: fresh session when the overlay is hidden.
// Its relative paths are resolved against its own working directory, so they name the
// files its user meant.
void onSecondInstance(Host& host, const std::vector<std::string>& args, const std::string& workingDirectory);

struct SecondInstance {
    std::vector<std::string> args;
    std::string workingDirectory;
};

// Second instances that arrived together (the file manager starts one per selected item):
// the same outcome as taking them one by one — the first decides whether the session is
// fresh, the others join it — with the page told once and the overlay brought up once.
void onSecondInstances(Host& host, const std::vector<SecondInstance>& batch);
// The same without bringing the overlay up, which the caller then does; false for an empty batch.
// `overlayComing`: the overlay is already on its way up for an earlier batch, whose session
// this one joins as if the overlay were shown.
bool intakeSecondInstances(Host& host, const std::vector<SecondInstance>& batch, bool overlayComing = false);

// The items refused since the page last asked, each once.
std::vector<RefusedItem> takeRefusedItems(Host& host);

FileInfo describeFile(const std::string& path);
std::vector<FileInfo> describeTargets(Host& host);

}  // namespace hoopsweep
