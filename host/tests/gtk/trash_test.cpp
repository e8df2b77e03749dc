// Finding and putting back items in a real freedesktop trash: GIO bins them into the
// temporary user's trash (HOME and XDG_DATA_HOME are set up in shell_test.cpp's main()).
#include "platform/gtk/trash.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

using namespace hoopsweep::gtk;
namespace fs = std::filesystem;

namespace {

// GLib works out the data directory once and keeps it, so the environment variables have to be in
// place before the first call here.
fs::path userTrash() { return fs::path(g_get_user_data_dir()) / "Trash"; }

// A file that cannot be opened reads as an empty string, so comparing with a non-empty text also
// proves that the file is there.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, so the content is
    // on disk before a caller bins the file. An existing file is overwritten.
    std::ofstream(p, std::ios::binary) << text;
}

// GIO does not say which name the item got in the trash, so the tests look it up afterwards by its
// original path, through binned().
bool bin(const fs::path& p) {
    g_autoptr(GFile) file = g_file_new_for_path(p.c_str());
    return g_file_trash(file, nullptr, nullptr);
}

// Takes its arguments by value because GLib wants mutable strings: the pointers in args point into
// argv, which lives until the return.
bool run(std::vector<std::string> argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    int status = 1;
    // False when the program cannot be started as well as when it exits with an error, so a
    // machine without a tool is handled like one where the tool refuses.
    return g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status,
                        nullptr) &&
           g_spawn_check_wait_status(status, nullptr);
}

// What the trash holds for `path`, newest first.
std::vector<trash::Entry> binned(const fs::path& path, const std::string& since = {}) {
    return trash::entriesFor(path.string(), trash::directoriesFor(path.string()), since);
}

class Trash : public ::testing::Test {
protected:
    // The space and the accent make every path under this folder one that a trash information file
    // has to escape.
    fs::path place = fs::path(g_get_home_dir()) / "Bureau partagé";
    void SetUp() override { fs::create_directories(place); }
    // Some tests also call TearDown() and SetUp() by hand between their cases, so that each case
    // starts from an empty folder and no trash.
    void TearDown() override {
        std::error_code ignored;
        // A case may have taken the write permission away, and without it remove_all() could not
        // delete what the folder holds.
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
    // Read before anything is binned, so that no entry made below can be dated earlier than this
    // limit.
    const std::string before = trash::deletionDateNow();
    ASSERT_TRUE(bin(odd) && bin(folder) && bin(twice));
    writeFile(twice, "seconde");
    // Both binnings of this place can fall within the same second, the finest step a DeletionDate
    // records, yet the newest is still expected first.
    ASSERT_TRUE(bin(twice));

    const auto both = binned(twice);
    ASSERT_EQ(both.size(), 2u);
    // An entry's name is the one under files/ in the trash, which can differ from the original
    // file name: two items from notes.txt cannot share it.
    EXPECT_EQ(readFile(userTrash() / "files" / both[0].name), "seconde");
    EXPECT_EQ(readFile(userTrash() / "files" / both[1].name), "première");
    EXPECT_TRUE(binned(odd, "9999").empty()) << "nothing binned after a date to come";
    ASSERT_EQ(binned(odd, before).size(), 1u);

    // The file tries the escaping of its name, the folder tries a restore with nested content.
    // Each must leave neither an information file nor an entry behind.
    for (const fs::path& p : {odd, folder}) {
        const auto entries = binned(p);
        ASSERT_EQ(entries.size(), 1u) << p;
        EXPECT_EQ(entries[0].originalPath, p.string());
        EXPECT_TRUE(trash::restore(entries[0]).ok()) << p;
        EXPECT_FALSE(fs::exists(userTrash() / "info" / (entries[0].name + ".trashinfo"))) << p;
        EXPECT_TRUE(binned(p).empty()) << p;
    }
    EXPECT_EQ(readFile(odd), "contenu exact\n");
    EXPECT_EQ(readFile(folder / "a" / "b.jpg"), "jpeg");

    // These entries were listed before the other restores and must still work after them. The
    // first one back is then renamed, as the second would otherwise find its place taken.
    EXPECT_TRUE(trash::restore(both[0]).ok());
    EXPECT_EQ(readFile(twice), "seconde");
    fs::rename(twice, place / "ailleurs.txt");
    EXPECT_TRUE(trash::restore(both[1]).ok());
    EXPECT_EQ(readFile(twice), "première");
}

// Each case bins the same file, changes something between the listing and the restore, then checks
// three things: the error code, what the trash holds, and what stands at the original place.
TEST_F(Trash, ARefusedRestoreLeavesTheItemInTheTrashAndTheOriginalPlaceAlone) {
    struct Case {
        const char* label;
        hoopsweep::ErrorCode reason;
        // False when this machine cannot set the case up.
        std::function<bool(const fs::path& item, const trash::Entry&)> meanwhile;
        // What the trash then holds under the item's name; empty for nothing.
        std::string inTrash = "original";
    };
    const bool root = geteuid() == 0;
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
             // Reading and entering the folder still work, but nothing can be created in it, so
             // the item cannot be put back.
             fs::permissions(item.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
             return true;
         }},
        {"the trash emptied", hoopsweep::ErrorCode::GoneFromBin,
         [](const fs::path&, const trash::Entry&) { return fs::remove_all(userTrash()), true; }, ""},
        {"restored by hand, then its name taken by another item", hoopsweep::ErrorCode::GoneFromBin,
         [](const fs::path& item, const trash::Entry& entry) {
             // The old entry's name becomes free and a different rapport.odt, from another folder,
             // is binned and expected to take it. Restoring by name alone would bring back "un
             // autre". The place is occupied too, yet the expected answer is GoneFromBin, not
             // NameTaken.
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
        const fs::path inTrash = userTrash() / "files" / entries[0].name;
        if (!c.meanwhile(item, entries[0])) {
            std::printf("not set up on this machine: %s\n", c.label);
            // The bind mount may have succeeded before its read-only remount failed, so it is
            // undone here. With nothing mounted the command just fails and its result is ignored.
            run({"umount", place});
            TearDown();
            SetUp();
            continue;
        }
        // Taken after the change and before the restore, so that the same reading afterwards shows
        // whether the restore touched the place. A dangling link or an absent file both give an
        // empty text.
        const std::string atPlace = fs::is_regular_file(item) ? readFile(item) : "";

        const hoopsweep::Outcome refusal = trash::restore(entries[0]);
        ASSERT_FALSE(refusal.ok());
        EXPECT_EQ(refusal.error().code, c.reason) << refusal.error().detail;
        EXPECT_EQ(fs::exists(inTrash) ? readFile(inTrash) : "", c.inTrash);
        // The information file must stay exactly when an item is expected under that name. In the
        // last case it is the other item's.
        EXPECT_EQ(fs::exists(userTrash() / "info" / (entries[0].name + ".trashinfo")), !c.inTrash.empty());
        EXPECT_EQ(fs::is_regular_file(item) ? readFile(item) : "", atPlace);
        // The unmount has to come before TearDown(), which could not delete anything through a
        // read-only mount.
        if (root && c.reason == hoopsweep::ErrorCode::OriginFolderReadOnly) {
            EXPECT_TRUE(run({"umount", place}));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(Trash, AReceiptFindsItsOwnItemEvenAfterTheSamePlaceWasBinnedAgain) {
    const fs::path item = place / "budget.ods";
    writeFile(item, "mien");
    const std::string since = trash::deletionDateNow();
    ASSERT_TRUE(bin(item));
    // Made while "mien" is the one item binned from this place, so the receipt can point to no
    // other. After the second binning the newest would be "le sien".
    const std::string receipt = trash::receiptFor(item.string(), since);
    // The user makes a new one at the same place and bins it by hand.
    writeFile(item, "le sien");
    ASSERT_TRUE(bin(item));

    EXPECT_TRUE(trash::restoreFromReceipt(item.string(), receipt).ok());
    EXPECT_EQ(readFile(item), "mien");
    fs::remove(item);

    // Without a name (none was found when binning), the newest item since that time comes back.
    const std::string bare = trash::receiptFor((place / "absent").string(), since);
    EXPECT_TRUE(trash::restoreFromReceipt(item.string(), bare).ok());
    EXPECT_EQ(readFile(item), "le sien");
    // Both items are back by now, so the same receipt has nothing left to find. The place is
    // occupied, but the missing item is what gets reported.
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
    // Extends the empty file to 8 MiB (8 << 20 = 8388608 bytes), the size of the file system made
    // in it.
    fs::resize_file(image, 8 << 20);
    if (!run({"mkfs.ext4", "-q", image}) || !run({"mount", "-o", "loop", image, top}))
        GTEST_SKIP() << "no loop device to mount a volume on";
    // The destructor also runs when an ASSERT leaves the test early, and before TearDown() deletes
    // the image and the mount point.
    struct Unmount {
        fs::path top;
        ~Unmount() { run({"umount", top}); }
    } unmount{top};
    const fs::path item = top / "Projets" / "plan v2.txt";
    writeFile(item, "sur le volume");
    ASSERT_TRUE(bin(item));

    const auto entries = binned(item);
    ASSERT_EQ(entries.size(), 1u);
    // Binning moves an item within its own file system, so the new volume gets a trash at its top,
    // named after the user: .Trash-0 for uid 0.
    EXPECT_EQ(entries[0].directory.path, top / (".Trash-" + std::to_string(getuid())));
    EXPECT_TRUE(trash::restore(entries[0]).ok());
    EXPECT_EQ(readFile(item), "sur le volume");
    EXPECT_TRUE(binned(item).empty());
}

namespace {

// An information file as a trash holds one, written by hand.
void plant(const fs::path& trashDir, const std::string& name, const fs::path& original, const std::string& date,
           const std::string& content = "piège") {
    writeFile(trashDir / "files" / name, content);
    // The path is written as given, absolute and without percent escapes, so a name holding a
    // percent sign would not be read back as it was.
    writeFile(trashDir / "info" / (name + ".trashinfo"),
              "[Trash Info]\nPath=" + original.string() + "\nDeletionDate=" + date + "\n");
}

// A small volume of its own for the test, mounted at `top`: needs the superuser.
struct Volume {
    fs::path top;
    bool mounted = false;
    // Construction does not fail when the mount does: callers must look at `mounted` first.
    // Otherwise `top` is a plain folder on the same file system as the rest.
    explicit Volume(fs::path at) : top(std::move(at)) {
        fs::create_directories(top);
        // The user is checked first, so mount is not even started without the superuser.
        mounted = geteuid() == 0 && run({"mount", "-t", "tmpfs", "-o", "mode=0755", "hoopsweep-test", top});
    }
    ~Volume() {
        if (mounted) run({"umount", top});
    }
};

}  // namespace

TEST_F(Trash, TwoRestoresOfOnePlaceAtOnceBringBackOneItemAndLeaveTheOtherInTheTrash) {
    // The same place binned twice: two entries. Both asked back at the same moment, from two
    // threads: one comes back, the other is refused and stays in the trash whole.
    const fs::path item = place / "rapport.odt";
    // One round may well miss the moment when the two restores overlap; many rounds make a
    // collision likely.
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        writeFile(item, "premier");
        ASSERT_TRUE(bin(item));
        writeFile(item, "second");
        ASSERT_TRUE(bin(item));
        const auto entries = binned(item);
        ASSERT_EQ(entries.size(), 2u);

        std::atomic<int> ready{0};
        // Each thread writes its own slot and both are joined before the slots are read, so no
        // lock is needed.
        hoopsweep::Outcome outcomes[2];
        std::thread threads[2];
        for (int i = 0; i < 2; ++i)
            threads[i] = std::thread([&, i] {
                // Each thread waits until both have counted themselves, so that neither has
                // finished its restore before the other is even running.
                ++ready;
                while (ready < 2) std::this_thread::yield();
                outcomes[i] = trash::restore(entries[i]);
            });
        for (std::thread& t : threads) t.join();

        // Different results mean exactly one success: two successes would have lost an item, two
        // refusals would have brought nothing back.
        ASSERT_NE(outcomes[0].ok(), outcomes[1].ok());
        // Entries come newest first, so 0 is "second" and 1 is "premier". If outcomes[1]
        // succeeded, back is 1: the place reads "premier" and entries[0] is still in the trash
        // with "second".
        const int back = outcomes[0].ok() ? 0 : 1;
        EXPECT_EQ(outcomes[1 - back].error().code, hoopsweep::ErrorCode::NameTaken);
        EXPECT_EQ(readFile(item), back == 0 ? "second" : "premier");
        const trash::Entry& left = entries[1 - back];
        EXPECT_EQ(readFile(userTrash() / "files" / left.name), back == 0 ? "premier" : "second");
        EXPECT_TRUE(fs::exists(userTrash() / "info" / (left.name + ".trashinfo")));
        fs::remove(item);
        fs::remove_all(userTrash());
    }
}

namespace {

// Answers as the system does on a file system that does not support the no-replace flag: -1, with
// EINVAL in errno.
int refuseNoReplace(const char*, const char*) {
    errno = EINVAL;
    return -1;
}

}  // namespace

TEST_F(Trash, WhereTheFileSystemRefusesANoReplaceMoveAFileComesBackByALinkAndAFolderStays) {
    const fs::path from = place / "from";
    fs::create_directories(from);
    struct Case {
        const char* label;
        std::function<void(const fs::path& source)> make;
        bool takenMeanwhile;
        int expected;  // 0, or the error
    };
    // Making a hard link fails if the target exists, which gives EEXIST for the taken place. A
    // folder cannot be hard-linked, so it stays put and the first error, EINVAL, comes back.
    const Case cases[] = {
        {"a file", [](const fs::path& p) { writeFile(p, "fichier"); }, false, 0},
        {"a link", [](const fs::path& p) { fs::create_symlink("nulle-part", p); }, false, 0},
        {"a file whose place was taken", [](const fs::path& p) { writeFile(p, "fichier"); }, true, EEXIST},
        {"a folder", [](const fs::path& p) { writeFile(p / "dedans.txt", "dedans"); }, false, EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path source = from / "item";
        const fs::path target = place / "item";
        c.make(source);
        if (c.takenMeanwhile) writeFile(target, "déjà là");
        // The link's own type is read, not its target's: a dangling link would otherwise count as
        // not found.
        const auto before = fs::symlink_status(source).type();

        EXPECT_EQ(trash::moveWithoutReplacing(source, target, refuseNoReplace), c.expected);
        if (c.expected == 0) {
            // A link followed by no removal would leave the item under both names, so the source
            // has to be gone.
            EXPECT_FALSE(fs::exists(fs::symlink_status(source)));
            EXPECT_EQ(fs::symlink_status(target).type(), before);
        } else {
            EXPECT_EQ(fs::symlink_status(source).type(), before);
            EXPECT_EQ(fs::exists(fs::symlink_status(target)), c.takenMeanwhile);
            if (c.takenMeanwhile) {
                EXPECT_EQ(readFile(target), "déjà là");
            }
        }
        // Refused cases leave their source behind, and the next case creates its own under the
        // same name.
        fs::remove_all(source);
        fs::remove_all(target);
    }
    // With the system's own no-replace move, an item at the place is never replaced either.
    writeFile(from / "item", "revenu");
    writeFile(place / "item", "déjà là");
    // The refusal leaves the source where it was, so the same call succeeds below once the place
    // is free.
    EXPECT_EQ(trash::moveWithoutReplacing(from / "item", place / "item"), EEXIST);
    EXPECT_EQ(readFile(place / "item"), "déjà là");
    fs::remove(place / "item");
    EXPECT_EQ(trash::moveWithoutReplacing(from / "item", place / "item"), 0);
    EXPECT_EQ(readFile(place / "item"), "revenu");
}

TEST_F(Trash, AnEntryDatedInTheFutureIsNeverTakenForTheItemJustBinned) {
    // Planted in the trash ahead of time: an entry for the user's file, dated years ahead so that
    // it looks like the newest.
    const fs::path item = place / "budget.ods";
    // Planted first under the plain name, so the real item must get another one; that difference
    // tells the two apart below.
    plant(userTrash(), "budget.ods", item, "2999-01-01T00:00:00");
    writeFile(item, "mien");
    const std::string since = trash::deletionDateNow();
    ASSERT_TRUE(bin(item));
    // The future entry is left out altogether, not merely sorted last.
    ASSERT_EQ(binned(item).size(), 1u);
    EXPECT_NE(binned(item)[0].name, "budget.ods");

    // A lower limit in time would not be enough here, since 2999 also comes after `since`.
    EXPECT_TRUE(trash::restoreFromReceipt(item.string(), trash::receiptFor(item.string(), since)).ok());
    EXPECT_EQ(readFile(item), "mien");
    EXPECT_EQ(readFile(userTrash() / "files" / "budget.ods"), "piège");
}

TEST_F(Trash, AnInformationFileThatIsNotARegularFileIsNeverRead) {
    const fs::path item = place / "notes.txt";
    writeFile(item, "à moi");
    ASSERT_TRUE(bin(item));
    ASSERT_EQ(binned(item).size(), 1u);
    // A pipe would block its reader until someone writes; a link would read another file.
    const fs::path pipe = userTrash() / "info" / "notes.2.txt.trashinfo";
    // The name ends in .trashinfo like a real one, so a listing of the folder comes across the
    // pipe.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    plant(place / "ailleurs", "notes.txt", item, "2000-01-01T00:00:00");
    fs::create_symlink(place / "ailleurs" / "info" / "notes.txt.trashinfo",
                       userTrash() / "info" / "notes.3.txt.trashinfo");
    // Gives the linked entry a matching item, so that a missing file cannot be the reason it is
    // left out.
    writeFile(userTrash() / "files" / "notes.3.txt", "piège");

    // Runs in its own thread so that a reader stuck on the pipe shows up as a timeout instead of
    // hanging the test.
    auto found = std::async(std::launch::async, [&] { return binned(item); });
    if (found.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Lets the blocked reader go, so that the test can end.
        close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        FAIL() << "reading the trash waited on a pipe";
    }
    const auto entries = found.get();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "notes.txt");
}

TEST_F(Trash, OnlyVolumeTrashFoldersThatPassTheTrashChecksAreRead) {
    const Volume volume(place / "volume");
    if (!volume.mounted) GTEST_SKIP() << "mounting a volume and owning files as another user need the superuser";
    const fs::path& top = volume.top;
    const std::string uid = std::to_string(getuid());
    const uid_t stranger = getuid() + 4242;
    const fs::path item = top / "Projets" / "plan.txt";
    const fs::path shared = top / ".Trash";
    const fs::path own = top / (".Trash-" + uid);
    // Changes the owner of links themselves, not of their targets, and keeps the group (-1). The
    // folder itself comes last, after its content.
    const auto chownAll = [](const fs::path& p, uid_t owner) {
        for (const auto& e : fs::recursive_directory_iterator(p)) ASSERT_EQ(lchown(e.path().c_str(), owner, -1), 0);
        ASSERT_EQ(lchown(p.c_str(), owner, -1), 0);
    };
    struct Case {
        const char* label;
        std::function<void()> make;
        bool used;
        fs::path directory;  // the trash folder the case plants in
    };
    const std::vector<Case> cases = {
        {"a shared .Trash with the sticky bit, and the user's own folder in it",
         [&] {
             // Planting creates the shared folder, so its mode can only be set afterwards: 1777
             // here, and 0777 in the case without the sticky bit, which is their one difference.
             plant(shared / uid, "plan.txt", item, "2000-01-01T00:00:00");
             fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
         },
         true, shared / uid},
        {"the user's own .Trash-uid", [&] { plant(own, "plan.txt", item, "2000-01-01T00:00:00"); }, true, own},
        {"a shared .Trash without the sticky bit",
         [&] {
             plant(shared / uid, "plan.txt", item, "2000-01-01T00:00:00");
             fs::permissions(shared, fs::perms::all);
         },
         false, shared / uid},
        {"a shared .Trash that is a link",
         [&] {
             // The folder behind the link has the sticky bit and the user's own subfolder, so the
             // link is the one thing that can rule it out.
             plant(top / "ailleurs" / uid, "plan.txt", item, "2000-01-01T00:00:00");
             fs::permissions(top / "ailleurs", fs::perms::all | fs::perms::sticky_bit);
             fs::create_directory_symlink("ailleurs", shared);
         },
         false, shared / uid},
        {"the user's folder in .Trash owned by someone else",
         [&] {
             plant(shared / uid, "plan.txt", item, "2000-01-01T00:00:00");
             fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
             chownAll(shared / uid, stranger);
         },
         false, shared / uid},
        {"a .Trash-uid owned by someone else",
         [&] {
             plant(own, "plan.txt", item, "2000-01-01T00:00:00");
             chownAll(own, stranger);
         },
         false, own},
        {"a .Trash-uid that is a link",
         [&] {
             // No uid level here, unlike the shared case: .Trash-uid is itself the trash folder,
             // so files/ and info/ sit directly in the link's target.
             plant(top / "ailleurs", "plan.txt", item, "2000-01-01T00:00:00");
             fs::create_directory_symlink("ailleurs", own);
         },
         false, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(item, "à moi");
        c.make();
        const auto entries = binned(item);
        EXPECT_EQ(entries.size(), c.used ? 1u : 0u);
        if (!c.used) {
            // Nothing from there can come back over the user's file.
            fs::remove(item);
            // Written by hand to name the rejected folder directly, which skips the search for
            // trash folders: the restore has to apply the checks itself. The file was removed
            // first, so a taken name cannot explain the refusal.
            const std::string receipt = nlohmann::json{
                {"since", ""},
                {"trash", c.directory.string()},
                {"top", top.string()},
                {"name", "plan.txt"}}.dump();
            EXPECT_FALSE(trash::restoreFromReceipt(item.string(), receipt).ok());
            EXPECT_FALSE(fs::exists(item));
        }
        // Empties the volume but keeps its top, which is the mount point the next case uses.
        for (const auto& e : fs::directory_iterator(top)) fs::remove_all(e.path());
    }
}
