#include "fsutil.h"

#include <atomic>
#include <cerrno>
#include <fstream>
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
    if (!error && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = lastError();
    if (error) DeleteFileW(temp.c_str());
    return error;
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

std::optional<unsigned long long> itemSize(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool itemExists(const std::filesystem::path& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isPlainFolder(const std::filesystem::path& path) {
    const DWORD attrs = GetFileAttributesW(path.c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attrs & FILE_ATTRIBUTE_REPARSE_POINT);
}
ItemFacts inspectItem(const std::string& utf8Path) {
    const auto path = pathFromUtf8(utf8Path);
    return ItemFacts{isPlainFolder(path), itemSize(path)};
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
