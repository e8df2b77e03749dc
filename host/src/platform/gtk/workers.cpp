#include "platform/gtk/workers.h"

#include <atomic>
#include <memory>

#include "platform/gtk/main_thread.h"

namespace hoopsweep::gtk {

CommandWorkers::CommandWorkers(int threads) {
    pool_ = g_thread_pool_new(
        [](gpointer data, gpointer) {
            std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(data));
            (*job)();
        },
        nullptr, threads, FALSE, nullptr);
}

CommandWorkers::~CommandWorkers() { stop(); }

void CommandWorkers::push(std::function<void()> job) {
    if (stopping_ || !pool_) return;
    g_thread_pool_push(pool_, new std::function<void()>(std::move(job)), nullptr);
}

void CommandWorkers::stop() {
    if (!pool_) return;
    stopping_ = true;
    struct Join {
        GThreadPool* pool;
        std::atomic<bool> done{false};
    } join{pool_};
    // Joined from another thread: a job may be waiting for the main loop, which must keep
    // turning until the last job has ended.
    GThread* joiner = g_thread_new(
        "hoopsweep-join",
        [](gpointer data) -> gpointer {
            auto* j = static_cast<Join*>(data);
            g_thread_pool_free(j->pool, FALSE, TRUE);
            // Queued after everything the jobs posted, so those have run when this runs.
            postToMainThread([j] { j->done = true; });
            return nullptr;
        },
        &join);
    while (!join.done) g_main_context_iteration(nullptr, TRUE);
    g_thread_join(joiner);
    pool_ = nullptr;
}

}  // namespace hoopsweep::gtk
