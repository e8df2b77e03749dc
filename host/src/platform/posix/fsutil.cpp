/*
 * Gives the portable code its POSIX file access: replacing a file in one step, reading one whole,
 * and describing what a path points to. Paths are passed to the system byte for byte, without
 * conversion.
 */
#include "fsutil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace hoopsweep {

std::error_code replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    const auto lastError = [] { return std::error_code(errno, std::generic_category()); };
    const auto temp = temporarySibling(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return lastError();
    std::error_code error;
    // A write may take only part: of 10 bytes, if 4 go through, the next starts at offset 4 with 6
    // left.
    for (std::size_t done = 0; !error && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) error = lastError();
        else done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the target's name never moves to contents still waiting to be
    // written.
    if (!error && ::fsync(fd) != 0) error = lastError();
    // Closed even after a failure, but the first error is the one kept.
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

ItemFacts inspectItem(const std::string& utf8Path) {
    struct stat st {};
    if (::lstat(utf8Path.c_str(), &st) != 0) return {};
    if (!S_ISLNK(st.st_mode)) return ItemFacts{S_ISDIR(st.st_mode), static_cast<unsigned long long>(st.st_size)};
    // For a link, the size is its target's and the folder flag stays false, even when it leads to
    // a folder. A dangling link gives empty facts.
    if (::stat(utf8Path.c_str(), &st) != 0) return {};
    return ItemFacts{false, static_cast<unsigned long long>(st.st_size)};
}

bool pathExists(const std::string& utf8Path) {
    struct stat st {};
    return ::stat(utf8Path.c_str(), &st) == 0;
}

std::filesystem::path pathFromUtf8(const std::string& text) { return std::filesystem::path(text); }

std::string utf8FromPath(const std::filesystem::path& path) { return path.native(); }

bool isPathSeparator(char c) { return c == '/'; }

std::string_view withoutDrive(std::string_view path) { return path; }

}  // namespace hoopsweep
