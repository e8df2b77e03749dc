// The page's commands run on a few worker threads, so that disk work never stalls the
// window. A job may wait for the main loop (window calls run there) and posts its answer to it.
#pragma once

#include <glib.h>

#include <functional>

namespace hoopsweep::gtk {

class CommandWorkers {
public:
    explicit CommandWorkers(int threads);
    ~CommandWorkers();
    CommandWorkers(const CommandWorkers&) = delete;
    CommandWorkers& operator=(const CommandWorkers&) = delete;

    // On the main thread. A job pushed once stopping has begun is dropped.
    void push(std::function<void()> job);

    // On the main thread, once its loop has ended: waits for every job pushed so far, and for
    // everything those jobs posted to the main loop, turning the loop meanwhile. Afterwards
    // nothing the jobs use can be reached from another thread.
    void stop();

private:
    GThreadPool* pool_ = nullptr;
    bool stopping_ = false;
};

}  // namespace hoopsweep::gtk
