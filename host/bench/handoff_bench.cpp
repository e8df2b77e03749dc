// Wall time of a second instance, from exec to exit, while the first process runs.
// Usage: handoff_bench <hoopsweep> <rounds> <path>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Forks and waits for one child per round, taking the time from just before the fork until waitpid
// returns, then prints the median and the maximum. The first child that fails ends the run with
// exit code 1, before any figure is printed.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <hoopsweep> <rounds> <path>\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[2]);
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(argv[1], argv[1], argv[3], static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit skips the exit handlers and stdio buffers
            // copied from the parent.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "second instance failed (status %d)\n", status);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    // An even count gives the upper middle value: of 4 sorted times, index 2, the third.
    std::printf("later_process_handoff_median: %.2f ms\n", times[times.size() / 2]);
    std::printf("later_process_handoff_max: %.2f ms\n", times.back());
    return 0;
}
