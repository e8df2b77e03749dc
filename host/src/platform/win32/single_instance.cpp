/*
 * Makes the first process of a session the one that runs and passes later ones on to it. acquire()
 * creates a named mutex; whoever gets it opens a message-only window, and the others find that
 * window and send their arguments as WM_COPYDATA. The window procedure decodes a message and hands
 * it to the receiver, or queues it until one is set. The same window takes the request to quit
 * that askToQuit() sends. The thread that called acquire() has to pump messages, since the window
 * belongs to it.
 */
#include "platform/win32/single_instance.h"

#include <shellapi.h>

#include <cstdint>
#include <cstring>

namespace hoopsweep::win32 {
namespace {

constexpr ULONG_PTR kMessageTag = 0x48535741;  // "HSWA"
constexpr ULONG_PTR kQuitTag = 0x48535751;     // "HSWQ", with no data
// Checked before the argument list is sized, so a damaged count can't cause a huge allocation.
constexpr std::uint32_t kMaxTexts = 65536;
// How long a second instance keeps trying while the first one is still starting up.
constexpr DWORD kHandOverPatienceMs = 20000;
constexpr UINT kSendTimeoutMs = 20000;

// Native byte order is enough, since both ends run on the same machine.
void putU32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

// The length counts UTF-16 units, not bytes: "ab" takes 4 bytes of length and 4 of text.
void putText(std::string& out, const std::wstring& text) {
    putU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Walks over bytes it doesn't own, which must outlive it, and checks what is left before each
// read. A failed text() may already have consumed its length, so reading has to stop at the first
// false.
class Reader {
public:
    Reader(const void* data, std::size_t size) : p_(static_cast<const char*>(data)), left_(size) {}
    bool u32(std::uint32_t& v) {
        if (left_ < sizeof v) return false;
        // Copied rather than dereferenced, because a number after a text needn't be aligned.
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        left_ -= sizeof v;
        return true;
    }
    bool text(std::wstring& out) {
        std::uint32_t n = 0;
        // Dividing what is left avoids the overflow that n * sizeof(wchar_t) could have in 32
        // bits. With 6 bytes left, 3 units pass and 4 are refused.
        if (!u32(n) || left_ / sizeof(wchar_t) < n) return false;
        out.resize(n);
        std::memcpy(out.data(), p_, n * sizeof(wchar_t));
        p_ += n * sizeof(wchar_t);
        left_ -= n * sizeof(wchar_t);
        return true;
    }
    bool atEnd() const { return left_ == 0; }

private:
    const char* p_;
    std::size_t left_;
};

}  // namespace

// One argument "a" and the directory "C:" make 4 + (4 + 2) + (4 + 4) = 18 bytes.
std::string encodeInstanceMessage(const InstanceMessage& message) {
    std::string out;
    putU32(out, static_cast<std::uint32_t>(message.args.size()));
    for (const auto& arg : message.args) putText(out, arg);
    putText(out, message.workingDirectory);
    return out;
}

std::optional<InstanceMessage> decodeInstanceMessage(const void* data, std::size_t size) {
    if (!data && size) return std::nullopt;
    Reader reader(data, size);
    std::uint32_t count = 0;
    if (!reader.u32(count) || count > kMaxTexts) return std::nullopt;
    InstanceMessage message;
    message.args.resize(count);
    for (auto& arg : message.args)
        if (!reader.text(arg)) return std::nullopt;
    // Bytes left over after the directory make the whole message invalid.
    if (!reader.text(message.workingDirectory) || !reader.atEnd()) return std::nullopt;
    return message;
}

InstanceMessage currentProcessMessage() {
    InstanceMessage message;
    int argc = 0;
    // The system returns the list as one block, freed through LocalMemory; the strings are copied
    // out before that. On failure the arguments stay empty.
    if (const LocalMemory<wchar_t*> argv{CommandLineToArgvW(GetCommandLineW(), &argc)})
        message.args.assign(argv.get(), argv.get() + argc);
    // The first call counts the NUL and the second doesn't: for C:\Work n is 8 and written is 7.
    // If the directory grew longer in between, written is at least n and the directory is left
    // empty.
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n > 0) {
        message.workingDirectory.resize(n);
        const DWORD written = GetCurrentDirectoryW(n, message.workingDirectory.data());
        message.workingDirectory.resize(written < n ? written : 0);
    }
    return message;
}

SingleInstance::SingleInstance(std::wstring name) : name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    // The window goes first, so that no message can reach a half-destroyed object, and before
    // another process can take the mutex. Both steps belong on the thread that called acquire(),
    // which owns window and mutex.
    window_.reset();
    if (mutex_) ReleaseMutex(mutex_.get());
}

SingleInstance::Role SingleInstance::acquire(const InstanceMessage& mine) {
    const std::wstring mutexName = L"Local\\" + name_ + L".instance";
    mutex_.reset(CreateMutexW(nullptr, TRUE, mutexName.c_str()));
    // A first process running elevated owns a mutex this one may not open: it is running all the same.
    const bool deniedToUs = !mutex_ && GetLastError() == ERROR_ACCESS_DENIED;
    if (!mutex_ && !deniedToUs) return Role::Failed;
    // With the initial-owner flag, a mutex that didn't exist before is ours at once.
    // ERROR_ALREADY_EXISTS means that another process made it and we have just a handle.
    if (!deniedToUs && GetLastError() != ERROR_ALREADY_EXISTS) return becomeFirst() ? Role::First : Role::Failed;

    // The deadline is checked between attempts, and one attempt can itself block for up to
    // kSendTimeoutMs, so the whole may last longer.
    const ULONGLONG deadline = GetTickCount64() + kHandOverPatienceMs;
    for (;;) {
        if (handOver(mine)) return Role::HandedOver;
        if (deniedToUs) {
            // There is no mutex handle to wait on here, so this process can hand over but never
            // take the first one's place.
            Sleep(25);
        } else {
            // The first process may have ended meanwhile: then the mutex is ours.
            const DWORD wait = WaitForSingleObject(mutex_.get(), 25);
            // An abandoned mutex, left by a process that ended without releasing it, passes to us
            // just the same.
            if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) return becomeFirst() ? Role::First : Role::Failed;
        }
        if (GetTickCount64() > deadline) return Role::Failed;
    }
}

bool SingleInstance::becomeFirst() {
    class_.emplace(name_ + L".instance", proc);
    // handOver() and askToQuit() search by this class name and title, so all three must build them
    // alike. `this` reaches proc() through the creation parameters.
    window_.reset(CreateWindowExW(0, class_->name(), name_.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  WindowClass::instance(), this));
    // Run elevated, this process would not receive a hand-off from Explorer's unelevated later
    // processes otherwise. What arrives is checked as any message is.
    if (window_) ChangeWindowMessageFilterEx(window_.get(), WM_COPYDATA, MSGFLT_ALLOW, nullptr);
    return window_ != nullptr;
}

bool SingleInstance::handOver(const InstanceMessage& mine) {
    const std::wstring className = name_ + L".instance";
    HWND first = FindWindowExW(HWND_MESSAGE, nullptr, className.c_str(), name_.c_str());
    if (!first) return false;
    // Explorer gave this process the right to take the foreground; pass it on.
    DWORD firstPid = 0;
    GetWindowThreadProcessId(first, &firstPid);
    // Must come before the send, because the first process acts on the message while the send is
    // still running.
    if (firstPid) AllowSetForegroundWindow(firstPid);
    const std::string payload = encodeInstanceMessage(mine);
    COPYDATASTRUCT data{kMessageTag, static_cast<DWORD>(payload.size()), const_cast<char*>(payload.data())};
    DWORD_PTR taken = 0;
    const LRESULT sent = SendMessageTimeoutW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                             SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendTimeoutMs, &taken);
    // A nonzero result means that the window answered in time; `taken` is the answer from proc().
    // A refusal counts as a failure, and acquire() tries again.
    return sent != 0 && taken == TRUE;
}

void SingleInstance::setReceiver(std::function<void(InstanceMessage)> receiver) {
    receiver_ = std::move(receiver);
    std::vector<InstanceMessage> waiting;
    // The queue is emptied before the receiver runs: a message that arrives during a callback goes
    // straight to receiver_ and can't disturb the loop.
    waiting.swap(pending_);
    for (auto& message : waiting) receiver_(std::move(message));
}

void SingleInstance::setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

SingleInstance::QuitOutcome SingleInstance::askToQuit(const std::wstring& name, DWORD patienceMs) {
    const std::wstring className = name + L".instance";
    HWND first = FindWindowExW(HWND_MESSAGE, nullptr, className.c_str(), name.c_str());
    if (!first) return {};
    DWORD pid = 0;
    GetWindowThreadProcessId(first, &pid);
    // Opened before the request is sent: once the process has ended, its id may be gone or belong
    // to another.
    const UniqueHandle process(pid ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr);
    COPYDATASTRUCT data{kQuitTag, 0, nullptr};
    DWORD_PTR taken = 0;
    SendMessageTimeoutW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                        kSendTimeoutMs, &taken);
    QuitOutcome outcome{true, false};
    // The reply to the request isn't used; the end of the process is what counts. If it couldn't
    // be opened, `ended` stays false although it was running.
    if (process) outcome.ended = WaitForSingleObject(process.get(), patienceMs) == WAIT_OBJECT_0;
    return outcome;
}

void SingleInstance::deliver(InstanceMessage message) {
    if (receiver_) receiver_(std::move(message));
    else pending_.push_back(std::move(message));
}

LRESULT CALLBACK SingleInstance::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        // Messages that come before this one find no object and fall through to DefWindowProcW.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<SingleInstance*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_COPYDATA && self) {
        // Only well-formed messages of our own tag are taken; anything else is refused.
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        if (data && data->dwData == kQuitTag && data->cbData == 0) {
            if (!self->quitHandler_) return FALSE;
            // Runs inside the sender's SendMessageTimeoutW, which stays blocked until the handler
            // returns.
            self->quitHandler_();
            return TRUE;
        }
        if (!data || data->dwData != kMessageTag) return FALSE;
        // The data is valid only while this message is handled, so decoding copies it.
        std::optional<InstanceMessage> message = decodeInstanceMessage(data->lpData, data->cbData);
        if (!message) return FALSE;
        self->deliver(std::move(*message));
        return TRUE;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace hoopsweep::win32
