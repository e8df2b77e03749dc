/*
 * Checks UTF-8 repair and trimming against literal bytes: sanitizeUtf8 puts U+FFFD in place of
 * invalid input, while trimUnicodeSpace strips the ends and leaves invalid bytes alone.
 */
#include <gtest/gtest.h>

#include "utf8.h"

using namespace hoopsweep;

TEST(Utf8, ReplacesEachInvalidSequenceOnce) {
    // One literal is split after \xFF because the hex escape would otherwise swallow the b.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xF0\x9F\x8F\x80", "caf\xC3\xA9 \xF0\x9F\x8F\x80"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xE2\x82", "\xEF\xBF\xBD"},                              // truncated sequence: one replacement
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(sanitizeUtf8(in), out);
}

TEST(Utf8, TrimsUnicodeWhiteSpaceOnly) {
    // U+3000 and U+2029 go; the inner space stays.
    EXPECT_EQ(trimUnicodeSpace(" \t\xE3\x80\x80x y\xE2\x80\xA9\n"), "x y");
    EXPECT_EQ(trimUnicodeSpace("\xFF x \xFF"), "\xFF x \xFF");
    EXPECT_EQ(trimUnicodeSpace("   "), "");
}
