/*
 * Turns the start-up arguments into a filled target list, a tray and a window state. setupHook
 * runs the sequence: intake, then the tray, then window operations picked from the flags and the
 * saved settings. Building the context stands apart, and its failures end the process instead of
 * returning an Outcome.
 */
#include "lib/app.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "host.h"
#include "intake.h"
#include "process.h"
#include "settings.h"
#include "tray.h"

namespace hoopsweep {

LaunchFlags launchFlags(const std::vector<std::string>& args) {
    // Only the path test skips index 0; "--background" is matched there too. Whatever does not
    // start with two dashes counts as a path, so "-" or an empty string does, whether or not it
    // names an item.
    LaunchFlags flags;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--background") flags.background = true;
        if (i >= 1 && (a.size() < 2 || a.compare(0, 2, "--") != 0)) flags.hasPathArguments = true;
    }
    return flags;
}

std::vector<WindowOp> startWindowOps(const LaunchFlags& flags, bool isInstalled) {
    // Path arguments win over --background. An installed program started with neither gets an
    // empty list, which leaves the window as it is.
    if (flags.hasPathArguments) return {WindowOp::Fullscreen, WindowOp::Show};
    if (flags.background) return {WindowOp::Hide};
    if (!isInstalled) return {WindowOp::Show};
    return {};
}

Outcome setupHook(Host& host, const std::vector<std::string>& args) {
    intakeArguments(host, args);
    const LaunchFlags flags = launchFlags(args);
    // A tray failure returns before any window operation, with the arguments already taken in.
    if (Outcome built = buildTray(host); !built) return built;
    const bool installed = loadSettings(host.platform.folders).is_installed;
    Window* window = host.mainWindow();
    if (!window) return {};
    for (WindowOp op : startWindowOps(flags, installed)) {
        switch (op) {
            case WindowOp::Fullscreen: (void)window->setFullscreen(); break;
            case WindowOp::Show: (void)window->show(); break;
            case WindowOp::Hide: (void)window->hide(); break;
        }
    }
    return {};
}

void startupFailure(const std::string& message) {
    std::fprintf(stderr, "hoopsweep: %s\n", message.c_str());
    std::fflush(stderr);
    std::exit(1);
}

namespace {

struct ContextJob {
    bool panicked = false;
    std::string what;
};

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

}  // namespace

void buildContextOnLargeStack(const std::function<void()>& build) {
    ContextJob job;
    const bool ran = runOnThreadWithStack(kContextStack, [&] {
        // An exception leaving a thread's function would terminate the process, so it is recorded
        // in `job` and reported after the run.
        try {
            build();
        } catch (const std::exception& e) {
            job.panicked = true;
            job.what = e.what();
        } catch (...) {
            job.panicked = true;
        }
    });
    if (!ran) startupFailure("unable to create thread with 8MiB stack");
    if (job.panicked) {
        std::fprintf(stderr, "hoopsweep: the generated application context panicked during creation%s%s\n",
                     job.what.empty() ? "" : ": ", job.what.c_str());
        std::fflush(stderr);
        std::exit(101);
    }
}

}  // namespace hoopsweep
