// The Recycle Bin through IFileOperation. An item goes to the bin or stays where it is:
// a progress sink vetoes every deletion the shell would not recycle (a file too large for
// the bin, a drive without one), and nothing here ever deletes by another road.
#include "platform/win32/shell.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>

#include "platform/win32/handles.h"
#include "platform/win32/text.h"

namespace hoopsweep::win32 {
namespace {

class VetoSink final : public IFileOperationProgressSink {
public:
    bool vetoed = false;
    HRESULT deleteResult = S_OK;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == __uuidof(IFileOperationProgressSink)) {
            *out = static_cast<IFileOperationProgressSink*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the caller's stack

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        // Without this flag the shell is about to destroy the item for good.
        if (!(flags & TSF_DELETE_RECYCLE_IF_POSSIBLE)) {
            vetoed = true;
            return HRESULT_FROM_WIN32(ERROR_CANCELLED);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT hr, IShellItem*) override {
        if (FAILED(hr)) deleteResult = hr;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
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

private:
    std::atomic<ULONG> refs_{1};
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

}  // namespace

Win32RecycleBin::Win32RecycleBin()
    : makeOperation_([](IFileOperation** operation) {
          return CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                                  reinterpret_cast<void**>(operation));
      }) {}

Result<std::string> Win32RecycleBin::moveToBin(const std::string& path) {
    ComApartment apartment;
    // The shell wants a full path; a relative one names the item the intake found from here.
    const std::wstring given = wide(path);
    std::wstring target(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(target.size()), target.data(), nullptr);
    if (n >= target.size()) {
        target.resize(n);
        n = GetFullPathNameW(given.c_str(), static_cast<DWORD>(target.size()), target.data(), nullptr);
    }
    if (n == 0 || n >= target.size()) return systemError(n == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE);
    target.resize(n);
    if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) return systemError(GetLastError());

    ComPtr<IFileOperation> operation;
    HRESULT hr = makeOperation_(operation.out());
    if (FAILED(hr) || !operation) return hresultError(FAILED(hr) ? hr : E_NOINTERFACE);
    hr = operation->SetOperationFlags(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NOCONFIRMATION | FOF_NOERRORUI |
                                      FOF_SILENT | FOFX_EARLYFAILURE);
    if (FAILED(hr)) return hresultError(hr);

    ComPtr<IShellItem> item;
    hr = SHCreateItemFromParsingName(target.c_str(), nullptr, IID_IShellItem, item.outVoid());
    if (FAILED(hr)) return hresultError(hr);

    VetoSink sink;
    DWORD cookie = 0;
    hr = operation->Advise(&sink, &cookie);
    if (FAILED(hr)) return hresultError(hr);
    hr = operation->DeleteItem(item.get(), nullptr);
    if (SUCCEEDED(hr)) hr = operation->PerformOperations();
    BOOL aborted = FALSE;
    if (SUCCEEDED(hr) && FAILED(operation->GetAnyOperationsAborted(&aborted))) aborted = FALSE;
    operation->Unadvise(cookie);

    if (sink.vetoed) return Error{ErrorCode::BinRefusesItem};
    if (FAILED(hr)) return hresultError(hr);
    if (FAILED(sink.deleteResult)) return hresultError(sink.deleteResult);
    if (aborted) return Error{ErrorCode::ItemNotMoved};
    // A success that left the item in place is not a success.
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return Error{ErrorCode::ItemNotMoved};
    // No receipt: restoreFromBin does not look items up in the Recycle Bin yet.
    return std::string();
}

Outcome Win32RecycleBin::restoreFromBin(const std::string&, const std::string&) {
    // The item stays in the Recycle Bin, where Explorer restores it.
    return Error{ErrorCode::RestoreUnsupported};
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
