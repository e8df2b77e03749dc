// The Recycle Bin through IFileOperation. An item goes to the bin or stays where it is:
// a progress sink vetoes every deletion the shell would not recycle (a file too large for
// the bin, a drive without one), and nothing here ever deletes by another road. An item comes
// back the same way, moved out of the bin to where it was, never over another item.
#include "platform/win32/shell.h"

#include <knownfolders.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include <algorithm>
#include <atomic>
#include <charconv>

#include "messages.h"
#include "platform/win32/com_object.h"
#include "platform/win32/handles.h"
#include "platform/win32/text.h"

namespace hoopsweep::win32 {
namespace {

class VetoSink final : public ComObject<IFileOperationProgressSink, ComLifetime::OnStack> {
public:
    bool vetoed = false;
    bool destroyed = false;
    HRESULT deleteResult = S_OK;
    // A move out of the bin: the place that must still be free when the shell is about to act.
    std::wstring keepFree;
    IShellItem* movedItem = nullptr;
    bool nameTaken = false;
    HRESULT moveResult = S_OK;

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        // Without this flag the shell is about to destroy the item for good.
        if (!(flags & TSF_DELETE_RECYCLE_IF_POSSIBLE)) {
            vetoed = true;
            return HRESULT_FROM_WIN32(ERROR_CANCELLED);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT hr, IShellItem* inBin) override {
        if (FAILED(hr)) deleteResult = hr;
        // A deletion that left nothing in the bin destroyed the item.
        else if (!inBin) destroyed = true;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem* item, IShellItem*, LPCWSTR) override {
        // An item of that name appeared since it was checked: nothing is moved. Only the item
        // itself is checked: the shell moves a folder's contents one by one into the folder it
        // has just made there.
        int order = 1;
        const bool top =
            movedItem && item && SUCCEEDED(item->Compare(movedItem, SICHINT_CANONICAL, &order)) && order == 0;
        if (top && !keepFree.empty() && GetFileAttributesW(keepFree.c_str()) != INVALID_FILE_ATTRIBUTES) {
            nameTaken = true;
            return HRESULT_FROM_WIN32(ERROR_CANCELLED);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT hr, IShellItem*) override {
        if (FAILED(hr)) moveResult = hr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }
};

// COM for the calling thread, for as long as the object lives.
class ComApartment {
public:
    ComApartment() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }

private:
    HRESULT hr_;
};

// The shell wants full paths; a relative one names the item the intake found from here.
// Zero, or the system's error code.
DWORD fullPath(const std::wstring& given, std::wstring& full) {
    full.assign(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (n == 0) return GetLastError();
    if (n >= full.size()) return ERROR_FILENAME_EXCED_RANGE;
    full.resize(n);
    return 0;
}

bool sameText(std::wstring_view a, std::wstring_view b) {
    // The system refuses to compare empty text (no extension, say): equal, and said here.
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// "C:\Users\léa\" and "C:\Users\léa" name one folder; so do "C:\" and "C:".
std::wstring_view withoutTrailingSeparators(std::wstring_view path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.remove_suffix(1);
    return path;
}

// ".txt" of "C:\\dossier\\notes.txt"; nothing for "notes", ".profile" or "C:\\a.b\\notes".
std::wstring_view extensionOf(std::wstring_view path) {
    const std::size_t start = path.find_last_of(L"\\/") + 1;  // 0 when there is no separator
    const std::size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring_view::npos || dot <= start) return {};
    return path.substr(dot);
}

// One detail of a bin item, as its folder shows it in a column.
bool binDetail(IShellFolder2* folder, PCUITEMID_CHILD child, DWORD id, VARIANT& value) {
    SHCOLUMNID column{PSGUID_DISPLACED, id};
    VariantInit(&value);
    return SUCCEEDED(folder->GetDetailsEx(child, &column, &value));
}

std::wstring takeText(LPWSTR raw) {
    std::wstring text = raw ? raw : L"";
    CoTaskMemFree(raw);
    return text;
}

// Why an item could not be moved back, from the shell's result.
Error restoreError(HRESULT hr) {
    if (hr == E_ACCESSDENIED || hr == HRESULT_FROM_WIN32(ERROR_WRITE_PROTECT))
        return Error{ErrorCode::OriginFolderReadOnly};
    if (const auto code = fileOperationErrorCode(hr)) return Error{ErrorCode::NotRestored, errorText(Error{*code})};
    return Error{ErrorCode::NotRestored, hresultText(hr)};
}

unsigned long long fileTimeNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// The earliest "date deleted" the item binned at the receipt's time can carry. The bin's detail
// may be given in local time rather than UTC: the earlier of the two readings is taken, less
// the detail's rounding. Without a receipt, none.
unsigned long long earliestDeletion(const std::string& receipt) {
    unsigned long long binnedAt = 0;
    const auto [end, error] = std::from_chars(receipt.data(), receipt.data() + receipt.size(), binnedAt);
    if (error != std::errc() || end != receipt.data() + receipt.size() || binnedAt == 0) return 0;
    FILETIME utc{static_cast<DWORD>(binnedAt), static_cast<DWORD>(binnedAt >> 32)};
    FILETIME local;
    unsigned long long earliest = binnedAt;
    if (FileTimeToLocalFileTime(&utc, &local))
        earliest =
            std::min(earliest, (static_cast<unsigned long long>(local.dwHighDateTime) << 32) | local.dwLowDateTime);
    constexpr unsigned long long kTwoSeconds = 2 * 10'000'000ULL;
    return earliest > kTwoSeconds ? earliest - kTwoSeconds : 0;
}

}  // namespace

std::optional<std::size_t> newestBinnedFrom(const std::vector<BinEntry>& entries, const std::wstring& target,
                                            unsigned long long since) {
    const std::size_t cut = target.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return std::nullopt;
    const std::wstring_view folder = withoutTrailingSeparators(std::wstring_view(target).substr(0, cut));
    const std::wstring_view name = std::wstring_view(target).substr(cut + 1);
    const std::wstring_view extension = extensionOf(name);
    const std::wstring_view stem = name.substr(0, name.size() - extension.size());

    std::optional<std::size_t> newest;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BinEntry& e = entries[i];
        if (!sameText(withoutTrailingSeparators(e.originalFolder), folder)) continue;
        // With extensions hidden the bin shows the stem; the file it keeps carries the item's own
        // extension, which tells "notes.txt" from "notes.md" and from "notes".
        const bool known = !e.storedPath.empty();
        const bool sameName = sameText(e.name, name) || (known && !extension.empty() && sameText(e.name, stem));
        if (!sameName || (known && !sameText(extensionOf(e.storedPath), extension))) continue;
        if (e.deleted < since) continue;
        if (!newest || e.deleted > entries[*newest].deleted) newest = i;
    }
    return newest;
}

HRESULT readRecycleBin(std::vector<BinItem>& items) {
    ComPtr<IShellItem> bin;
    HRESULT hr =
        SHGetKnownFolderItem(FOLDERID_RecycleBinFolder, KF_FLAG_DEFAULT, nullptr, IID_IShellItem, bin.outVoid());
    if (FAILED(hr)) return hr;
    ComPtr<IShellFolder2> folder;
    hr = bin->BindToHandler(nullptr, BHID_SFObject, IID_IShellFolder2, folder.outVoid());
    if (FAILED(hr)) return hr;
    ComPtr<IEnumIDList> children;
    hr = folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, children.out());
    if (hr == S_FALSE || (SUCCEEDED(hr) && !children)) return S_OK;  // an empty bin
    if (FAILED(hr)) return hr;

    PITEMID_CHILD child = nullptr;
    while (children->Next(1, &child, nullptr) == S_OK) {
        BinItem item;
        VARIANT value;
        if (binDetail(folder.get(), child, PID_DISPLACED_FROM, value)) {
            if (value.vt == VT_BSTR && value.bstrVal) item.entry.originalFolder = value.bstrVal;
            VariantClear(&value);
        }
        if (binDetail(folder.get(), child, PID_DISPLACED_DATE, value)) {
            SYSTEMTIME time;
            FILETIME when;
            if (value.vt == VT_DATE && VariantTimeToSystemTime(value.date, &time) && SystemTimeToFileTime(&time, &when))
                item.entry.deleted = (static_cast<unsigned long long>(when.dwHighDateTime) << 32) | when.dwLowDateTime;
            VariantClear(&value);
        }
        STRRET name;
        LPWSTR raw = nullptr;
        if (SUCCEEDED(folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &name)) &&
            SUCCEEDED(StrRetToStrW(&name, child, &raw)))
            item.entry.name = takeText(raw);
        if (SUCCEEDED(SHCreateItemWithParent(nullptr, folder.get(), child, IID_IShellItem, item.item.outVoid()))) {
            raw = nullptr;
            if (SUCCEEDED(item.item->GetDisplayName(SIGDN_FILESYSPATH, &raw))) item.entry.storedPath = takeText(raw);
        }
        CoTaskMemFree(child);
        if (item.item && !item.entry.originalFolder.empty()) items.push_back(std::move(item));
    }
    return S_OK;
}

Win32RecycleBin::Win32RecycleBin()
    : Win32RecycleBin([](IFileOperation** operation) {
          return CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                                  reinterpret_cast<void**>(operation));
      }) {}

Result<std::string> Win32RecycleBin::moveToBin(const std::string& path) {
    ComApartment apartment;
    std::wstring target;
    if (const DWORD error = fullPath(wide(path), target)) return systemError(error);
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) return systemError(GetLastError());

    ComPtr<IFileOperation> operation;
    HRESULT hr = makeOperation_(operation.out());
    if (FAILED(hr) || !operation) return hresultError(FAILED(hr) ? hr : E_NOINTERFACE);
    hr = operation->SetOperationFlags(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NOCONFIRMATION | FOF_NOERRORUI |
                                      FOF_SILENT | FOFX_EARLYFAILURE);
    if (FAILED(hr)) return hresultError(hr);
    // Else a dialog the shell still shows would open behind the topmost overlay.
    if (HWND owner = owner_) operation->SetOwnerWindow(owner);

    ComPtr<IShellItem> item;
    hr = SHCreateItemFromParsingName(target.c_str(), nullptr, IID_IShellItem, item.outVoid());
    if (FAILED(hr)) return hresultError(hr);

    VetoSink sink;
    DWORD cookie = 0;
    hr = operation->Advise(&sink, &cookie);
    if (FAILED(hr)) return hresultError(hr);
    const unsigned long long binnedAt = fileTimeNow();
    hr = operation->DeleteItem(item.get(), nullptr);
    if (SUCCEEDED(hr)) hr = operation->PerformOperations();
    BOOL aborted = FALSE;
    if (SUCCEEDED(hr) && FAILED(operation->GetAnyOperationsAborted(&aborted))) aborted = FALSE;
    operation->Unadvise(cookie);

    if (sink.vetoed) return Error{ErrorCode::BinRefusesItem};
    if (FAILED(hr)) return hresultError(hr);
    if (FAILED(sink.deleteResult)) return hresultError(sink.deleteResult);
    if (sink.destroyed) return Error{ErrorCode::DestroyedNotBinned};
    if (aborted) return Error{ErrorCode::ItemNotMoved};
    // A success that left the item in place is not a success.
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return Error{ErrorCode::ItemNotMoved};
    // The bin finds the item again by where it came from, deleted no earlier than this.
    return std::to_string(binnedAt);
}

Outcome Win32RecycleBin::restoreFromBin(const std::string& path, const std::string& receipt) {
    ComApartment apartment;
    std::wstring target;
    if (const DWORD error = fullPath(wide(path), target)) return systemError(error);
    const std::size_t cut = target.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return Error{ErrorCode::NotRestored, {}, path};
    const std::wstring name = target.substr(cut + 1);
    // A drive's root keeps its separator: "C:" alone would name that drive's current folder.
    const std::wstring folder = target.substr(0, cut == 2 && target[1] == L':' ? cut + 1 : cut);

    std::vector<BinItem> items;
    HRESULT hr = readBin_(items);
    if (FAILED(hr)) return restoreError(hr);
    std::vector<BinEntry> entries;
    entries.reserve(items.size());
    for (const BinItem& item : items) entries.push_back(item.entry);
    const std::optional<std::size_t> found = newestBinnedFrom(entries, target, earliestDeletion(receipt));
    if (!found) return Error{ErrorCode::GoneFromBin};

    const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Error{ErrorCode::OriginFolderGone, {}, narrow(folder)};
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return Error{ErrorCode::NameTaken, {}, path};

    ComPtr<IShellItem> destination;
    hr = SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem, destination.outVoid());
    if (FAILED(hr)) return restoreError(hr);
    ComPtr<IFileOperation> operation;
    hr = makeOperation_(operation.out());
    if (FAILED(hr) || !operation) return restoreError(FAILED(hr) ? hr : E_NOINTERFACE);
    // Never over another item: the sink refuses a name taken since the check above, and should the
    // shell still meet one it keeps both.
    hr = operation->SetOperationFlags(FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_RENAMEONCOLLISION |
                                      FOFX_EARLYFAILURE);
    if (FAILED(hr)) return restoreError(hr);
    if (HWND owner = owner_) operation->SetOwnerWindow(owner);

    VetoSink sink;
    sink.keepFree = target;
    sink.movedItem = items[*found].item.get();
    DWORD cookie = 0;
    hr = operation->Advise(&sink, &cookie);
    if (FAILED(hr)) return restoreError(hr);
    hr = operation->MoveItem(items[*found].item.get(), destination.get(), name.c_str(), nullptr);
    if (SUCCEEDED(hr)) hr = operation->PerformOperations();
    BOOL aborted = FALSE;
    if (SUCCEEDED(hr) && FAILED(operation->GetAnyOperationsAborted(&aborted))) aborted = FALSE;
    operation->Unadvise(cookie);

    if (sink.nameTaken) return Error{ErrorCode::NameTaken, {}, path};
    if (FAILED(hr)) return restoreError(hr);
    if (FAILED(sink.moveResult)) return restoreError(sink.moveResult);
    // An aborted move, or a "success" that left nothing at the place, left the item in the bin.
    if (aborted || GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) return Error{ErrorCode::NotRestored};
    return {};
}

void Win32RecycleBin::open() {
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    // The full path, so that no explorer.exe from the current folder is picked up.
    const std::wstring exe = std::wstring(windows) + L"\\explorer.exe";
    std::wstring commandLine = L"explorer.exe shell:RecycleBinFolder";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        // Not waited for: the handles are only let go.
        UniqueHandle thread(process.hThread), child(process.hProcess);
    }
}

}  // namespace hoopsweep::win32
