/*
 * Hands work to one UI thread through messages to a message-only window created there. A blocking
 * call sends a pointer to the caller's own function; a queued call posts a heap copy that the
 * window procedure frees after running it. Delayed work is queued first, then kept in a map under
 * its timer id until the timer fires. That thread must pump messages for work from other threads
 * to run.
 */
#include "platform/win32/shell.h"
#include "product.h"

namespace hoopsweep::win32 {
namespace {

constexpr UINT kRun = WM_APP + 10;
constexpr UINT kPosted = WM_APP + 11;
constexpr wchar_t kDispatcherClass[] = L"" HOOPSWEEP_IDENTIFIER ".dispatcher";

}  // namespace

UiThread::UiThread()
    : class_(kDispatcherClass, proc),
      window_(CreateWindowExW(0, class_.name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, WindowClass::instance(),
                              nullptr)),
      threadId_(GetCurrentThreadId()) {
    if (window_) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

UiThread::~UiThread() = default;

bool UiThread::isCurrent() const { return GetCurrentThreadId() == threadId_; }

void UiThread::run(const std::function<void()>& work) {
    // On the UI thread itself, or without a window, the work runs at once on the calling thread.
    if (isCurrent() || !window_) {
        work();
        return;
    }
    // Returns only after proc has run the work, so a pointer to the caller's object is enough.
    SendMessageW(window_.get(), kRun, 0, reinterpret_cast<LPARAM>(&work));
}

bool UiThread::post(std::function<void()> work) {
    if (!window_) return false;
    auto* job = new std::function<void()>(std::move(work));
    if (PostMessageW(window_.get(), kPosted, 0, reinterpret_cast<LPARAM>(job))) return true;
    // A message that was not queued never reaches proc, which would otherwise own the job.
    delete job;
    return false;
}

bool UiThread::postAfter(unsigned delayMs, std::function<void()> work) {
    // A timer belongs to the thread of its window: it is set from the loop.
    return post([this, delayMs, work = std::move(work)]() mutable {
        const UINT_PTR id = nextTimer_++;
        if (SetTimer(window_.get(), id, delayMs, nullptr)) timers_.emplace(id, std::move(work));
    });
}

void UiThread::quit(int code) {
    post([code] { PostQuitMessage(code); });
}

LRESULT CALLBACK UiThread::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kRun) {
        (*reinterpret_cast<const std::function<void()>*>(lp))();
        return 0;
    }
    if (msg == WM_TIMER) {
        // A window timer repeats until killed, and this work is due once.
        KillTimer(hwnd, wp);
        auto* self = reinterpret_cast<UiThread*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) return 0;
        const auto it = self->timers_.find(wp);
        if (it == self->timers_.end()) return 0;
        // Moved out and erased before the call, so the work can add timers itself.
        const std::function<void()> work = std::move(it->second);
        self->timers_.erase(it);
        work();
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
