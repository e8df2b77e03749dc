// Argument lists of arbitrary bytes (NUL separates arguments; the first is the executable)
// through intakeArguments, from inside a scratch folder so relative names hit real files, and
// now and then against a second instance's working folder.
// Checks: every listed entry is a full path, names an item that exists, is valid UTF-8 (the
// page sends it back as JSON text), is listed once, came from an argument or the warm-up, and
// describes.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "fakes.h"
#include "fsutil.h"
#include "intake.h"
#include "settings.h"
#include "utf8.h"
#include "warmup.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

namespace {

// The fakes and scratch folder of the unit tests; each input builds a fresh Host on them.
struct World : TestHost {
    World() {
        folders.docs = scratch.dir("Documents");
        scratch.file("Documents/Dunk_Me_1.tmp", 5);
        scratch.file("a.txt", 10);
        scratch.file("b c.pdf", 3000);
        scratch.file("--background");
        scratch.file("caf\xE9.txt");          // a name that is not UTF-8 ...
        scratch.file("caf\xEF\xBF\xBD.txt");  // ... and its sibling spelled with U+FFFD
        scratch.dir("Photos");
        std::filesystem::create_symlink("a.txt", scratch.path() / "link");
        if (::chdir(scratch.path().c_str()) != 0) std::abort();
    }
};

void require(bool condition, const char* what, const std::string& detail = {}) {
    if (condition) return;
    std::fprintf(stderr, "property broken: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(std::move(current));

    // Alternate the onboarding state so the warm-up fallback is reached too.
    saveSettings(world.folders, AppConfig{false, size % 2 == 0});
    Host host(world.platform);
    // Now and then as a second instance would hand it over, with its own working folder.
    const std::string base = size % 3 == 0 ? utf8FromPath(world.scratch.path() / "Documents") : "";
    intakeArguments(host, args, base);

    // Each argument as given or trimmed, made full from the folder it was given in.
    const std::string from = base.empty() ? utf8FromPath(world.scratch.path()) : base;
    const auto full = [&](const std::string& path) { return utf8FromPath(pathFromUtf8(from) / pathFromUtf8(path)); };
    std::set<std::string> allowed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i].starts_with("--")) continue;
        if (!args[i].empty()) allowed.insert(full(args[i]));
        if (auto path = candidatePath(args[i]); path && !path->empty()) allowed.insert(full(*path));
    }
    for (std::string_view name : kWarmUpFileNames) allowed.insert(utf8FromPath(*world.folders.docs / name));

    const std::vector<std::string> listed = host.state.targetsSnapshot();
    require(std::set<std::string>(listed.begin(), listed.end()).size() == listed.size(), "listed once");
    for (const std::string& path : listed) {
        require(allowed.contains(path), "came from an argument or the warm-up", path);
        require(pathFromUtf8(path).is_absolute(), "a full path", path);
        require(sanitizeUtf8(path) == path, "valid UTF-8", path);
        require(pathExists(path), "names an existing item", path);
    }
    for (const FileInfo& info : describeTargets(host)) (void)toJson(info).dump();  // strict: throws on bad UTF-8
    return 0;
}
