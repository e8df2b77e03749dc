#include "intake.h"

#include <algorithm>

#include "fsutil.h"
#include "host.h"
#include "messages.h"
#include "page_api.h"
#include "settings.h"
#include "slices.h"
#include "utf8.h"
#include "warmup.h"

namespace hoopsweep {
namespace {

std::string_view trimChar(std::string_view s, char c) {
    while (!s.empty() && s.front() == c) s.remove_prefix(1);
    while (!s.empty() && s.back() == c) s.remove_suffix(1);
    return s;
}

// The last normal component of a path ("" for a root, "..", or no component at all).
std::string_view lastComponent(std::string_view path) {
    path = withoutDrive(path);
    std::string_view last;
    bool first = true;
    while (!path.empty()) {
        std::size_t end = 0;
        while (end < path.size() && !isPathSeparator(path[end])) ++end;
        std::string_view part = path.substr(0, end);
        // "." only counts as a component at the very start, where it still names no file.
        if (!part.empty() && (part != "." || first)) last = part;
        if (!part.empty()) first = false;
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    if (last == "." || last == "..") return {};
    return last;
}

// Why the file system gave no facts about a path.
Error unreadableReason(const std::string& raw) {
    std::error_code error;
    (void)std::filesystem::status(pathFromUtf8(raw), error);
    if (!error || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return Error{ErrorCode::ItemNotFound};
    if (error == std::errc::permission_denied) return Error{ErrorCode::AccessDenied};
    if (error == std::errc::filename_too_long) return Error{ErrorCode::NameTooLong};
    return Error{ErrorCode::System, sanitizeUtf8(error.message())};
}

// Whether `raw` may join the list: valid UTF-8 (a repaired spelling would name another item,
// or none, and that other item is what a dunk would then send to the bin) and readable
// metadata.
bool acceptable(const std::string& raw) { return isValidUtf8(raw) && pathExists(raw); }

// Adds `raw`, already found acceptable or not, unless an equal entry exists. An item the
// user handed over and that is not taken is noted with the reason, never dropped in silence.
void takePath(TargetList& targets, std::string raw, bool isAcceptable, bool handedOver) {
    if (isAcceptable) {
        targets.add(std::move(raw));
        return;
    }
    if (!handedOver) return;
    if (!isValidUtf8(raw)) targets.refuse({sanitizeUtf8(raw), refusalText(Error{ErrorCode::NameNotUtf8})});
    else if (!raw.empty()) targets.refuse({raw, refusalText(unreadableReason(raw))});
}

void acceptPath(TargetList& targets, const std::string& raw, bool handedOver) {
    takePath(targets, raw, acceptable(raw), handedOver);
}

}  // namespace

Json toJson(const FileInfo& info) {
    Json j = Json::object();
    j["path"] = info.path;
    j["name"] = info.name;
    j["ext"] = info.ext;
    j["size_kb"] = info.size_kb;
    return j;
}

std::optional<std::string> candidatePath(std::string_view raw) {
    std::string_view s = trimUnicodeSpace(raw);
    s = trimChar(s, '"');
    s = trimChar(s, '\'');
    if (s.size() >= 2 && s.substr(0, 2) == "--") return std::nullopt;
    return std::string(s);
}

namespace {

std::string resolveAgainst(const std::string& base, const std::string& path) {
    if (base.empty() || path.empty()) return path;
    const std::filesystem::path p = pathFromUtf8(path);
    if (!p.is_relative()) return path;
    return utf8FromPath(pathFromUtf8(base) / p);
}

// What one argument may name: itself, exactly as given, and the spelling left once trimmed
// (empty when that is an option).
struct Spellings {
    std::string exact;
    std::optional<std::string> trimmed;
};

}  // namespace

void intakeArguments(Host& host, const std::vector<std::string>& args, const std::string& baseDirectory) {
    // Every path is kept whole: a relative one names an item of the folder it was given in, and
    // would name another (or none) once this process's own folder is meant, at a dunk or a restore.
    std::string base = baseDirectory;
    if (base.empty()) {
        std::error_code unknown;
        base = utf8FromPath(std::filesystem::current_path(unknown));
    }
    std::vector<Spellings> spellings;
    spellings.reserve(args.size());
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& raw = args[i];
        if (raw.starts_with("--")) continue;
        std::optional<std::string> trimmed = candidatePath(raw);
        if (trimmed) *trimmed = resolveAgainst(base, *trimmed);
        spellings.push_back({resolveAgainst(base, raw), std::move(trimmed)});
    }
    // The list stays locked for the whole intake, so concurrent intakes and clears interleave
    // only between whole runs and nothing is lost or listed twice.
    host.state.withTargets([&](TargetList& targets) {
        // The checks wait on the file system, so a long list is checked on a few threads at once;
        // the list then takes the paths in their order. An argument that names an item is that
        // item, even when trimming would name its twin ("notes.txt " beside "notes.txt"); only
        // one that names nothing is looked for trimmed of the spaces and quotes a launcher added.
        std::vector<std::optional<std::string>> paths(spellings.size());
        std::vector<char> accepted(spellings.size());
        inSlices(spellings.size(), [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                Spellings& s = spellings[i];
                if (acceptable(s.exact)) {
                    paths[i] = std::move(s.exact);
                    accepted[i] = true;
                } else if (s.trimmed) {
                    accepted[i] = *s.trimmed != s.exact && acceptable(*s.trimmed);
                    paths[i] = std::move(s.trimmed);
                }
            }
        });
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (paths[i]) takePath(targets, std::move(*paths[i]), accepted[i], true);
        if (!targets.empty()) return;
        if (loadSettings(host.platform.folders).is_onboarded) return;
        if (auto folder = warmUpFolder(host.platform.folders)) {
            for (std::string_view name : kWarmUpFileNames) acceptPath(targets, utf8FromPath(*folder / name), false);
        }
    });
}

void onSecondInstance(Host& host, const std::vector<std::string>& args, const std::string& workingDirectory) {
    onSecondInstances(host, {SecondInstance{args, workingDirectory}});
}

void onSecondInstances(Host& host, const std::vector<SecondInstance>& batch) {
    if (!intakeSecondInstances(host, batch)) return;
    if (Window* window = host.mainWindow()) presentOverlay(*window, true);
}

bool intakeSecondInstances(Host& host, const std::vector<SecondInstance>& batch, bool overlayComing) {
    if (batch.empty()) return false;
    bool fresh = !overlayComing;
    if (Window* window = host.mainWindow(); window && fresh) {
        const std::optional<bool> visible = window->isVisible();
        fresh = visible.has_value() && !*visible;
    }
    if (fresh) host.state.clearTargets();
    for (const SecondInstance& instance : batch) intakeArguments(host, instance.args, instance.workingDirectory);
    host.platform.events.emit(page_api::kFilesUpdated, nullptr);
    return true;
}

std::vector<RefusedItem> takeRefusedItems(Host& host) {
    return host.state.withTargets([](TargetList& targets) { return targets.takeRefused(); });
}

FileInfo describeFile(const std::string& path) {
    FileInfo info;
    info.path = path;
    const ItemFacts facts = inspectItem(path);
    const std::string last = sanitizeUtf8(lastComponent(path));
    if (facts.plainFolder) {
        info.name = last;
        info.ext = "dir";
    } else {
        const std::size_t dot = last.rfind('.');
        if (dot == std::string::npos || dot == 0) {
            info.name = last;
        } else {
            info.name = last.substr(0, dot);
            info.ext = last.substr(dot + 1);
        }
    }
    info.size_kb = facts.size ? *facts.size / 1024 : 1;
    return info;
}

std::vector<FileInfo> describeTargets(Host& host) {
    const std::vector<std::string> paths = host.state.targetsSnapshot();
    std::vector<FileInfo> infos(paths.size());
    inSlices(paths.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) infos[i] = describeFile(paths[i]);
    });
    return infos;
}

}  // namespace hoopsweep
