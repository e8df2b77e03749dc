#include "worker_pool.h"

#include <atomic>
#include <cstdio>
#include <exception>

namespace hoopsweep {
namespace {

// A job's exception must not end the program: it is written to the standard error, and the
// worker goes on with the next job. Jobs that owe someone an answer catch their own first.
void runCaught(const std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hoopsweep: a background job failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "hoopsweep: a background job failed\n");
    }
}

}  // namespace

WorkerPool::WorkerPool(std::size_t maxThreads) : maxThreads_(maxThreads == 0 ? 1 : maxThreads) {}

WorkerPool::~WorkerPool() {
    bool finishing = false;
    {
        std::lock_guard lock(mutex_);
        finishing = finishing_;
    }
    if (!finishing) finish(nullptr);
    join();
}

void WorkerPool::push(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (finishing_) return;
    jobs_.push_back(std::move(job));
    // A woken worker stays counted in idle_ until it has the lock again. With one idle worker, a
    // first job only wakes it; a second pushed before it reacts gives 1 < 2 and starts another
    // thread.
    if (idle_ < jobs_.size() && threads_.size() < maxThreads_) {
        ++running_;
        threads_.emplace_back([this] { work(); });
    } else {
        wake_.notify_one();
    }
}

void WorkerPool::finish(std::function<void()> whenDone) {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
        if (running_ > 0) {
            whenDone_ = std::move(whenDone);
            wake_.notify_all();
            return;
        }
    }
    if (whenDone) whenDone();
}

void WorkerPool::stop(const std::function<void(std::function<void()>)>& post, const std::function<void()>& turnUiLoop) {
    std::atomic<bool> done{false};
    // Posted after everything the jobs posted, so those have run when this has.
    finish([&post, &done] { post([&done] { done = true; }); });
    while (!done) turnUiLoop();
    join();
}

void WorkerPool::join() {
    // The destructor joins again after stop(); joinable() skips threads already joined.
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!jobs_.empty()) {
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            runCaught(job);
            job = nullptr;  // what the job holds goes before the pool is told it ended
            lock.lock();
            continue;
        }
        if (finishing_) break;
        ++idle_;
        wake_.wait(lock, [this] { return finishing_ || !jobs_.empty(); });
        --idle_;
    }
    if (--running_ == 0 && whenDone_) {
        std::function<void()> whenDone = std::move(whenDone_);
        lock.unlock();
        whenDone();
    }
}

}  // namespace hoopsweep
