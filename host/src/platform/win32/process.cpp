/*
 * Gives the process id and runs work on a thread with a chosen stack size, blocking the caller
 * until it ends.
 */
#include "process.h"

#include <windows.h>

#include "platform/win32/handles.h"

namespace hoopsweep {

unsigned long processId() { return GetCurrentProcessId(); }

// The thread receives only the address of work, which stays valid because this call waits. False
// means the thread could not be created and work never ran.
bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& work) {
    const win32::UniqueHandle thread(CreateThread(
        nullptr, stackBytes,
        [](LPVOID p) -> DWORD {
            (*static_cast<const std::function<void()>*>(p))();
            return 0;
        },
        const_cast<std::function<void()>*>(&work), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread) return false;
    WaitForSingleObject(thread.get(), INFINITE);
    return true;
}

}  // namespace hoopsweep
