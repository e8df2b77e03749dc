#include "settings.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include <nlohmann/json.hpp>

#include "fsutil.h"
#include "platform/seam.h"
#include "utf8.h"

namespace hoopsweep {
namespace {

// Accepts one top-level object; remembers the two known members and refuses them
// when repeated or not booleans. Unknown members (of any shape) are skipped.
class SettingsSax : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<bool> installed;
    std::optional<bool> onboarded;
    bool bad = false;
    // A well-formed number too large for a double, in a place the program does not read:
    // where it is in the text (the reader stops at it).
    struct Span {
        std::size_t start, length;
    };
    std::optional<Span> overflow;

    bool null() override { return scalar(); }
    bool boolean(bool v) override {
        if (depth_ == 1 && current_) {
            std::optional<bool>& slot = *current_;
            if (slot) return fail();
            slot = v;
            current_ = nullptr;
            return true;
        }
        return scalar();
    }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool string(string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return fail();
        return open();
    }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) {
            current_ = k == "is_installed" ? &installed : k == "is_onboarded" ? &onboarded : nullptr;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        constexpr int kNumberOverflow = 406;
        if (e.id == kNumberOverflow && depth_ > 0 && !(depth_ == 1 && current_) && token.size() <= position) {
            overflow = Span{position - token.size(), token.size()};
            return false;
        }
        return fail();
    }

private:
    int depth_ = 0;
    std::optional<bool>* current_ = nullptr;

    bool fail() {
        bad = true;
        return false;
    }
    // A known member whose value is not a boolean fails the whole parse.
    bool scalar() {
        if (depth_ == 0) return fail();
        if (depth_ == 1 && current_) return fail();
        return true;
    }
    bool open() {
        if (depth_ == 1 && current_) return fail();
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
};

}  // namespace

std::filesystem::path settingsPath(KnownFolders& folders) {
    const std::filesystem::path base = folders.roamingAppData().value_or(std::filesystem::path{});
    const std::filesystem::path dir = base / "Hoopsweep";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir / "settings.json";
}

std::optional<AppConfig> parseSettings(std::string_view text) {
    // The JSON reader would skip a byte-order mark; the settings format has none.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
    if (sanitizeUtf8(text) != text) return std::nullopt;
    // The reader refuses numbers beyond a double's range even where nothing reads them; each
    // such number in an ignored member is read again as 0, which shortens the text every time.
    std::string document(text);
    while (true) {
        SettingsSax sax;
        const bool ok = nlohmann::json::sax_parse(document, &sax, nlohmann::json::input_format_t::json, true);
        if (sax.overflow && !sax.bad) {
            const auto [start, length] = *sax.overflow;
            document = document.substr(0, start) + "0" + document.substr(start + length);
            continue;
        }
        if (!ok || sax.bad || !sax.installed || !sax.onboarded) return std::nullopt;
        return AppConfig{*sax.installed, *sax.onboarded};
    }
}

std::string serializeSettings(const AppConfig& config) {
    std::string out = "{\"is_installed\":";
    out += config.is_installed ? "true" : "false";
    out += ",\"is_onboarded\":";
    out += config.is_onboarded ? "true" : "false";
    out += "}";
    return out;
}

AppConfig loadSettings(KnownFolders& folders) {
    try {
        const std::optional<std::string> text = readWholeFile(settingsPath(folders));
        if (!text) return {};
        return parseSettings(*text).value_or(AppConfig{});
    } catch (const std::exception&) {
        // A folder or a device where the file should be: a reading problem like any other.
        return {};
    }
}

void saveSettings(KnownFolders& folders, const AppConfig& config) {
    // Replaced atomically: a reader sees the old file or the new one, never a part.
    (void)replaceFileAtomically(settingsPath(folders), serializeSettings(config));
}

void updateSettings(KnownFolders& folders, const std::function<void(AppConfig&)>& change) {
    // One file per user and one program per user: a process-wide lock serialises its writers.
    static std::mutex writers;
    std::lock_guard lock(writers);
    AppConfig config = loadSettings(folders);
    change(config);
    saveSettings(folders, config);
}

}  // namespace hoopsweep
