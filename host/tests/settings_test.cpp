/*
 * Exercises loading and saving of the two settings flags through the folders of a TestHost. A
 * table of documents is written and read back, and separate tests cover a missing file, the exact
 * text saved, a missing roaming folder and a directory standing where the file belongs. Reading is
 * all or nothing: a rejected document gives both flags false, even when one of them was readable.
 * Each accepted document in the table has at least one flag true, so a value read from the text
 * can't be mistaken for the defaults.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "settings.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

struct SettingsCase {
    const char* label;
    // An owning string, because the huge-integer case is joined at run time from 400 nines.
    std::string text;
    // The flags stand in the order is_installed, is_onboarded; {false, false} marks a document
    // that must be rejected.
    AppConfig expected;
};

class SettingsParse : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsParse, ReadsOnlyWellFormedDocuments) {
    TestHost t;
    t.writeSettings(GetParam().text);
    EXPECT_EQ(loadSettings(t.folders), GetParam().expected) << GetParam().label;
}

// Cases are named by index, since the labels contain spaces and commas that test names don't
// allow; the label is printed when a case fails. A number outside the range of a double is
// harmless in an ignored member but not in a known one: 1e400 as "x" still gives {true, true},
// while 1e400 as is_installed gives {false, false} although is_onboarded is true.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsParse,
    ::testing::Values(
        SettingsCase{"compact", R"({"is_installed":true,"is_onboarded":false})", {true, false}},
        SettingsCase{"spaced, reordered", "{ \"is_onboarded\" : true ,\n \"is_installed\": true }", {true, true}},
        SettingsCase{
            "trailing newline and blanks", "{\"is_installed\":true,\"is_onboarded\":true}\r\n\t \n", {true, true}},
        SettingsCase{"extra member ignored", R"({"is_installed":true,"is_onboarded":false,"extra":1})", {true, false}},
        SettingsCase{"extra nested member ignored",
                     R"({"x":{"is_installed":false,"y":[1,{}]},"is_installed":true,"is_onboarded":true})",
                     {true, true}},
        SettingsCase{
            "huge numbers in ignored members",
            R"({"x":1e400,"y":[-1E+999,{"z":1e400}],"is_installed":true,"w":1e400,"is_onboarded":true,"v":-1e400})",
            {true, true}},
        SettingsCase{"huge integer in an ignored member",
                     "{\"x\":" + std::string(400, '9') + ",\"is_installed\":true,\"is_onboarded\":false}",
                     {true, false}},
        SettingsCase{"tiny number in an ignored member",
                     R"({"x":1e-400,"is_installed":true,"is_onboarded":true})",
                     {true, true}},
        SettingsCase{"huge number in a known member", R"({"is_installed":1e400,"is_onboarded":true})", {false, false}},
        SettingsCase{"huge number as the document", "1e400", {false, false}},
        SettingsCase{
            "huge number, then malformed", R"({"x":1e400,"is_installed":true,"is_onboarded":true)", {false, false}},
        SettingsCase{"one member only", R"({"is_installed":true})", {false, false}},
        SettingsCase{
            "duplicate member", R"({"is_installed":true,"is_onboarded":true,"is_installed":true})", {false, false}},
        SettingsCase{"trailing garbage", R"({"is_installed":true,"is_onboarded":true}x)", {false, false}},
        SettingsCase{"second object", R"({"is_installed":true,"is_onboarded":true}{})", {false, false}},
        SettingsCase{"string instead of bool", R"({"is_installed":"true","is_onboarded":true})", {false, false}},
        SettingsCase{"number instead of bool", R"({"is_installed":1,"is_onboarded":true})", {false, false}},
        SettingsCase{"null member", R"({"is_installed":null,"is_onboarded":true})", {false, false}},
        SettingsCase{"object member", R"({"is_installed":{},"is_onboarded":true})", {false, false}},
        SettingsCase{"array document", R"([true,true])", {false, false}},
        SettingsCase{"empty file", "", {false, false}},
        SettingsCase{"truncated", R"({"is_installed":true,"is_onb)", {false, false}},
        SettingsCase{"byte-order mark", "\xEF\xBB\xBF{\"is_installed\":true,\"is_onboarded\":true}", {false, false}},
        SettingsCase{"invalid UTF-8 in an ignored member",
                     "{\"x\":\"\xFF\",\"is_installed\":true,\"is_onboarded\":true}",
                     {false, false}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Settings, MissingFileMeansDefaultsAndCreatesTheFolder) {
    TestHost t;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(loadSettings(t.folders), (AppConfig{false, false}));
    // Nothing has been saved yet, so the folder can only come from the load.
    EXPECT_TRUE(std::filesystem::is_directory(t.settingsFile().parent_path()));
}

TEST(Settings, SaveWritesCompactMembersInOrderWithoutNewline) {
    TestHost t;
    saveSettings(t.folders, AppConfig{true, false});
    EXPECT_EQ(t.readSettings(), R"({"is_installed":true,"is_onboarded":false})");
    // The second save must replace the first text completely, not append to it.
    saveSettings(t.folders, AppConfig{false, true});
    EXPECT_EQ(t.readSettings(), R"({"is_installed":false,"is_onboarded":true})");
    // The temporary file used for the atomic replace is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.settingsFile().parent_path()), {}), 1);
}

TEST(Settings, FallsBackToTheCurrentDirectoryWithoutARoamingFolder) {
    TestHost t;
    // Without a roaming folder the path becomes relative; only the path is compared here, so no
    // file is touched.
    t.folders.roaming.reset();
    EXPECT_EQ(settingsPath(t.folders), std::filesystem::path("Hoopsweep") / "settings.json");
}

TEST(Settings, AFolderInPlaceOfTheFileReadsAsDefaultsAndSavesFailQuietly) {
    TestHost t;
    // Makes settings.json itself a directory, so it can be neither read as a file nor replaced by
    // one.
    std::filesystem::create_directories(t.settingsFile());
    EXPECT_EQ(loadSettings(t.folders), (AppConfig{false, false}));
    // An exception here would fail the test; the failed save has to return normally.
    saveSettings(t.folders, AppConfig{true, true});
    EXPECT_TRUE(std::filesystem::is_directory(t.settingsFile()));
    // One entry means that the failed save left no temporary file beside the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.settingsFile().parent_path()), {}), 1);
}
