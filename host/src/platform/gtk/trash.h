// The freedesktop trash seen from the inside: which trash holds an item that came from a
// given place, and putting one item back there the way a file manager's restore does (the
// item moved back without replacing anything, then its information file removed).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "outcome.h"

namespace hoopsweep::gtk::trash {

// One trash directory (the folder holding files/ and info/) and the folder its relative
// original paths start from: "/" for the user's own trash, the volume's top otherwise.
struct Directory {
    std::filesystem::path path;
    std::filesystem::path top;
    bool operator==(const Directory&) const = default;
};

// One item in a trash directory: files/<name>, described by info/<name>.trashinfo.
struct Entry {
    Directory directory;
    std::string name;
    std::string originalPath;  // absolute
    std::string deletionDate;  // "YYYY-MM-DDThh:mm:ss", local time: compares as text
    bool operator==(const Entry&) const = default;
};

// The user's own trash, then those of the volume holding `originalPath` (".Trash/<uid>" and
// ".Trash-<uid>" at the volume's top) that exist and pass the freedesktop trash checks: a
// real folder owned by the user, and ".Trash" a real folder with the sticky bit.
std::vector<Directory> directoriesFor(const std::string& originalPath);

// The entries of `directories` whose original path is `originalPath` and that were binned at
// or after `since` (a deletion date; empty for any time) and not after now, newest first. Only
// information files that are regular files are read, never through a link.
std::vector<Entry> entriesFor(const std::string& originalPath, const std::vector<Directory>& directories,
                              const std::string& since = {});

// The entry `name` in `directory`, read from its information file; empty when there is none.
std::optional<Entry> readEntry(const Directory& directory, const std::string& name);

// Now as a deletion date.
std::string deletionDateNow();

// What the shell keeps for an item it binned at `since` so as to find it again: the newest
// entry for `originalPath` then, written as one text. Names the time alone when no entry is
// found (binned elsewhere, or the trash unreadable).
std::string receiptFor(const std::string& originalPath, const std::string& since);

// Puts back the item `receipt` names; when that entry no longer describes `originalPath`,
// the newest entry for it binned at or after the receipt's time.
Outcome restoreFromReceipt(const std::string& originalPath, const std::string& receipt);

// Stands for renameat2(from, to, RENAME_NOREPLACE): 0, else -1 with errno set.
using RenameNoReplace = int (*)(const char* from, const char* to);
int renameNoReplace(const char* from, const char* to);

// Moves `from` to `to` in one step that never replaces an item found at `to`. Where the file
// system refuses that step (EINVAL), a file or a link comes by a hard link then the removal of
// `from`; a folder does not come at all. Returns 0, or the system's error number.
int moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                         RenameNoReplace rename = renameNoReplace);

// Moves files/<name> back to its original path, never over an existing item, then removes
// its information file. One restore per original path runs at a time. On any failure the item stays in the trash as it
// was: NameTaken, GoneFromBin, OriginFolderGone, OriginFolderReadOnly, else NotRestored with the system's words.
Outcome restore(const Entry& entry);

}  // namespace hoopsweep::gtk::trash
