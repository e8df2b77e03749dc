#include <gtest/gtest.h>

#include <shobjidl.h>

#include <functional>

#include "helpers.h"
#include "platform/win32/shell.h"
#include "platform/win32/text.h"

using namespace hoopsweep;
using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

namespace {

// Since 7 shares no factor with 256, i * 7 % 256 runs through all 256 byte values before
// repeating, and 4096 bytes hold 16 such rounds. For example i = 36 gives 252 and i = 37 gives 259
// % 256 = 3. NUL, CR and LF are among them, so a truncated or text-translated copy would not
// compare equal.
std::string everyByte() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
    return bytes;
}

// What the shell does with one item once the progress sink let it through.
enum class ShellAction { Recycle, Destroy, Nothing };

// Plays the shell's part in one delete: asks the progress sink first, as the shell does
// before every item, then acts unless the sink refused. "Recycling" moves the item into a
// folder standing for the bin; "destroying" removes it for good. In one move out of the bin,
// "recycling" stands for doing what was asked.
class StandInOperation final : public IFileOperation {
public:
    struct Script {
        DWORD preDeleteFlags;  // what the shell tells the sink it is about to do
        ShellAction action;
        // PerformOperations returns S_OK even when this is a failure, so the code under test can
        // learn of it only through its sink.
        HRESULT itemResult = S_OK;  // handed to PostDeleteItem or PostMoveItem
        // Reported by GetAnyOperationsAborted when the sink let the item through; a refusal by the
        // sink reports TRUE whatever stands here.
        BOOL aborted = FALSE;
        // Runs after the operation was queued and before the shell asks the sink.
        std::function<void()> meanwhile = {};
    };
    StandInOperation(Script script, std::filesystem::path bin) : script_(std::move(script)), bin_(std::move(bin)) {}

    DWORD operationFlags = 0;
    HWND ownerWindow = nullptr;
    // True once an operation ran with a sink attached, whatever the sink answered.
    bool askedBeforeActing = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IFileOperation) {
            *out = static_cast<IFileOperation*>(this);
            // A pointer handed out by QueryInterface carries its own reference, which the caller
            // releases.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // Reaching zero deletes nothing, because the object lives on the test's stack.
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // owned by the test

    HRESULT STDMETHODCALLTYPE Advise(IFileOperationProgressSink* sink, DWORD* cookie) override {
        sink_ = sink;
        sink_->AddRef();
        *cookie = 7;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override {
        if (sink_) sink_->Release();
        sink_ = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetOperationFlags(DWORD flags) override {
        operationFlags = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeleteItem(IShellItem* item, IFileOperationProgressSink*) override {
        item_ = item;
        item_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PerformOperations() override {
        if (script_.meanwhile) script_.meanwhile();
        if (moveTo_) return performMove();
        if (!item_) return E_UNEXPECTED;
        LPWSTR raw = nullptr;
        if (FAILED(item_->GetDisplayName(SIGDN_FILESYSPATH, &raw))) return E_FAIL;
        const std::filesystem::path path = raw;
        CoTaskMemFree(raw);

        if (sink_) sink_->StartOperations();
        const HRESULT verdict = sink_ ? sink_->PreDeleteItem(script_.preDeleteFlags, item_) : S_OK;
        askedBeforeActing = sink_ != nullptr;
        if (FAILED(verdict)) {
            aborted_ = TRUE;
        } else {
            std::error_code ec;
            IShellItem* inBin = nullptr;  // what the shell hands over: the item now in the bin
            if (script_.action == ShellAction::Recycle) {
                std::filesystem::rename(path, bin_ / path.filename(), ec);
                SHCreateItemFromParsingName((bin_ / path.filename()).c_str(), nullptr, IID_IShellItem,
                                            reinterpret_cast<void**>(&inBin));
            }
            if (script_.action == ShellAction::Destroy) std::filesystem::remove_all(path, ec);
            aborted_ = script_.aborted;
            if (sink_) sink_->PostDeleteItem(script_.preDeleteFlags, item_, script_.itemResult, inBin);
            if (inBin) inBin->Release();
        }
        if (sink_) sink_->FinishOperations(S_OK);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAnyOperationsAborted(BOOL* aborted) override {
        *aborted = aborted_;
        return S_OK;
    }
    ~StandInOperation() {
        if (item_) item_->Release();
        if (moveTo_) moveTo_->Release();
    }

    HRESULT STDMETHODCALLTYPE SetProgressMessage(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProgressDialog(IOperationsProgressDialog*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProperties(IPropertyChangeArray*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOwnerWindow(HWND owner) override {
        ownerWindow = owner;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItem(IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItems(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameItem(IShellItem*, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RenameItems(IUnknown*, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveItem(IShellItem* item, IShellItem* folder, LPCWSTR name,
                                       IFileOperationProgressSink*) override {
        item_ = item;
        item_->AddRef();
        moveTo_ = folder;
        moveTo_->AddRef();
        moveName_ = name ? name : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveItems(IUnknown*, IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyItem(IShellItem*, IShellItem*, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyItems(IUnknown*, IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteItems(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NewItem(IShellItem*, DWORD, LPCWSTR, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }

private:
    static std::filesystem::path pathOf(IShellItem* item) {
        LPWSTR raw = nullptr;
        if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &raw))) return {};
        std::filesystem::path path = raw;
        CoTaskMemFree(raw);
        return path;
    }
    HRESULT performMove() {
        if (sink_) sink_->StartOperations();
        const HRESULT verdict = sink_ ? sink_->PreMoveItem(0, item_, moveTo_, moveName_.c_str()) : S_OK;
        askedBeforeActing = sink_ != nullptr;
        if (FAILED(verdict)) {
            aborted_ = TRUE;
        } else if (script_.action == ShellAction::Recycle && std::filesystem::is_directory(pathOf(item_))) {
            moveFolderItemByItem();
            if (sink_) sink_->PostMoveItem(0, item_, moveTo_, moveName_.c_str(), S_OK, nullptr);
        } else {
            std::error_code ec;
            if (script_.action == ShellAction::Recycle)
                std::filesystem::rename(pathOf(item_), pathOf(moveTo_) / moveName_, ec);
            aborted_ = script_.aborted;
            if (sink_) sink_->PostMoveItem(0, item_, moveTo_, moveName_.c_str(), script_.itemResult, nullptr);
        }
        if (sink_) sink_->FinishOperations(S_OK);
        return S_OK;
    }

    // As the shell moves a folder: it makes the folder at the destination, then asks for and
    // moves each item inside, one by one.
    void moveFolderItemByItem() {
        const std::filesystem::path from = pathOf(item_), to = pathOf(moveTo_) / moveName_;
        std::filesystem::create_directory(to);
        IShellItem* made = nullptr;
        SHCreateItemFromParsingName(to.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&made));
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            IShellItem* child = nullptr;
            SHCreateItemFromParsingName(entry.path().c_str(), nullptr, IID_IShellItem,
                                        reinterpret_cast<void**>(&child));
            const std::wstring name = entry.path().filename().native();
            const HRESULT verdict = sink_ ? sink_->PreMoveItem(0, child, made, name.c_str()) : S_OK;
            if (child) child->Release();
            if (FAILED(verdict)) {
                aborted_ = TRUE;
                break;
            }
            std::filesystem::rename(entry.path(), to / name);
        }
        if (made) made->Release();
        std::error_code ec;
        if (!aborted_) std::filesystem::remove(from, ec);
    }

    Script script_;
    std::filesystem::path bin_;
    IFileOperationProgressSink* sink_ = nullptr;
    // Non-null once a move was queued.
    IShellItem* moveTo_ = nullptr;
    std::wstring moveName_;
    IShellItem* item_ = nullptr;
    BOOL aborted_ = FALSE;
    // Starts at one for the test's own hold; the factory lambda adds one for the reference it
    // hands out.
    ULONG refs_ = 1;
};

}  // namespace

// The decision around the shell's delete: only an item the shell says it will recycle
// may go; anything it would destroy for good is refused before it acts, and a "success"
// that left the item where it was is no success.
TEST(RecycleBin, LetsThroughOnlyWhatTheShellWillRecycle) {
    struct Case {
        const char* what;
        StandInOperation::Script script;
        bool folder;
        bool moved;  // else: refused, with the item intact where it was
        bool destroyed = false;
    };
    // The shell announces every deletion it would not recycle (too large for the bin, a
    // volume without one, a network share) the same way: without the recycle flag.
    const Case cases[] = {
        {"an item the shell recycles", {TSF_DELETE_RECYCLE_IF_POSSIBLE, ShellAction::Recycle}, false, true},
        {"a folder the shell recycles", {TSF_DELETE_RECYCLE_IF_POSSIBLE, ShellAction::Recycle}, true, true},
        {"a file too large for the bin", {TSF_NORMAL, ShellAction::Destroy}, false, false},
        {"a folder on a volume without a bin", {TSF_NORMAL, ShellAction::Destroy}, true, false},
        {"a file on a network share", {TSF_OVERWRITE_EXIST, ShellAction::Destroy}, false, false},
        {"a success that left the item in place", {TSF_DELETE_RECYCLE_IF_POSSIBLE, ShellAction::Nothing}, false, false},
        {"an item the shell reports as failed",
         {TSF_DELETE_RECYCLE_IF_POSSIBLE, ShellAction::Nothing, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
         false,
         false},
        {"an operation the shell reports as aborted",
         {TSF_DELETE_RECYCLE_IF_POSSIBLE, ShellAction::Nothing, S_OK, TRUE},
         false,
         false},
        // Announced as recycled, then destroyed: nothing can bring it back, but it is not a success.
        {"an item destroyed though announced for the bin",
         {TSF_DELETE_RECYCLE_IF_POSSIBLE, ShellAction::Destroy},
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const auto bin = dir.path() / L"bin";
        std::filesystem::create_directories(bin);
        const auto item = dir.path() / (c.folder ? L"Photos \U0001F3C0" : L"Rapport final \U0001F3C0.bin");
        const auto file = c.folder ? item / L"plage.jpg" : item;
        if (c.folder) std::filesystem::create_directories(item);
        writeBytes(file, everyByte());

        StandInOperation operation(c.script, bin);
        Win32RecycleBin recycle([&](IFileOperation** out) {
            operation.AddRef();
            *out = &operation;
            return S_OK;
        });
        HWND overlay = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        recycle.setOwnerWindow(overlay);
        const Result<std::string> receipt = recycle.moveToBin(narrow(item.native()));
        EXPECT_EQ(operation.ownerWindow, overlay);
        DestroyWindow(overlay);
        const std::optional<std::string> result = failureText(receipt.outcome());

        EXPECT_TRUE(operation.askedBeforeActing);
        EXPECT_TRUE(operation.operationFlags & FOF_ALLOWUNDO);
        EXPECT_TRUE(operation.operationFlags & FOFX_RECYCLEONDELETE);
        EXPECT_TRUE(operation.operationFlags & FOF_NOCONFIRMATION);
        if (c.destroyed) {
            EXPECT_EQ(result, errorText(Error{ErrorCode::DestroyedNotBinned}));
        } else if (c.moved) {
            EXPECT_FALSE(result.has_value()) << *result;
            // When it was binned: the item to bring back is one deleted since then.
            FILETIME now;
            GetSystemTimeAsFileTime(&now);
            const auto nowTicks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
            const unsigned long long binnedAt = std::stoull(*receipt);
            EXPECT_LE(binnedAt, nowTicks);
            EXPECT_GT(binnedAt, nowTicks - 60 * 10'000'000ULL);
            EXPECT_FALSE(std::filesystem::exists(item));
            const auto moved = bin / item.filename();
            EXPECT_EQ(readBytes(c.folder ? moved / L"plage.jpg" : moved), everyByte());
        } else {
            EXPECT_TRUE(result.has_value() && !result->empty());
            EXPECT_EQ(readBytes(file), everyByte());
        }
    }
}

// The bin either takes the item or leaves it untouched; it never destroys it. Wine's
// IFileOperation cannot recycle anything, so there every call must fail with the item intact.
TEST(RecycleBin, NeverDestroysWhatItCannotRecycle) {
    ScratchDir dir;
    const auto file = dir.path() / L"Rapport final \U0001F3C0.bin";
    const auto folder = dir.path() / L"Photos";
    const auto inner = folder / L"plage.jpg";
    writeBytes(file, everyByte());
    std::filesystem::create_directories(folder);
    writeBytes(inner, "jpeg bytes");

    // A relative path, as a first process's own arguments may hold one.
    const std::filesystem::path relative = L"relatif.txt";
    writeBytes(dir.path() / relative, "relative bytes");
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    // The current directory belongs to the whole process. It makes the relative path resolve
    // inside the scratch directory, and it is put back at the end, because Windows does not remove
    // a directory that is some process's current one.
    SetCurrentDirectoryW(dir.path().c_str());

    Win32RecycleBin bin;
    for (const auto& item : {file, folder, relative}) {
        const std::optional<std::string> result = failureText(bin.moveToBin(narrow(item.native())).outcome());
        // Outside Wine both outcomes are accepted, since recycling depends on the volume and the
        // shell's settings.
        if (runningUnderWine()) {
            ASSERT_TRUE(result.has_value()) << narrow(item.native());
        }
        // The report and the disk must agree: an error means the item is still there, a success
        // means it has left its place.
        if (result) {
            EXPECT_FALSE(result->empty());
            EXPECT_TRUE(std::filesystem::exists(item));
        } else {
            EXPECT_FALSE(std::filesystem::exists(item));
        }
    }
    // Existing is not enough: whatever stayed must also have kept its content.
    if (std::filesystem::exists(file)) {
        EXPECT_EQ(readBytes(file), everyByte());
    }
    if (std::filesystem::exists(folder)) {
        EXPECT_EQ(readBytes(inner), "jpeg bytes");
    }
    // Resolved against the current directory, so this has to run before that directory is
    // restored.
    if (std::filesystem::exists(relative)) {
        EXPECT_EQ(readBytes(relative), "relative bytes");
    }
    SetCurrentDirectoryW(previous);
}

TEST(RecycleBin, MissingItemIsAnErrorText) {
    ScratchDir dir;
    Win32RecycleBin bin;
    const std::optional<std::string> result =
        failureText(bin.moveToBin(narrow((dir.path() / L"absent.txt").native())).outcome());
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->empty());
}

TEST(RecycleBin, FindsTheNewestItemBinnedFromAPlace) {
    const std::vector<BinEntry> entries = {
        {L"C:\\Users\\Léa\\Documents", L"rapport.pdf", L"C:\\$Recycle.Bin\\S-1\\$R1.pdf", 10},
        {L"C:\\Users\\Léa\\Documents", L"rapport.pdf", L"C:\\$Recycle.Bin\\S-1\\$R2.pdf", 30},
        {L"C:\\Users\\Léa\\Documents", L"rapport.pdf", L"C:\\$Recycle.Bin\\S-1\\$R3.pdf", 20},
        // Shown without their extension, as Explorer does when it hides them.
        {L"c:\\users\\léa\\documents\\", L"notes", L"C:\\$Recycle.Bin\\S-1\\$R4.txt", 5},
        {L"C:\\Users\\Léa\\Documents", L"notes", L"C:\\$Recycle.Bin\\S-1\\$R5.md", 50},
        {L"C:\\", L"racine.txt", L"C:\\$Recycle.Bin\\S-1\\$R6.txt", 1},
        {L"D:\\Photos", L"rapport.pdf", L"D:\\$Recycle.Bin\\S-1\\$R7.pdf", 99},
    };
    const struct {
        const wchar_t* target;
        std::optional<std::size_t> found;
    } cases[] = {
        {L"C:\\Users\\Léa\\Documents\\rapport.pdf", 1},
        {L"C:\\USERS\\LÉA\\Documents\\RAPPORT.PDF", 1},
        {L"C:\\Users\\Léa\\Documents\\notes.txt", 3},
        {L"C:\\Users\\Léa\\Documents\\notes.md", 4},
        {L"C:\\Users\\Léa\\Documents\\notes", std::nullopt},
        {L"C:\\racine.txt", 5},
        {L"D:\\Photos\\rapport.pdf", 6},
        {L"C:\\Users\\Léa\\Bureau\\rapport.pdf", std::nullopt},
        {L"C:\\Users\\Léa\\Documents\\rapport.docx", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(newestBinnedFrom(entries, c.target), c.found) << narrow(c.target);

    // Only what was binned since a moment counts.
    EXPECT_EQ(newestBinnedFrom(entries, L"C:\\Users\\Léa\\Documents\\rapport.pdf", 30), 1u);
    EXPECT_EQ(newestBinnedFrom(entries, L"C:\\Users\\Léa\\Documents\\rapport.pdf", 31), std::nullopt);
    EXPECT_EQ(newestBinnedFrom(entries, L"C:\\Users\\Léa\\Documents\\notes.txt", 6), std::nullopt);
}

namespace {

// A bin standing in for the shell's, holding one item binned from `place` at `deleted`.
Win32RecycleBin::BinReader binHolding(const std::filesystem::path& stored, const std::filesystem::path& place,
                                      unsigned long long deleted) {
    return [=](std::vector<BinItem>& items) {
        BinItem item{{place.parent_path().native(), place.filename().native(), stored.native(), deleted}, {}};
        const HRESULT hr = SHCreateItemFromParsingName(stored.c_str(), nullptr, IID_IShellItem, item.item.outVoid());
        items.push_back(std::move(item));
        return hr;
    };
}

Win32RecycleBin::OperationFactory lend(StandInOperation& operation) {
    return [&operation](IFileOperation** out) {
        operation.AddRef();
        *out = &operation;
        return S_OK;
    };
}

}  // namespace

// The receipt bounds what comes back: an item deleted from the same place before this one was
// binned is another item (an older version), and stays in the bin.
TEST(RecycleBin, BringsBackOnlyAnItemBinnedSinceItsReceipt) {
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "binned an hour before" : "binned since");
        ScratchDir dir;
        const auto bin = dir.path() / L"bin";
        std::filesystem::create_directories(bin);
        const auto place = dir.path() / L"notes.txt";
        writeBytes(place, "la version jetée");
        StandInOperation toBin({TSF_DELETE_RECYCLE_IF_POSSIBLE, ShellAction::Recycle}, bin);
        const Result<std::string> receipt = Win32RecycleBin(lend(toBin)).moveToBin(narrow(place.native()));
        ASSERT_TRUE(receipt.ok());

        const unsigned long long binnedAt = std::stoull(*receipt);
        const unsigned long long deleted = older ? binnedAt - 3600 * 10'000'000ULL : binnedAt + 10'000'000ULL;
        StandInOperation back({0, ShellAction::Recycle}, bin);
        const Outcome restored = Win32RecycleBin(lend(back), binHolding(bin / L"notes.txt", place, deleted))
                                     .restoreFromBin(narrow(place.native()), *receipt);
        if (older) {
            ASSERT_FALSE(restored.ok());
            EXPECT_EQ(restored.error().code, ErrorCode::GoneFromBin);
            EXPECT_FALSE(std::filesystem::exists(place));
        } else {
            EXPECT_TRUE(restored.ok()) << errorText(restored.error());
            EXPECT_EQ(readBytes(place), "la version jetée");
        }
    }
}

// The shell moves a folder out of the bin by making it at its place and then moving what it
// holds, asking before each: only the folder itself is checked against the place.
TEST(RecycleBin, BringsBackAWholeFolder) {
    ScratchDir dir;
    const auto bin = dir.path() / L"bin";
    const auto stored = bin / L"$R1";
    std::filesystem::create_directories(stored / L"Été");
    writeBytes(stored / L"plage.jpg", everyByte());
    writeBytes(stored / L"Été" / L"notes.txt", "mer");
    const auto place = dir.path() / L"Photos";

    StandInOperation back({0, ShellAction::Recycle}, bin);
    const Outcome restored =
        Win32RecycleBin(lend(back), binHolding(stored, place, 1)).restoreFromBin(narrow(place.native()), "");
    EXPECT_TRUE(restored.ok()) << errorText(restored.error());
    EXPECT_EQ(readBytes(place / L"plage.jpg"), everyByte());
    EXPECT_EQ(readBytes(place / L"Été" / L"notes.txt"), "mer");
    EXPECT_FALSE(std::filesystem::exists(stored));
}

// Moving an item out of a bin that stands in for the shell's: the stand-in operation moves it as
// the shell would, and the place it goes back to is checked before and while the shell acts.
TEST(RecycleBin, PutsAnItemBackOnlyWhereNothingStands) {
    struct Case {
        const char* what;
        StandInOperation::Script script;
        // Done to the original place once the item is in the bin.
        std::function<void(const std::filesystem::path& place)> before;
        std::optional<ErrorCode> refused;  // else: back at its place
    };
    const auto nothing = [](const std::filesystem::path&) {};
    const auto occupy = [](const std::filesystem::path& place) { writeBytes(place, "le nouveau"); };
    std::filesystem::path place;  // where the case's item came from, for `meanwhile`
    const Case cases[] = {
        {"a free place", {0, ShellAction::Recycle}, nothing, std::nullopt},
        {"a same-name item at the place", {0, ShellAction::Recycle}, occupy, ErrorCode::NameTaken},
        {"a same-name item arriving as the shell acts",
         {0, ShellAction::Recycle, S_OK, FALSE, [&] { writeBytes(place, "le nouveau"); }},
         nothing,
         ErrorCode::NameTaken},
        {"the folder gone",
         {0, ShellAction::Recycle},
         [](const std::filesystem::path& p) { std::filesystem::remove_all(p.parent_path()); },
         ErrorCode::OriginFolderGone},
        {"a folder the shell may not write to",
         {0, ShellAction::Nothing, E_ACCESSDENIED},
         nothing,
         ErrorCode::OriginFolderReadOnly},
        {"a success that left nothing at the place", {0, ShellAction::Nothing}, nothing, ErrorCode::NotRestored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const auto bin = dir.path() / L"bin";
        std::filesystem::create_directories(bin);
        place = dir.path() / L"Mes documents" / L"Rapport \U0001F3C0.bin";
        std::filesystem::create_directories(place.parent_path());
        const auto stored = bin / L"$R1.bin";
        writeBytes(stored, everyByte());
        c.before(place);
        const std::string before = std::filesystem::exists(place) ? readBytes(place) : "";

        StandInOperation operation(c.script, bin);
        Win32RecycleBin recycle(
            [&](IFileOperation** out) {
                operation.AddRef();
                *out = &operation;
                return S_OK;
            },
            [&](std::vector<BinItem>& items) {
                BinItem item{{place.parent_path().native(), L"Rapport \U0001F3C0", stored.native(), 1}, {}};
                const HRESULT hr =
                    SHCreateItemFromParsingName(stored.c_str(), nullptr, IID_IShellItem, item.item.outVoid());
                items.push_back(std::move(item));
                return hr;
            });
        const Outcome restored = recycle.restoreFromBin(narrow(place.native()), "");

        if (!c.refused) {
            EXPECT_TRUE(restored.ok()) << errorText(restored.error());
            EXPECT_EQ(readBytes(place), everyByte());
            EXPECT_FALSE(std::filesystem::exists(stored));
            EXPECT_TRUE(operation.operationFlags & FOF_RENAMEONCOLLISION);
        } else {
            ASSERT_FALSE(restored.ok());
            EXPECT_EQ(restored.error().code, *c.refused) << errorText(restored.error());
            EXPECT_EQ(readBytes(stored), everyByte());
            if (std::filesystem::exists(place)) {
                EXPECT_EQ(readBytes(place), c.script.meanwhile ? "le nouveau" : before);
            }
        }
    }
}

TEST(RecycleBin, AnItemNoLongerInTheBinIsSaidToBeGone) {
    ScratchDir dir;
    Win32RecycleBin recycle([](IFileOperation**) { return E_UNEXPECTED; }, [](std::vector<BinItem>&) { return S_OK; });
    const Outcome restored = recycle.restoreFromBin(narrow((dir.path() / L"parti.txt").native()), "");
    ASSERT_FALSE(restored.ok());
    EXPECT_EQ(restored.error().code, ErrorCode::GoneFromBin);
}

// Wine's shell has no Recycle Bin folder to read: there the real bin refuses, and touches nothing.
TEST(RecycleBin, TheRealBinNeverTouchesAnItemItDoesNotHold) {
    ScratchDir dir;
    const auto place = dir.path() / L"jamais jeté.txt";
    writeBytes(place, "à garder");
    Win32RecycleBin bin;
    const Outcome restored = bin.restoreFromBin(narrow(place.native()), "");
    ASSERT_FALSE(restored.ok());
    // Under Wine only the refusal is required, not its code.
    if (!runningUnderWine()) {
        EXPECT_EQ(restored.error().code, ErrorCode::GoneFromBin);
    }
    // The file standing at the requested place was never binned, so a failed restore must leave
    // its bytes alone.
    EXPECT_EQ(readBytes(place), "à garder");
}
