/*
 * Checks, repairs and trims text byte by byte, with decodeOne as the one judge of what a
 * well-formed sequence is. Validation and repair both start with the same scan for the well-formed
 * prefix, so text that is already valid is copied in one piece. Nothing here keeps state, and the
 * trimmed view points into the caller's bytes, which must outlive it.
 */
#include "utf8.h"

#include <cstdint>
#include <optional>

namespace hoopsweep {
namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// Decodes one well-formed UTF-8 sequence at the start of `s` (no overlongs, no surrogates).
std::optional<Decoded> decodeOne(std::string_view s) {
    // Reads s[0] unchecked, so callers must pass a non-empty view.
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    if (b0 < 0x80) return Decoded{b0, 1};
    std::size_t len;
    char32_t cp;
    // Smallest code point that needs this length; anything lower is an overlong form. C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    if (s.size() < len) return std::nullopt;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Decoded{cp, len};
}

// Length of the maximal prefix of an ill-formed sequence, replaced by one U+FFFD.
std::size_t invalidPrefixLength(std::string_view s) {
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    std::size_t expected = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 1;
    // C0, C1 and F5 to FF can start no valid sequence, nor can a stray continuation byte, so just
    // that one byte is replaced.
    if (b0 < 0xC2 || b0 > 0xF4) return 1;
    std::size_t i = 1;
    // E2 82 41 gives 2: the cut-off pair becomes one U+FFFD and the 'A' survives. E0 80 gives 1,
    // and the 80 is then replaced separately.
    while (i < expected && i < s.size() && (static_cast<std::uint8_t>(s[i]) & 0xC0) == 0x80) {
        // The second byte narrows the valid range (no overlongs, surrogates or > U+10FFFF).
        if (i == 1) {
            const auto b1 = static_cast<std::uint8_t>(s[1]);
            if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F) || (b0 == 0xF0 && b1 < 0x90) ||
                (b0 == 0xF4 && b1 > 0x8F))
                break;
        }
        ++i;
    }
    return i;
}

bool isUnicodeSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

// Length of the well-formed prefix of `bytes`; runs of ASCII go quickly.
std::size_t validPrefixLength(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const auto d = decodeOne(bytes.substr(i));
        if (!d) break;
        i += d->length;
    }
    return i;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) { return validPrefixLength(bytes) == bytes.size(); }

std::string sanitizeUtf8(std::string_view bytes) {
    const std::size_t valid = validPrefixLength(bytes);
    std::string out(bytes.substr(0, valid));
    bytes.remove_prefix(valid);
    // Each turn removes at least one byte, since invalidPrefixLength never returns 0, so the loop
    // ends.
    while (!bytes.empty()) {
        if (auto d = decodeOne(bytes)) {
            out.append(bytes.substr(0, d->length));
            bytes.remove_prefix(d->length);
        } else {
            out.append("\xEF\xBF\xBD");
            bytes.remove_prefix(invalidPrefixLength(bytes));
        }
    }
    return out;
}

std::string_view trimUnicodeSpace(std::string_view text) {
    while (!text.empty()) {
        auto d = decodeOne(text);
        if (!d || !isUnicodeSpace(d->codePoint)) break;
        text.remove_prefix(d->length);
    }
    while (!text.empty()) {
        // Step back over continuation bytes to the start of the last sequence.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
        auto d = decodeOne(text.substr(start));
        // The sequence must end exactly where the text ends. With 'a' followed by a stray 80, the
        // step back lands on 'a', whose length 1 leaves a byte over, so trimming stops.
        if (!d || start + d->length != text.size() || !isUnicodeSpace(d->codePoint)) break;
        text.remove_suffix(d->length);
    }
    return text;
}

}  // namespace hoopsweep
