// Small file-system helpers the core needs beyond std::filesystem. Declared here, written
// once per system (platform/posix, platform/win32) but for the portable few in fsutil.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace hoopsweep {

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and renames it
// over `target`. On failure the old file is left as it was and the system's error is returned;
// an empty code means success.
std::error_code replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Writes `bytes` as the whole content of `target`, creating or truncating it.
bool writeWholeFile(const std::filesystem::path& target, std::string_view bytes);

// The whole content of a file; empty when it cannot be read. The file stays replaceable
// by `replaceFileAtomically` while it is being read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace hoopsweep

namespace hoopsweep {

// Paths travel through the core as UTF-8 text; these convert at the file-system boundary.
std::filesystem::path pathFromUtf8(const std::string& text);
std::string utf8FromPath(const std::filesystem::path& path);

struct ItemFacts {
    bool plainFolder = false;
    std::optional<unsigned long long> size;  // links followed; empty when unreadable
};

// What describing an item needs, in as few system calls as the platform allows.
ItemFacts inspectItem(const std::string& utf8Path);

// True when the item's metadata can be read (links followed), for a UTF-8 path.
bool pathExists(const std::string& utf8Path);

// This system's path syntax: whether `c` separates components, and what follows the drive
// at the start of a path (the whole path where the system has no drives).
bool isPathSeparator(char c);
std::string_view withoutDrive(std::string_view path);

// A fresh name beside `target` for writing its replacement.
std::filesystem::path temporarySibling(const std::filesystem::path& target);

}  // namespace hoopsweep
