// A few threads for the page's commands, so that disk work never stalls the UI thread. A
// job may wait for the UI thread (window calls run there) and posts its answer to it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hoopsweep {

class WorkerPool {
public:
    // Threads start as jobs arrive, never more than `maxThreads`.
    explicit WorkerPool(std::size_t maxThreads);
    // Finishes every queued job, then joins; see stop() for jobs that wait on the UI thread.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Any thread. A job pushed once finishing has begun is dropped.
    void push(std::function<void()> job);

    // On the UI thread, once its loop has ended: takes no more jobs and waits for every job
    // pushed so far and for everything those jobs posted (with `post`) to the UI loop,
    // turning the loop with `turnUiLoop` meanwhile, since a job may be waiting for it.
    void stop(const std::function<void(std::function<void()>)>& post, const std::function<void()>& turnUiLoop);

private:
    // Takes no more jobs; `whenDone` runs once every job pushed so far has ended: on the last
    // worker on its way out, or here when none is running.
    void finish(std::function<void()> whenDone);
    void join();
    void work();

    const std::size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    std::size_t running_ = 0;  // threads not yet on their way out
    bool finishing_ = false;
    std::function<void()> whenDone_;
};

}  // namespace hoopsweep
