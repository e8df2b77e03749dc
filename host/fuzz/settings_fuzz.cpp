// Arbitrary settings-file content through parseSettings and loadSettings. Checks: both agree,
// an accepted document round-trips through serializeSettings, and a plain well-formed
// document (checked independently with the DOM reader) is accepted with its values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fakes.h"
#include "fsutil.h"
#include "settings.h"
#include "utf8.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

namespace {

struct World {
    ScratchDir scratch;
    FakeFolders folders;
    World() { folders.roaming = scratch.dir("roaming"); }
};

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

std::size_t occurrences(std::string_view text, std::string_view word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// A document whose top level is an object holding each member once as a boolean, by a
// reader that shares nothing with the strict one. Empty when the answer is unclear.
std::optional<AppConfig> plainDocument(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF" || sanitizeUtf8(text) != text) return std::nullopt;
    if (text.find("\\u") != std::string_view::npos) return std::nullopt;  // escaped keys may hide duplicates
    if (occurrences(text, "\"is_installed\"") != 1 || occurrences(text, "\"is_onboarded\"") != 1) return std::nullopt;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto installed = doc.find("is_installed");
    const auto onboarded = doc.find("is_onboarded");
    if (installed == doc.end() || onboarded == doc.end() || !installed->is_boolean() || !onboarded->is_boolean())
        return std::nullopt;
    return AppConfig{installed->get<bool>(), onboarded->get<bool>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<AppConfig> parsed = parseSettings(text);
    require(writeWholeFile(settingsPath(world.folders), text), "scratch write");
    require(loadSettings(world.folders) == parsed.value_or(AppConfig{}), "load agrees with parse");
    if (parsed) require(parseSettings(serializeSettings(*parsed)) == parsed, "round trip");
    if (auto plain = plainDocument(text)) require(parsed == plain, "a plain document is read");
    return 0;
}
