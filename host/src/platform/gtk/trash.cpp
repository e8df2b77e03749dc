#include "platform/gtk/trash.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/gtk/handles.h"

namespace hoopsweep::gtk::trash {
namespace fs = std::filesystem;
namespace {

constexpr const char* kInfoGroup = "Trash Info";
constexpr std::string_view kInfoSuffix = ".trashinfo";

// The same item however it was spelled: no "." or ".." steps, no trailing separator.
std::string normal(const std::string& path) {
    std::string text = fs::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

fs::path infoFile(const Directory& directory, const std::string& name) {
    return directory.path / "info" / (name + std::string(kInfoSuffix));
}

// The top of the volume holding `path`: the highest folder above it on the same device.
// Starts from the nearest folder that still exists.
std::optional<fs::path> volumeTop(fs::path path) {
    struct stat st {};
    while (stat(path.c_str(), &st) != 0) {
        if (!path.has_relative_path()) return std::nullopt;
        path = path.parent_path();
    }
    const dev_t device = st.st_dev;
    while (path.has_relative_path()) {
        struct stat above {};
        if (stat(path.parent_path().c_str(), &above) != 0 || above.st_dev != device) break;
        path = path.parent_path();
    }
    return path;
}

bool present(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// A real folder (not a link to one) owned by this user, as freedesktop.org asks of a
// trash folder at a volume's top: anyone else could have planted entries in it.
bool ownFolder(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

// `$top/.Trash`, shared by the volume's users: a real folder with the sticky bit, so that
// nobody can replace another user's folder in it.
bool sharedTrashFolder(const fs::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

// The volume's trash folders of this user that pass those checks, as GIO checks them before
// trashing there. Folders that do not exist yet hold nothing, and are left out too.
std::vector<Directory> volumeDirectories(const fs::path& top) {
    const std::string uid = std::to_string(getuid());
    std::vector<Directory> found;
    if (sharedTrashFolder(top / ".Trash") && ownFolder(top / ".Trash" / uid))
        found.push_back({top / ".Trash" / uid, top});
    if (ownFolder(top / (".Trash-" + uid))) found.push_back({top / (".Trash-" + uid), top});
    return found;
}

// An information file is small; anything larger is not one.
constexpr off_t kMostInfoBytes = 64 * 1024;

struct InfoFile {
    std::string text;
    struct timespec written {};
};

// Reads an information file that is a regular file, never through a link and never waiting on
// a pipe or a device planted under its name.
std::optional<InfoFile> readInfoFile(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<InfoFile> info;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMostInfoBytes) {
        InfoFile read{std::string(static_cast<std::size_t>(st.st_size), '\0'), st.st_mtim};
        std::size_t done = 0;
        while (done < read.text.size()) {
            const ssize_t n = ::read(fd, read.text.data() + done, read.text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        read.text.resize(done);
        info = std::move(read);
    }
    close(fd);
    return info;
}

std::optional<Entry> parseEntry(const Directory& directory, const std::string& name, const std::string& text) {
    const GKeyFilePtr info(g_key_file_new());
    if (!g_key_file_load_from_data(info.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) return std::nullopt;
    const GText escaped(g_key_file_get_string(info.get(), kInfoGroup, "Path", nullptr));
    const GText date(g_key_file_get_string(info.get(), kInfoGroup, "DeletionDate", nullptr));
    if (!escaped) return std::nullopt;
    const GText path(g_uri_unescape_string(escaped.get(), nullptr));
    if (!path || !*path) return std::nullopt;
    // Relative paths start at the folder the trash belongs to.
    const fs::path original = path.get()[0] == '/' ? fs::path(path.get()) : directory.top / path.get();
    return Entry{directory, name, normal(original.string()), date ? date.get() : ""};
}

// One restore per original place at a time: two restores of one place must not both find it
// free, whatever the file system offers.
class PlaceLocks {
public:
    class Held {
    public:
        Held(PlaceLocks& locks, std::string place) : locks_(locks), place_(std::move(place)) {}
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() {
            {
                std::lock_guard lock(locks_.mutex_);
                locks_.busy_.erase(place_);
            }
            locks_.freed_.notify_all();
        }

    private:
        PlaceLocks& locks_;
        std::string place_;
    };

    Held hold(const std::string& place) {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return !busy_.contains(place); });
        busy_.insert(place);
        return Held(*this, place);
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::set<std::string> busy_;
};

PlaceLocks& placeLocks() {
    static PlaceLocks locks;
    return locks;
}

}  // namespace

std::vector<Directory> directoriesFor(const std::string& originalPath) {
    std::vector<Directory> found{{fs::path(g_get_user_data_dir()) / "Trash", "/"}};
    if (std::optional<fs::path> top = volumeTop(fs::path(normal(originalPath)).parent_path())) {
        for (Directory& d : volumeDirectories(*top))
            if (std::find(found.begin(), found.end(), d) == found.end()) found.push_back(std::move(d));
    }
    return found;
}

std::optional<Entry> readEntry(const Directory& directory, const std::string& name) {
    const std::optional<InfoFile> info = readInfoFile(infoFile(directory, name));
    if (!info) return std::nullopt;
    return parseEntry(directory, name, info->text);
}

std::vector<Entry> entriesFor(const std::string& originalPath, const std::vector<Directory>& directories,
                              const std::string& since) {
    struct Found {
        Entry entry;
        struct timespec written;
    };
    std::vector<Found> found;
    const std::string wanted = normal(originalPath);
    // Nothing was binned later than now: an entry dated ahead was planted to pass for the newest.
    const std::string now = deletionDateNow();
    // GIO names a trashed item after it, or after it with a number put in before its first dot
    // ("notes.txt", "notes.2.txt"): only those names are read, so a large trash costs no more.
    const std::string base = fs::path(wanted).filename().string();
    const std::string namePrefix = base.substr(0, base.find('.'));
    for (const Directory& directory : directories) {
        // Stepped with an error code: a folder that fails half way through ends the listing, never
        // the program.
        std::error_code error;
        for (fs::directory_iterator it(directory.path / "info", error), end; !error && it != end; it.increment(error)) {
            const std::string fileName = it->path().filename().string();
            if (!fileName.ends_with(kInfoSuffix) || !fileName.starts_with(namePrefix)) continue;
            const std::string name = fileName.substr(0, fileName.size() - kInfoSuffix.size());
            const std::optional<InfoFile> info = readInfoFile(it->path());
            if (!info) continue;
            std::optional<Entry> entry = parseEntry(directory, name, info->text);
            if (!entry || entry->originalPath != wanted || entry->deletionDate < since || entry->deletionDate > now)
                continue;
            found.push_back({std::move(*entry), info->written});
        }
    }
    // Deletion dates have whole seconds; within one second the information file written last wins.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.entry.deletionDate != b.entry.deletionDate) return a.entry.deletionDate > b.entry.deletionDate;
        if (a.written.tv_sec != b.written.tv_sec) return a.written.tv_sec > b.written.tv_sec;
        return a.written.tv_nsec > b.written.tv_nsec;
    });
    std::vector<Entry> entries;
    entries.reserve(found.size());
    for (Found& f : found) entries.push_back(std::move(f.entry));
    return entries;
}

std::string deletionDateNow() {
    const GDateTimePtr now(g_date_time_new_now_local());
    const GText text(g_date_time_format(now.get(), "%Y-%m-%dT%H:%M:%S"));
    return text.get();
}

int renameNoReplace(const char* from, const char* to) {
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int moveWithoutReplacing(const fs::path& from, const fs::path& to, RenameNoReplace rename) {
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
    const int refused = errno;
    // Anything but a file system (or kernel) that does not offer the no-replace move is final.
    if (refused != EINVAL && refused != ENOSYS && refused != EOPNOTSUPP) return refused;
    struct stat st {};
    if (lstat(from.c_str(), &st) != 0) return errno;
    // A folder cannot be linked: it moves by the no-replace rename or not at all.
    if (S_ISDIR(st.st_mode)) return refused;
    // A link made at `to` fails if anything is there; the item then leaves the trash's name.
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0) return errno;
    if (unlink(from.c_str()) != 0) {
        const int failed = errno;
        unlink(to.c_str());
        return failed;
    }
    return 0;
}

Outcome restore(const Entry& entry) {
    const fs::path source = entry.directory.path / "files" / entry.name;
    const fs::path target = entry.originalPath;
    const std::string folder = target.parent_path().string();
    const PlaceLocks::Held held = placeLocks().hold(entry.originalPath);
    // The information file must still describe this item: a name is reused once its item has left.
    const std::optional<Entry> current = readEntry(entry.directory, entry.name);
    if (!current || current->originalPath != entry.originalPath || !present(source))
        return Error{ErrorCode::GoneFromBin};

    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Error{ErrorCode::OriginFolderGone, {}, folder};
    if (present(target)) return Error{ErrorCode::NameTaken, {}, target.string()};
    if (access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        return Error{ErrorCode::OriginFolderReadOnly, {}, folder};

    // One step that refuses an item appearing at the place meanwhile, by any program.
    if (const int failed = moveWithoutReplacing(source, target)) {
        ErrorCode code = ErrorCode::NotRestored;
        switch (failed) {
            case EEXIST:
            case ENOTEMPTY: code = ErrorCode::NameTaken; break;
            case EACCES:
            case EPERM:
            case EROFS: code = ErrorCode::OriginFolderReadOnly; break;
            case ENOTDIR: code = ErrorCode::OriginFolderGone; break;
            case ENOENT: code = present(source) ? ErrorCode::OriginFolderGone : ErrorCode::GoneFromBin; break;
            default: break;
        }
        return Error{code, std::strerror(failed), target.string()};
    }
    // The item is back; a stale information file left behind would only list a ghost.
    unlink(infoFile(entry.directory, entry.name).c_str());
    return {};
}

std::string receiptFor(const std::string& originalPath, const std::string& since) {
    nlohmann::json receipt{{"since", since}};
    const std::vector<Entry> entries = entriesFor(originalPath, directoriesFor(originalPath), since);
    if (!entries.empty()) {
        receipt["trash"] = entries.front().directory.path.string();
        receipt["top"] = entries.front().directory.top.string();
        receipt["name"] = entries.front().name;
    }
    // A name that is not UTF-8 loses its odd bytes here; such an item is then found by place and time.
    return receipt.dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore);
}

Outcome restoreFromReceipt(const std::string& originalPath, const std::string& receipt) {
    const nlohmann::json r = nlohmann::json::parse(receipt, nullptr, false);
    const auto text = [&](const char* key) {
        return r.is_object() && r.contains(key) && r[key].is_string() ? r[key].get<std::string>() : "";
    };
    // Only trash folders that pass the checks today are read, the recorded one included.
    const std::vector<Directory> directories = directoriesFor(originalPath);
    if (const Directory recorded{text("trash"), text("top")};
        std::find(directories.begin(), directories.end(), recorded) != directories.end()) {
        if (std::optional<Entry> entry = readEntry(recorded, text("name"));
            entry && entry->originalPath == normal(originalPath))
            return restore(*entry);
    }
    const std::vector<Entry> entries = entriesFor(originalPath, directories, text("since"));
    if (entries.empty()) return Error{ErrorCode::GoneFromBin};
    return restore(entries.front());
}

}  // namespace hoopsweep::gtk::trash
