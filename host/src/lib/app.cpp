#include "lib/app.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#include "commands.h"
#include "intake.h"
#include "settings.h"
#include "tray.h"

namespace hoopsweep {

LaunchFlags launchFlags(const std::vector<std::string>& args) {
    LaunchFlags flags;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--background") flags.background = true;
        if (i >= 1 && (a.size() < 2 || a.compare(0, 2, "--") != 0)) flags.hasPathArguments = true;
    }
    return flags;
}

std::vector<WindowOp> startWindowOps(const LaunchFlags& flags, bool isInstalled) {
    if (flags.hasPathArguments) return {WindowOp::Fullscreen, WindowOp::Show};
    if (flags.background) return {WindowOp::Hide};
    if (!isInstalled) return {WindowOp::Show};
    return {};
}

MaybeError setupHook(Host& host, const std::vector<std::string>& args) {
    intakeArguments(host, args);
    const LaunchFlags flags = launchFlags(args);
    if (MaybeError error = buildTray(host)) return error;
    const bool installed = loadSettings(host.platform.folders).is_installed;
    Window* window = host.mainWindow();
    if (!window) return std::nullopt;
    for (WindowOp op : startWindowOps(flags, installed)) {
        switch (op) {
            case WindowOp::Fullscreen: window->setFullscreen(); break;
            case WindowOp::Show: window->show(); break;
            case WindowOp::Hide: window->hide(); break;
        }
    }
    return std::nullopt;
}

void startupFailure(const std::string& message) {
    std::fprintf(stderr, "hoopsweep: %s\n", message.c_str());
    std::fflush(stderr);
    std::exit(1);
}

namespace {

struct ContextJob {
    const std::function<void()>* build;
    bool panicked = false;
    std::string what;
};

void runJob(ContextJob* job) {
    try {
        (*job->build)();
    } catch (const std::exception& e) {
        job->panicked = true;
        job->what = e.what();
    } catch (...) {
        job->panicked = true;
    }
}

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

}  // namespace

void buildContextOnLargeStack(const std::function<void()>& build) {
    ContextJob job{&build, false, {}};
#ifdef _WIN32
    HANDLE thread = CreateThread(
        nullptr, kContextStack,
        [](LPVOID p) -> DWORD {
            runJob(static_cast<ContextJob*>(p));
            return 0;
        },
        &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) startupFailure("unable to create thread with 8MiB stack");
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
#else
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kContextStack);
    pthread_t thread;
    const int rc = pthread_create(
        &thread, &attr,
        [](void* p) -> void* {
            runJob(static_cast<ContextJob*>(p));
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attr);
    if (rc != 0) startupFailure("unable to create thread with 8MiB stack");
    pthread_join(thread, nullptr);
#endif
    if (job.panicked) {
        std::fprintf(stderr, "hoopsweep: the generated application context panicked during creation%s%s\n",
                     job.what.empty() ? "" : ": ", job.what.c_str());
        std::fflush(stderr);
        std::exit(101);
    }
}

}  // namespace hoopsweep
