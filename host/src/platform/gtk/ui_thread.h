// Runs work on the GTK main thread: window and web-view calls must happen there,
// while commands run on worker threads.
#pragma once

#include <glib.h>

#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace hoopsweep::gtk {

inline bool onMainThreadNow() { return g_main_context_is_owner(g_main_context_default()); }

// Queues `f` on the main loop and returns at once.
inline void postToMainThread(std::function<void()> f) {
    auto* job = new std::function<void()>(std::move(f));
    g_main_context_invoke_full(
        g_main_context_default(), G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        job, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Runs `f` on the main thread and waits for its result.
template <class F>
auto runOnMainThread(F&& f) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if (onMainThreadNow()) return f();
    auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(f));
    auto result = task->get_future();
    postToMainThread([task] { (*task)(); });
    return result.get();
}

}  // namespace hoopsweep::gtk
