// One process per session: a named mutex decides who is first, and a message-only window
// in the first process receives each second instance's arguments and working directory.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/handles.h"

namespace hoopsweep::win32 {

struct InstanceMessage {
    std::vector<std::wstring> args;
    std::wstring workingDirectory;
    bool operator==(const InstanceMessage&) const = default;
};

// The WM_COPYDATA payload: a tag, the count, then each text as its length and its UTF-16 units.
std::string encodeInstanceMessage(const InstanceMessage& message);
// Empty unless the bytes are exactly one well-formed message.
std::optional<InstanceMessage> decodeInstanceMessage(const void* data, std::size_t size);

// The process's own argument list as the system split it, and its working directory.
InstanceMessage currentProcessMessage();

class SingleInstance {
public:
    enum class Role { First, HandedOver, Failed };

    // `name` is the program's identifier; the mutex lives in the session namespace.
    explicit SingleInstance(std::wstring name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Either takes the guard (and starts listening) or hands `mine` to the first process.
    Role acquire(const InstanceMessage& mine);

    // Receives second instances' messages on the thread that called acquire(). Messages that
    // arrived before a receiver was set are delivered to it at once, in order.
    void setReceiver(std::function<void(InstanceMessage)> receiver);

    // What the first process does when another asks it to quit (an uninstallation).
    void setQuitHandler(std::function<void()> handler);

    struct QuitOutcome {
        bool wasRunning = false;
        bool ended = false;
    };
    // Asks the first process of `name`, if one runs, to quit, and waits up to `patienceMs`
    // for it to end.
    static QuitOutcome askToQuit(const std::wstring& name, DWORD patienceMs);

private:
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    bool becomeFirst();
    bool handOver(const InstanceMessage& mine);
    void deliver(InstanceMessage message);

    std::wstring name_;
    UniqueHandle mutex_;
    std::optional<WindowClass> class_;
    UniqueWindow window_;
    std::vector<InstanceMessage> pending_;
    std::function<void(InstanceMessage)> receiver_;
    std::function<void()> quitHandler_;
};

}  // namespace hoopsweep::win32
