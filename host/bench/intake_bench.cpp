// Intake and description of many paths at once, as when a whole folder's items are
// dunked: prints one figure per line, `name: value unit`.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands.h"
#include "intake.h"
#include "settings.h"
#include "../tests/fakes.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

int main() {
    // The item files are made once, outside the timed stretch, and shared by the three sizes and
    // their rounds.
    ScratchDir scratch;
    std::vector<std::string> all;
    all.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        all.push_back(scratch.file("files/item " + std::to_string(i) + ".txt", i % 5000).string());

    for (std::size_t n : {1000u, 5000u, 10000u}) {
        double best = 1e18;
        // The smallest of five times is kept, since other work on the machine can only lengthen a
        // round.
        for (int round = 0; round < 5; ++round) {
            // A fresh host per round starts with an empty target list; on a reused one the same
            // paths would be turned away as duplicates and the work timed would differ.
            TestHost t;
            saveSettings(t.folders, AppConfig{true, true});
            std::vector<std::string> args{"exe"};
            args.insert(args.end(), all.begin(), all.begin() + static_cast<long>(n));
            const auto start = std::chrono::steady_clock::now();
            intakeArguments(t.host, args);
            const auto infos = describeTargets(t.host);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // One record per path is expected, "exe" not counted, so a run that drops items fails
            // instead of printing a flattering time.
            if (infos.size() != n) {
                std::fprintf(stderr, "expected %zu records, got %zu\n", n, infos.size());
                return 1;
            }
            best = std::min(best, ms);
        }
        std::printf("intake_describe_%zu_paths: %.2f ms\n", n, best);
    }
    return 0;
}
