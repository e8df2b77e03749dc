/*
 * Runs work on the thread that constructed the object, by way of a message-only window. run()
 * waits for the work to finish, while post() queues a heap copy and returns at once. That thread
 * must pump messages for either to reach it from another thread.
 */
#include "platform/win32/shell.h"
#include "product.h"

namespace hoopsweep::win32 {
namespace {

constexpr UINT kRun = WM_APP + 10;
constexpr UINT kPosted = WM_APP + 11;
constexpr wchar_t kDispatcherClass[] = L"" HOOPSWEEP_IDENTIFIER ".dispatcher";

}  // namespace

UiThread::UiThread() : threadId_(GetCurrentThreadId()) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kDispatcherClass;
    RegisterClassExW(&wc);
    hwnd_ = CreateWindowExW(0, kDispatcherClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

UiThread::~UiThread() {
    if (hwnd_) DestroyWindow(hwnd_);
}

bool UiThread::isCurrent() const { return GetCurrentThreadId() == threadId_; }

void UiThread::run(const std::function<void()>& work) {
    if (isCurrent() || !hwnd_) {
        work();
        return;
    }
    // SendMessageW returns only after proc() has run the work, so passing the address of the
    // caller's object is enough.
    SendMessageW(hwnd_, kRun, 0, reinterpret_cast<LPARAM>(&work));
}

bool UiThread::post(std::function<void()> work) {
    if (!hwnd_) return false;
    // The message owns this copy once posted; proc() frees it, and a failed post frees it here.
    auto* job = new std::function<void()>(std::move(work));
    if (PostMessageW(hwnd_, kPosted, 0, reinterpret_cast<LPARAM>(job))) return true;
    delete job;
    return false;
}

// PostQuitMessage acts on the calling thread, so it is posted to run on the window's own.
void UiThread::quit(int code) {
    post([code] { PostQuitMessage(code); });
}

LRESULT CALLBACK UiThread::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kRun) {
        (*reinterpret_cast<const std::function<void()>*>(lp))();
        return 0;
    }
    if (msg == kPosted) {
        std::unique_ptr<std::function<void()>> job(reinterpret_cast<std::function<void()>*>(lp));
        (*job)();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace hoopsweep::win32
