// Text helpers shared by the core: lossy UTF-8 repair and white-space trimming.
#pragma once

#include <string>
#include <string_view>

namespace hoopsweep {

bool isValidUtf8(std::string_view bytes);

// Returns the text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view bytes);

// Removes leading and trailing Unicode white space (invalid bytes are not white space).
std::string_view trimUnicodeSpace(std::string_view text);

}  // namespace hoopsweep
