#include "fsutil.h"

#include <windows.h>

#include "platform/win32/handles.h"
#include "platform/win32/items.h"

namespace hoopsweep::win32 {
decltype(&ReplaceFileW) replaceFile = ReplaceFileW;
}  // namespace hoopsweep::win32

namespace hoopsweep {
namespace {

using win32::fileHandle;
using win32::UniqueHandle;

// Puts `temp` in the place of `target`; answers 0 or the system's error. A file that is open
// cannot be renamed over, but ReplaceFileW can replace one whose readers share deletion (as
// readWholeFile does); a reader that does not (another program) is waited out for a moment.
// `tempHoldsOnlyCopy` is set when the old file is no longer at its place: then `temp` must stay.
DWORD putInPlace(const std::filesystem::path& temp, const std::filesystem::path& target, bool& tempHoldsOnlyCopy) {
    DWORD pause = 5;
    for (int attempt = 0;; ++attempt) {
        if (win32::replaceFile(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                               nullptr))
            return 0;
        DWORD error = GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file is gone from its place (deleted, or kept under another name): the
            // new one is finished by a plain move, and never deleted.
            if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
            tempHoldsOnlyCopy = true;
            return GetLastError();
        }
        if (error == ERROR_FILE_NOT_FOUND) {
            // Nothing to replace yet.
            if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
            error = GetLastError();
        }
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
        if (!busy || attempt == 8) return error;  // about 1.3 s of waiting in all
        Sleep(pause);
        pause *= 2;
    }
}

}  // namespace

std::error_code replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    const auto lastError = [] { return std::error_code(static_cast<int>(GetLastError()), std::system_category()); };
    const auto temp = temporarySibling(target);
    std::error_code error;
    {
        const UniqueHandle h = fileHandle(
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h) return lastError();
        DWORD written = 0;
        if (!WriteFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            !FlushFileBuffers(h.get()))
            error = lastError();
        else if (written != bytes.size()) error = std::make_error_code(std::errc::io_error);
    }
    bool tempHoldsOnlyCopy = false;
    if (!error) {
        if (const DWORD code = putInPlace(temp, target, tempHoldsOnlyCopy))
            error = std::error_code(static_cast<int>(code), std::system_category());
    }
    if (error && !tempHoldsOnlyCopy) DeleteFileW(temp.c_str());
    return error;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    const UniqueHandle h =
        fileHandle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return std::nullopt;
    std::string text;
    char buffer[4096];
    DWORD n = 0;
    bool ok;
    while ((ok = ReadFile(h.get(), buffer, sizeof buffer, &n, nullptr)) && n > 0) text.append(buffer, n);
    if (!ok) return std::nullopt;
    return text;
}

std::filesystem::path pathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
    const std::wstring& w = path.native();
    if (w.empty()) return {};
    // Lone surrogates become U+FFFD, as for any text that is not valid Unicode.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

bool reparseTagIsLink(unsigned long tag) { return tag == 0 || IsReparseTagNameSurrogate(tag); }

namespace {

struct WindowsFacts {
    bool folder = false;
    unsigned long long size = 0;
};

unsigned long long sizeOf(DWORD high, DWORD low) { return (static_cast<unsigned long long>(high) << 32) | low; }

// The reparse tag of the item itself (a link is not followed); 0 when it cannot be read.
unsigned long reparseTag(const std::filesystem::path& path) {
    const UniqueHandle h = fileHandle(
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h) return 0;
    FILE_ATTRIBUTE_TAG_INFO info{};
    const bool ok = GetFileInformationByHandleEx(h.get(), FileAttributeTagInfo, &info, sizeof info);
    return ok && (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? info.ReparseTag : 0;
}

// An item as the intake sees it: a link is followed to its target (and is not a folder
// itself); a missing target means no item. Anything else answers for itself, so a cloud
// placeholder folder is a folder and is never opened.
std::optional<WindowsFacts> windowsFacts(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !reparseTagIsLink(reparseTag(path)))
        return WindowsFacts{(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                            sizeOf(data.nFileSizeHigh, data.nFileSizeLow)};

    // Backup semantics so that a link to a folder opens too.
    const UniqueHandle h = fileHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
    return WindowsFacts{false, sizeOf(info.nFileSizeHigh, info.nFileSizeLow)};
}

}  // namespace

ItemFacts inspectItem(const std::string& utf8Path) {
    const auto facts = windowsFacts(pathFromUtf8(utf8Path));
    if (!facts) return {};
    return ItemFacts{facts->folder, facts->size};
}

bool pathExists(const std::string& utf8Path) { return windowsFacts(pathFromUtf8(utf8Path)).has_value(); }

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string_view withoutDrive(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
    return path;
}

}  // namespace hoopsweep
