/*
 * Builds temporary file names and writes whole files in place.
 */
#include "fsutil.h"

#include <atomic>
#include <fstream>
#include <string>

#include "process.h"

namespace hoopsweep {

std::filesystem::path temporarySibling(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep names apart between processes and threads: settings.json in
    // process 812 first gives settings.json.tmp-812-0.
    auto name = target.filename().string() + ".tmp-" + std::to_string(processId()) + "-" + std::to_string(counter++);
    return target.parent_path() / name;
}

bool writeWholeFile(const std::filesystem::path& target, std::string_view bytes) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error that appears only then is still reported.
    out.close();
    return !out.fail();
}

}  // namespace hoopsweep
