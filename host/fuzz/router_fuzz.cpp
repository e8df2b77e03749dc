// One page call through the router on fakes: the command name up to the first newline,
// the JSON argument text after it. The whole input is also read as a posted bridge message.
// Checks what must hold whatever the page sends: the reply is ASCII-only script, nothing
// outside the target list reaches the bin, and the settings file always reads back whole.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "bridge.h"
#include "fakes.h"
#include "intake.h"
#include "settings.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;

namespace {

// The fakes and scratch folder of the unit tests; each input builds a fresh Host on them.
struct World : TestHost {
    std::vector<std::string> listed;

    World() {
        folders.docs = scratch.dir("Documents");
        listed = {"exe", scratch.file("a.txt", 10).string(), scratch.file("rapport final.pdf", 3000).string(),
                  scratch.dir("Photos").string()};
    }
};

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

bool asciiOnly(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string name;
    Json args;
    if (auto call = parseBridgeMessage(input)) {
        name = std::move(call->cmd);
        args = std::move(call->args);
    } else {
        const std::size_t newline = input.find('\n');
        name = input.substr(0, newline);
        const std::string_view argText =
            newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
        args = Json::parse(argText, nullptr, false);
        if (args.is_discarded()) args = Json(std::string(argText));
    }

    Host host(world.platform);
    intakeArguments(host, world.listed);
    world.bin.moved.clear();
    world.events.emitted.clear();

    const CommandResult result = dispatch(host, name, args);
    require(asciiOnly(replyScript(7, result)), "reply script is ASCII");
    for (const std::string& path : world.bin.moved)
        require(std::find(world.listed.begin() + 1, world.listed.end(), path) != world.listed.end(),
                "only listed paths reach the bin");

    const auto file = *world.folders.roaming / "Hoopsweep" / "settings.json";
    if (std::ifstream in{file, std::ios::binary}) {
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        require(parseSettings(text).has_value(), "the settings file reads back whole");
    }
    return 0;
}
