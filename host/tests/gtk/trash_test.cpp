// Finding and putting back items in a real freedesktop trash: GIO bins them into the
// temporary user's trash (HOME and XDG_DATA_HOME are set up in shell_test.cpp's main()).
#include "platform/gtk/trash.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace hoopsweep::gtk;
namespace fs = std::filesystem;

namespace {

// GLib works out the user data directory once and keeps the answer, so XDG_DATA_HOME has to be set
// before the first call.
fs::path userTrash() { return fs::path(g_get_user_data_dir()) / "Trash"; }

// A file that cannot be opened gives an empty string, just like an empty file, so a check that
// must tell the two apart needs fs::exists as well.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next step bins or reads the file. An existing file is overwritten.
    std::ofstream(p, std::ios::binary) << text;
}

// GIO picks the trash directory and the name inside it. The error is not collected, so a caller
// learns only that the binning failed.
bool bin(const fs::path& p) {
    g_autoptr(GFile) file = g_file_new_for_path(p.c_str());
    return g_file_trash(file, nullptr, nullptr);
}

bool run(std::vector<std::string> argv) {
    std::vector<char*> args;
    // g_spawn_sync wants a null-ended array of char pointers. These point into the strings of
    // argv, which is taken by value and so outlives the call.
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    int status = 1;
    // True only when the program was found on the PATH, started and exited with 0; the wait status
    // is looked at only after a successful start.
    return g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr,
                        &status, nullptr) &&
           g_spawn_check_wait_status(status, nullptr);
}

// What the trash holds for `path`, newest first.
std::vector<trash::Entry> binned(const fs::path& path, const std::string& since = {}) {
    // The directories are looked up again for each path, so an item on another volume is searched
    // for in that volume's trash. An empty `since` sets no lower limit.
    return trash::entriesFor(path.string(), trash::directoriesFor(path.string()), since);
}

class Trash : public ::testing::Test {
protected:
    // The space and the accented letter make each test go through the escaping of paths in the
    // information file.
    fs::path place = fs::path(g_get_home_dir()) / "Bureau partagé";
    void SetUp() override { fs::create_directories(place); }
    void TearDown() override {
        std::error_code ignored;
        // The read-only case takes the write permission away, and without it remove_all could not
        // delete what the folder holds. The folder may also be gone already, hence the ignored
        // errors.
        fs::permissions(place, fs::perms::owner_all, ignored);
        fs::remove_all(place, ignored);
        fs::remove_all(userTrash(), ignored);
    }
};

}  // namespace

TEST_F(Trash, BinnedItemsAreFoundByTheirPlaceAndComeBackWhole) {
    // Names that the information file must escape, a folder with its content, and the same
    // place binned twice: each comes back in turn, the newest first.
    const fs::path odd = place / "devis 100% final #2 é.pdf";
    const fs::path folder = place / "Photos";
    const fs::path twice = place / "notes.txt";
    writeFile(odd, "contenu exact\n");
    writeFile(folder / "a" / "b.jpg", "jpeg");
    writeFile(twice, "première");
    // Taken before the binning to serve as a lower limit. Deletion dates hold whole seconds, so
    // the item may carry this very date and must still be found.
    const std::string before = trash::deletionDateNow();
    ASSERT_TRUE(bin(odd) && bin(folder) && bin(twice));
    writeFile(twice, "seconde");
    // Both deletions of notes.txt usually fall within the same second, so the newest-first order
    // expected below cannot rest on the dates alone.
    ASSERT_TRUE(bin(twice));

    const auto both = binned(twice);
    ASSERT_EQ(both.size(), 2u);
    // The trash cannot keep two items under one name, so the file is reached through the entry's
    // name, and its content tells which of the two it is.
    EXPECT_EQ(readFile(userTrash() / "files" / both[0].name), "seconde");
    EXPECT_EQ(readFile(userTrash() / "files" / both[1].name), "première");
    EXPECT_TRUE(binned(odd, "9999").empty()) << "nothing binned after a date to come";
    ASSERT_EQ(binned(odd, before).size(), 1u);

    for (const fs::path& p : {odd, folder}) {
        const auto entries = binned(p);
        ASSERT_EQ(entries.size(), 1u) << p;
        EXPECT_EQ(entries[0].originalPath, p.string());
        EXPECT_TRUE(trash::restore(entries[0]).ok()) << p;
        // A binned item is a pair: the data under files and its .trashinfo under info. Restoring
        // has to remove the second too, or the trash would keep a record of an item it no longer
        // holds.
        EXPECT_FALSE(fs::exists(userTrash() / "info" / (entries[0].name + ".trashinfo"))) << p;
        EXPECT_TRUE(binned(p).empty()) << p;
    }
    EXPECT_EQ(readFile(odd), "contenu exact\n");
    EXPECT_EQ(readFile(folder / "a" / "b.jpg"), "jpeg");

    EXPECT_TRUE(trash::restore(both[0]).ok());
    EXPECT_EQ(readFile(twice), "seconde");
    // The first copy now occupies notes.txt. It is moved aside because restoring the older one
    // would otherwise be refused with NameTaken.
    fs::rename(twice, place / "ailleurs.txt");
    EXPECT_TRUE(trash::restore(both[1]).ok());
    EXPECT_EQ(readFile(twice), "première");
}

TEST_F(Trash, ARefusedRestoreLeavesTheItemInTheTrashAndTheOriginalPlaceAlone) {
    struct Case {
        const char* label;
        hoopsweep::ErrorCode reason;
        // False when this machine cannot set the case up.
        std::function<bool(const fs::path& item, const trash::Entry&)> meanwhile;
        // What the trash then holds under the item's name; empty for nothing.
        std::string inTrash = "original";
    };
    // Decides how the read-only case is set up, and whether there is a mount to undo afterwards.
    const bool root = geteuid() == 0;
    // Several steps return through the comma operator: the result of the action is dropped and the
    // case counts as set up.
    const Case cases[] = {
        {"a same-name item at the place", hoopsweep::ErrorCode::NameTaken,
         [](const fs::path& item, const trash::Entry&) { return writeFile(item, "nouveau"), true; }},
        {"a same-name dangling link at the place", hoopsweep::ErrorCode::NameTaken,
         [](const fs::path& item, const trash::Entry&) { return fs::create_symlink("nulle-part", item), true; }},
        {"the folder gone", hoopsweep::ErrorCode::OriginFolderGone,
         [](const fs::path& item, const trash::Entry&) { return fs::remove_all(item.parent_path()), true; }},
        {"the folder read-only", hoopsweep::ErrorCode::OriginFolderReadOnly,
         [root](const fs::path& item, const trash::Entry&) {
             // Permissions do not stop the superuser; a read-only mount does.
             if (root)
                 return run({"mount", "--bind", item.parent_path(), item.parent_path()}) &&
                        run({"mount", "-o", "remount,bind,ro", item.parent_path()});
             // Reading and entering the folder stay possible, but putting an entry back into it
             // needs the write permission.
             fs::permissions(item.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
             return true;
         }},
        {"the trash emptied", hoopsweep::ErrorCode::GoneFromBin,
         [](const fs::path&, const trash::Entry&) { return fs::remove_all(userTrash()), true; }, ""},
        {"restored by hand, then its name taken by another item", hoopsweep::ErrorCode::GoneFromBin,
         [](const fs::path& item, const trash::Entry& entry) {
             // Moving the data and deleting the record frees the name in the trash. The other
             // rapport.odt, binned from "ailleurs", then takes it, so the old entry points at a
             // stranger's data, which must stay where it is.
             fs::rename(userTrash() / "files" / entry.name, item);
             fs::remove(userTrash() / "info" / (entry.name + ".trashinfo"));
             const fs::path other = item.parent_path() / "ailleurs" / item.filename();
             writeFile(other, "un autre");
             return bin(other);
         },
         "un autre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path item = place / "rapport.odt";
        writeFile(item, "original");
        ASSERT_TRUE(bin(item));
        const auto entries = binned(item);
        ASSERT_EQ(entries.size(), 1u);
        // Worked out before the case changes things, so it still names the same slot once the
        // trash was emptied or the name reused.
        const fs::path inTrash = userTrash() / "files" / entries[0].name;
        if (!c.meanwhile(item, entries[0])) {
            std::printf("not set up on this machine: %s\n", c.label);
            // The first mount may have worked and the second failed. The result does not matter,
            // but the unmount has to come before TearDown, which cannot remove a mount point.
            run({"umount", place});
            TearDown();
            SetUp();
            continue;
        }
        // Recorded after the change and before the restore. A dangling link is no regular file and
        // reads as empty, so a file put in its place would show up as a difference.
        const std::string atPlace = fs::is_regular_file(item) ? readFile(item) : "";

        const hoopsweep::Outcome refusal = trash::restore(entries[0]);
        ASSERT_FALSE(refusal.ok());
        EXPECT_EQ(refusal.error().code, c.reason) << refusal.error().detail;
        EXPECT_EQ(fs::exists(inTrash) ? readFile(inTrash) : "", c.inTrash);
        // Record and data go together: the record is expected exactly when the case expects data
        // under that name.
        EXPECT_EQ(fs::exists(userTrash() / "info" / (entries[0].name + ".trashinfo")), !c.inTrash.empty());
        EXPECT_EQ(fs::is_regular_file(item) ? readFile(item) : "", atPlace);
        if (root && c.reason == hoopsweep::ErrorCode::OriginFolderReadOnly) {
            EXPECT_TRUE(run({"umount", place}));
        }
        // The fixture resets only between tests. Without this, a second rapport.odt would find the
        // first one still in the trash, and the single entry expected above would become two.
        TearDown();
        SetUp();
    }
}

TEST_F(Trash, AReceiptFindsItsOwnItemEvenAfterTheSamePlaceWasBinnedAgain) {
    const fs::path item = place / "budget.ods";
    writeFile(item, "mien");
    const std::string since = trash::deletionDateNow();
    ASSERT_TRUE(bin(item));
    // Made between the two binnings, while "mien" is the only item from this place, so the receipt
    // can record which one it was.
    const std::string receipt = trash::receiptFor(item.string(), since);
    // The user makes a new one at the same place and bins it by hand.
    writeFile(item, "le sien");
    ASSERT_TRUE(bin(item));

    // Both items come from the same place and were binned since that time, so choosing by date
    // alone would bring back the newer "le sien".
    EXPECT_TRUE(trash::restoreFromReceipt(item.string(), receipt).ok());
    EXPECT_EQ(readFile(item), "mien");
    // Frees the place, since the next restore would otherwise be refused with NameTaken.
    fs::remove(item);

    // Without a name (none was found when binning), the newest item since that time comes back.
    const std::string bare = trash::receiptFor((place / "absent").string(), since);
    // The receipt was made for a path that was never binned, so it carries only the time; the path
    // passed here tells which item is wanted.
    EXPECT_TRUE(trash::restoreFromReceipt(item.string(), bare).ok());
    EXPECT_EQ(readFile(item), "le sien");
    // "le sien" now stands at the place, yet the expected reason is GoneFromBin and not NameTaken:
    // nothing in the trash matches any more.
    const hoopsweep::Outcome again = trash::restoreFromReceipt(item.string(), bare);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().code, hoopsweep::ErrorCode::GoneFromBin);
}

TEST_F(Trash, AnItemOnAnotherVolumeComesBackFromThatVolumesOwnTrash) {
    // A small file system of its own, mounted for the test: needs the superuser and loop devices.
    if (geteuid() != 0) GTEST_SKIP() << "mounting a volume needs the superuser";
    const fs::path image = place / "volume.img";
    const fs::path top = place / "volume";
    fs::create_directories(top);
    std::ofstream(image).close();
    // 8 << 20 is 8,388,608 bytes, or 8 MiB, enough for a small ext4 file system.
    fs::resize_file(image, 8 << 20);
    if (!run({"mkfs.ext4", "-q", image}) || !run({"mount", "-o", "loop", image, top}))
        GTEST_SKIP() << "no loop device to mount a volume on";
    // Unmounts on each way out, a failed assertion included, and before the fixture's TearDown,
    // which could not remove a folder still used as a mount point.
    struct Unmount {
        fs::path top;
        ~Unmount() { run({"umount", top}); }
    } unmount{top};
    const fs::path item = top / "Projets" / "plan v2.txt";
    writeFile(item, "sur le volume");
    ASSERT_TRUE(bin(item));

    const auto entries = binned(item);
    ASSERT_EQ(entries.size(), 1u);
    // The new volume has no shared .Trash folder, so the item goes to the user's own .Trash-<uid>
    // at the top of the volume.
    EXPECT_EQ(entries[0].directory.path, top / (".Trash-" + std::to_string(getuid())));
    EXPECT_TRUE(trash::restore(entries[0]).ok());
    EXPECT_EQ(readFile(item), "sur le volume");
    EXPECT_TRUE(binned(item).empty());
}
