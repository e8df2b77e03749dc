/*
 * Reports the process id and runs work on a short-lived thread with a chosen stack size.
 */
#include "process.h"

#include <pthread.h>
#include <unistd.h>

namespace hoopsweep {

unsigned long processId() { return static_cast<unsigned long>(getpid()); }

// Blocks until the work ends, so the thread can borrow `work` by pointer. False means the thread
// was not created and the work never ran.
bool runOnThreadWithStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackBytes);
    pthread_t thread;
    const int rc = pthread_create(
        &thread, &attr,
        [](void* p) -> void* {
            (*static_cast<const std::function<void()>*>(p))();
            return nullptr;
        },
        const_cast<std::function<void()>*>(&work));
    pthread_attr_destroy(&attr);
    if (rc != 0) return false;
    pthread_join(thread, nullptr);
    return true;
}

}  // namespace hoopsweep
