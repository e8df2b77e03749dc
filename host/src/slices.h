// Runs one loop over many independent items on a few threads at once. Meant for loops whose
// items each wait on the system (a file's metadata, say): one thread alone spends most of
// its time entering and leaving the kernel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace hoopsweep {

// Calls `work(begin, end)` on contiguous slices that together cover [0, count) once each.
// Below a few hundred items everything runs here, on the calling thread; above, on up to four
// threads, this one included. Returns once every slice has ended; the first exception a
// slice threw is thrown again here.
template <class Work>
void inSlices(std::size_t count, Work&& work) {
    constexpr std::size_t kSmallestSlice = 512;
    constexpr std::size_t kMostThreads = 4;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min({count / kSmallestSlice, cores, kMostThreads});
    if (threads <= 1) {
        work(std::size_t{0}, count);
        return;
    }
    const std::size_t slice = (count + threads - 1) / threads;
    std::vector<std::exception_ptr> failures(threads);
    const auto run = [&](std::size_t k) {
        try {
            work(k * slice, std::min(count, (k + 1) * slice));
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t k = 1; k < threads; ++k) {
        try {
            helpers.emplace_back(run, k);
        } catch (...) {
            // No thread to spare: this one takes the slice.
            run(k);
        }
    }
    run(0);
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace hoopsweep
