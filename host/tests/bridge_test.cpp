/*
 * Pins the text exchanged with the page in both directions: JSON messages become calls or are
 * refused, and answers and events become JavaScript to run in the page.
 */
#include <gtest/gtest.h>

#include "bridge.h"

using namespace hoopsweep;

TEST(Bridge, ParsesCallsAndRejectsMalformedOnes) {
    auto call = parseBridgeMessage(R"({"id":7,"cmd":"send_to_recycle_bin","args":{"path":"/a"}})");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->id, 7u);
    EXPECT_EQ(call->cmd, "send_to_recycle_bin");
    EXPECT_EQ(call->args, (Json{{"path", "/a"}}));
    // Absent arguments become an empty object, not null.
    EXPECT_EQ(parseBridgeMessage(R"({"id":1,"cmd":"get_free_mode"})")->args, Json::object());
    for (const char* bad :
         {"", "null", "[]", R"({"cmd":"x"})", R"({"id":-1,"cmd":"x"})", R"({"id":1,"cmd":3})", "{\"id\":1,"})
        EXPECT_FALSE(parseBridgeMessage(bad)) << bad;
}

TEST(Bridge, DeeplyNestedArgumentsDoNotOverflowTheStack) {
    const int depth = 200000;
    const std::string text = R"({"id":1,"cmd":"x","args":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    auto call = parseBridgeMessage(text);
    ASSERT_TRUE(call);
    // Only the outermost level is inspected, since dumping such a value would itself recurse
    // 200000 levels deep.
    EXPECT_TRUE(call->args.is_array());
}

TEST(Bridge, RepliesAreAsciiOnlyScript) {
    // The last three bytes are U+2028, a line separator that older JavaScript engines reject
    // inside a string literal; escaping keeps the script valid.
    const std::string ok = replyScript(3, CommandResult::success(Json{{"name", "caf\xC3\xA9\xE2\x80\xA8"}}));
    EXPECT_EQ(ok, R"(window.__hoopsweepIpc.resolve(3,true,{"name":"caf\u00e9\u2028"});)");
    const std::string err = replyScript(4, CommandResult::failure("\"quoted\" </script> \xFF"));
    EXPECT_EQ(err, R"(window.__hoopsweepIpc.resolve(4,false,"\"quoted\" </script> \ufffd");)");
    for (char c : ok + err) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    // The && guard makes an event harmless while the page's object does not exist.
    EXPECT_EQ(emitScript("hoopsweep:free_mode_changed", true),
              R"(window.__hoopsweepIpc&&window.__hoopsweepIpc.emit("hoopsweep:free_mode_changed",true);)");
}
