#include "platform/gtk/trash.h"

#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/gtk/gptr.h"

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

}  // namespace

std::vector<Directory> directoriesFor(const std::string& originalPath) {
    std::vector<Directory> found{{fs::path(g_get_user_data_dir()) / "Trash", "/"}};
    if (std::optional<fs::path> top = volumeTop(fs::path(normal(originalPath)).parent_path())) {
        const std::string uid = std::to_string(getuid());
        for (Directory d : {Directory{*top / ".Trash" / uid, *top}, Directory{*top / (".Trash-" + uid), *top}})
            if (std::find(found.begin(), found.end(), d) == found.end()) found.push_back(std::move(d));
    }
    return found;
}

std::optional<Entry> readEntry(const Directory& directory, const std::string& name) {
    const GKeyFilePtr info(g_key_file_new());
    if (!g_key_file_load_from_file(info.get(), infoFile(directory, name).c_str(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    const GText escaped(g_key_file_get_string(info.get(), kInfoGroup, "Path", nullptr));
    const GText date(g_key_file_get_string(info.get(), kInfoGroup, "DeletionDate", nullptr));
    if (!escaped) return std::nullopt;
    const GText path(g_uri_unescape_string(escaped.get(), nullptr));
    if (!path || !*path) return std::nullopt;
    // Relative paths start at the folder the trash belongs to.
    const fs::path original = path.get()[0] == '/' ? fs::path(path.get()) : directory.top / path.get();
    return Entry{directory, name, normal(original.string()), date ? date.get() : ""};
}

std::vector<Entry> entriesFor(const std::string& originalPath, const std::vector<Directory>& directories,
                              const std::string& since) {
    struct Found {
        Entry entry;
        fs::file_time_type written;
    };
    std::vector<Found> found;
    const std::string wanted = normal(originalPath);
    // GIO names a trashed item after it, or after it with a number put in before its first dot
    // ("notes.txt", "notes.2.txt"): only those names are read, so a large trash costs no more.
    const std::string base = fs::path(wanted).filename().string();
    const std::string namePrefix = base.substr(0, base.find('.'));
    for (const Directory& directory : directories) {
        std::error_code error;
        for (const fs::directory_entry& file : fs::directory_iterator(directory.path / "info", error)) {
            const std::string fileName = file.path().filename().string();
            if (!fileName.ends_with(kInfoSuffix) || !fileName.starts_with(namePrefix)) continue;
            const std::string name = fileName.substr(0, fileName.size() - kInfoSuffix.size());
            std::optional<Entry> entry = readEntry(directory, name);
            if (!entry || entry->originalPath != wanted || entry->deletionDate < since) continue;
            std::error_code ignored;
            found.push_back({std::move(*entry), fs::last_write_time(file.path(), ignored)});
        }
    }
    // Deletion dates have whole seconds; within one second the information file written last wins.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.entry.deletionDate != b.entry.deletionDate) return a.entry.deletionDate > b.entry.deletionDate;
        return a.written > b.written;
    });
    std::vector<Entry> entries;
    entries.reserve(found.size());
    for (Found& f : found) entries.push_back(std::move(f.entry));
    return entries;
}

std::string deletionDateNow() {
    GDateTime* now = g_date_time_new_now_local();
    const GText text(g_date_time_format(now, "%Y-%m-%dT%H:%M:%S"));
    g_date_time_unref(now);
    return text.get();
}

Outcome restore(const Entry& entry) {
    const fs::path source = entry.directory.path / "files" / entry.name;
    const fs::path target = entry.originalPath;
    const std::string folder = target.parent_path().string();
    // The information file must still describe this item: a name is reused once its item has left.
    const std::optional<Entry> current = readEntry(entry.directory, entry.name);
    if (!current || current->originalPath != entry.originalPath || !present(source))
        return Error{ErrorCode::GoneFromBin};

    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Error{ErrorCode::OriginFolderGone, {}, folder};
    if (present(target)) return Error{ErrorCode::NameTaken, {}, target.string()};
    if (access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        return Error{ErrorCode::OriginFolderReadOnly, {}, folder};

    // Without the overwrite flag the move refuses an item that appeared at the target meanwhile.
    const GRef<GFile> from(g_file_new_for_path(source.c_str()));
    const GRef<GFile> to(g_file_new_for_path(target.c_str()));
    GErrorPtr error;
    g_file_move(from.get(), to.get(), G_FILE_COPY_NOFOLLOW_SYMLINKS, nullptr, nullptr, nullptr, out(error));
    if (error) {
        ErrorCode code = ErrorCode::NotRestored;
        if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_EXISTS)) code = ErrorCode::NameTaken;
        else if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED) ||
                 g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_READ_ONLY))
            code = ErrorCode::OriginFolderReadOnly;
        else if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_NOT_FOUND))
            code = present(source) ? ErrorCode::OriginFolderGone : ErrorCode::GoneFromBin;
        return Error{code, error->message, target.string()};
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
    std::vector<Directory> directories = directoriesFor(originalPath);
    if (!text("trash").empty()) {
        const Directory recorded{text("trash"), text("top")};
        if (std::optional<Entry> entry = readEntry(recorded, text("name"));
            entry && entry->originalPath == normal(originalPath))
            return restore(*entry);
        if (std::find(directories.begin(), directories.end(), recorded) == directories.end())
            directories.push_back(recorded);
    }
    const std::vector<Entry> entries = entriesFor(originalPath, directories, text("since"));
    if (entries.empty()) return Error{ErrorCode::GoneFromBin};
    return restore(entries.front());
}

}  // namespace hoopsweep::gtk::trash
