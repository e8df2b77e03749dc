#include "fsutil.h"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hoopsweep {
namespace {

std::filesystem::path temporarySibling(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned long pid = GetCurrentProcessId();
#else
    const long pid = static_cast<long>(getpid());
#endif
    auto name = target.filename().string() + ".tmp-" + std::to_string(pid) + "-" + std::to_string(counter++);
    return target.parent_path() / name;
}

}  // namespace

bool writeWholeFile(const std::filesystem::path& target, std::string_view bytes) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

#ifdef _WIN32
namespace {

// Puts `temp` in the place of `target`; answers 0 or the system's error. A file that is open
// cannot be renamed over, but ReplaceFileW can replace one whose readers share deletion (as
// readWholeFile does); a reader that does not (another program) is waited out for a moment.
DWORD putInPlace(const std::filesystem::path& temp, const std::filesystem::path& target) {
    DWORD pause = 5;
    for (int attempt = 0;; ++attempt) {
        if (ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return 0;
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            // Nothing to replace yet.
            if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return 0;
            error = GetLastError();
        }
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
                          error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
        if (!busy || attempt == 8) return error;  // about 1.3 s of waiting in all
        Sleep(pause);
        pause *= 2;
    }
}

}  // namespace

std::error_code replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    const auto lastError = [] { return std::error_code(static_cast<int>(GetLastError()), std::system_category()); };
    const auto temp = temporarySibling(target);
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastError();
    std::error_code error;
    DWORD written = 0;
    if (!WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || !FlushFileBuffers(h))
        error = lastError();
    else if (written != bytes.size())
        error = std::make_error_code(std::errc::io_error);
    CloseHandle(h);
    if (!error) {
        if (const DWORD code = putInPlace(temp, target))
            error = std::error_code(static_cast<int>(code), std::system_category());
    }
    if (error) DeleteFileW(temp.c_str());
    return error;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string text;
    char buffer[4096];
    DWORD n = 0;
    bool ok;
    while ((ok = ReadFile(h, buffer, sizeof buffer, &n, nullptr)) && n > 0) text.append(buffer, n);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    return text;
}
#else
std::error_code replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    const auto lastError = [] { return std::error_code(errno, std::generic_category()); };
    const auto temp = temporarySibling(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return lastError();
    std::error_code error;
    for (std::size_t done = 0; !error && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) error = lastError();
        else done += static_cast<std::size_t>(n);
    }
    if (!error && ::fsync(fd) != 0) error = lastError();
    if (::close(fd) != 0 && !error) error = lastError();
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = lastError();
    if (error) ::unlink(temp.c_str());
    return error;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}
#endif

}  // namespace hoopsweep

namespace hoopsweep {

#ifdef _WIN32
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
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    FILE_ATTRIBUTE_TAG_INFO info{};
    const bool ok = GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info);
    CloseHandle(h);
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
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    return WindowsFacts{false, sizeOf(info.nFileSizeHigh, info.nFileSizeLow)};
}

}  // namespace

std::optional<unsigned long long> itemSize(const std::filesystem::path& path) {
    const auto facts = windowsFacts(path);
    if (!facts) return std::nullopt;
    return facts->size;
}

bool itemExists(const std::filesystem::path& path) { return windowsFacts(path).has_value(); }

bool isPlainFolder(const std::filesystem::path& path) {
    const auto facts = windowsFacts(path);
    return facts && facts->folder;
}

ItemFacts inspectItem(const std::string& utf8Path) {
    const auto facts = windowsFacts(pathFromUtf8(utf8Path));
    if (!facts) return {};
    return ItemFacts{facts->folder, facts->size};
}

bool pathExists(const std::string& utf8Path) { return itemExists(pathFromUtf8(utf8Path)); }
#else
ItemFacts inspectItem(const std::string& utf8Path) {
    struct stat st{};
    if (::lstat(utf8Path.c_str(), &st) != 0) return {};
    if (!S_ISLNK(st.st_mode)) return ItemFacts{S_ISDIR(st.st_mode), static_cast<unsigned long long>(st.st_size)};
    if (::stat(utf8Path.c_str(), &st) != 0) return {};
    return ItemFacts{false, static_cast<unsigned long long>(st.st_size)};
}

bool pathExists(const std::string& utf8Path) {
    struct stat st{};
    return ::stat(utf8Path.c_str(), &st) == 0;
}

std::filesystem::path pathFromUtf8(const std::string& text) { return std::filesystem::path(text); }

std::string utf8FromPath(const std::filesystem::path& path) { return path.native(); }

std::optional<unsigned long long> itemSize(const std::filesystem::path& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<unsigned long long>(st.st_size);
}

bool itemExists(const std::filesystem::path& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

bool isPlainFolder(const std::filesystem::path& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
#endif

}  // namespace hoopsweep
