#include <gtest/gtest.h>

#include "fsutil.h"
#include "platform/win32/items.h"
#include "helpers.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

// Which reparse points are links: only those count as "not a folder" and are described by
// their target. OneDrive keeps Documents and Desktop as cloud placeholders, which are
// folders like any other. (Wine cannot make reparse points, so the tags come as a table.)
TEST(Items, OnlyLinksAmongReparsePointsStandForAnotherItem) {
    const struct {
        const char* what;
        unsigned long tag;
        bool link;
    } cases[] = {
        {"symbolic link", 0xA000000C, true},      {"junction", 0xA0000003, true},
        {"WSL symbolic link", 0xA000001D, true},  {"tag that cannot be read", 0, true},
        {"cloud placeholder", 0x9000001A, false}, {"OneDrive placeholder (cloud, subtype 3)", 0x9000301A, false},
        {"deduplicated file", 0x80000013, false},
    };
    for (const auto& c : cases) EXPECT_EQ(reparseTagIsLink(c.tag), c.link) << c.what;
}

TEST(Items, PlainItemsAnswerForThemselves) {
    ScratchDir dir;
    const auto folder = dir.path() / L"Photos";
    const auto file = dir.path() / L"archive.tar.gz";
    std::filesystem::create_directories(folder);
    writeBytes(file, std::string(3000, 'x'));

    EXPECT_TRUE(inspectItem(utf8FromPath(folder)).plainFolder);
    const ItemFacts facts = inspectItem(utf8FromPath(file));
    EXPECT_FALSE(facts.plainFolder);
    EXPECT_EQ(facts.size, 3000u);
    EXPECT_TRUE(pathExists(utf8FromPath(file)));

    const auto missing = utf8FromPath(dir.path() / L"absent.txt");
    EXPECT_FALSE(pathExists(missing));
    EXPECT_FALSE(inspectItem(missing).size.has_value());
}

// Links are followed: a linked file has its target's size, a link whose target is gone is
// no item, and a linked folder is not a folder. Needs the links run-tests makes.
TEST(Items, LinksAreDescribedByTheirTarget) {
    wchar_t fixture[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"HOOPSWEEP_LINK_FIXTURE", fixture, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) GTEST_SKIP() << "no links prepared";
    const std::filesystem::path links = fixture;

    EXPECT_TRUE(inspectItem(utf8FromPath(links / L"dossier")).plainFolder);
    const ItemFacts folderLink = inspectItem(utf8FromPath(links / L"lien-dossier"));
    EXPECT_TRUE(folderLink.size.has_value());
    EXPECT_FALSE(folderLink.plainFolder);
    EXPECT_EQ(inspectItem(utf8FromPath(links / L"lien-fichier.txt")).size, 3000u);
    EXPECT_FALSE(pathExists(utf8FromPath(links / L"lien-mort.txt")));
    EXPECT_FALSE(inspectItem(utf8FromPath(links / L"lien-mort.txt")).size.has_value());
}
