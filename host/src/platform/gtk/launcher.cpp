// The program's entry. A second instance (the file manager starts one per selected item)
// only forwards its arguments to the running instance, so this executable links nothing but
// the C library, with libdbus built in (forward.cpp): no C++ runtime, no exceptions, nothing
// more for the loader to map and relocate. The first process loads GIO to become the single
// instance, then the desktop module with the GUI stack.
#include <dlfcn.h>
#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/gtk/forward.h"
#include "platform/gtk/launcher_texts.h"
#include "product.h"

namespace {

using namespace hoopsweep::gtk;

constexpr const char* kIdentifier = HOOPSWEEP_IDENTIFIER;
constexpr const char* kObjectPath = "/com/hoopsweep/installer";
constexpr const char* kCommandLinePath = "/com/hoopsweep/installer/CommandLine";
constexpr char kModuleName[] = "libhoopsweep-desktop.so";

// The desktop module beside this executable. Where this executable is cannot be known without
// /proc/self/exe (no /proc mounted, say): then the module is not looked for anywhere else, since
// a file of that name in the working folder, or on the library path, could be anyone's.
struct ModulePath {
    char text[PATH_MAX + sizeof "/" + sizeof kModuleName];
    bool found = false;

    ModulePath() {
        text[0] = '\0';
        char own[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", own, sizeof own);
        const int error = n < 0 ? errno : ENAMETOOLONG;
        if (n > 0 && static_cast<std::size_t>(n) < sizeof own) {
            own[n] = '\0';
            if (const char* slash = std::strrchr(own, '/')) {
                std::snprintf(text, sizeof text, "%.*s/%s", static_cast<int>(slash - own), own, kModuleName);
                found = true;
                return;
            }
        }
        std::fprintf(stderr,
                     "hoopsweep: cannot tell where this program is (/proc/self/exe: %s), so it cannot load %s "
                     "from its folder\n",
                     n == 0 ? "empty" : std::strerror(error), kModuleName);
    }
};

void* loadModule(const char* module) {
    void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (!handle) std::fprintf(stderr, "hoopsweep: cannot load %s: %s\n", module, dlerror());
    return handle;
}

// `hoopsweep --uninstall`: the running instance is asked to quit, then the desktop module
// removes what the installation wrote and says what it did.
int uninstall(const char* module) {
    if (auto bus = InstanceBus::connect(kIdentifier, kObjectPath); bus && bus->instanceRunning()) {
        std::fputs(kAskingToQuitText, stdout);
        bus->askToQuit();
        const std::time_t deadline = std::time(nullptr) + 10;
        while (bus->instanceRunning() && std::time(nullptr) < deadline) usleep(50 * 1000);
        if (bus->instanceRunning()) std::fputs(kDidNotQuitText, stdout);
    }
    void* handle = loadModule(module);
    if (!handle) return 1;
    using Entry = int (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "hoopsweep_desktop_uninstall"));
    if (!entry) {
        std::fprintf(stderr, "hoopsweep: %s has no uninstall entry\n", module);
        return 1;
    }
    return entry();
}

// The few GIO calls that make this process the single instance, found in GIO once it is
// loaded: a second instance never loads it.
struct Gio {
    decltype(&g_application_new) applicationNew;
    decltype(&g_application_register) registerApplication;
    decltype(&g_application_get_is_remote) isRemote;
    decltype(&g_object_unref) unref;

    bool load() {
        void* gio = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!gio) {
            std::fprintf(stderr, "hoopsweep: cannot load GIO: %s\n", dlerror());
            return false;
        }
        applicationNew = reinterpret_cast<decltype(applicationNew)>(dlsym(gio, "g_application_new"));
        registerApplication = reinterpret_cast<decltype(registerApplication)>(dlsym(gio, "g_application_register"));
        isRemote = reinterpret_cast<decltype(isRemote)>(dlsym(gio, "g_application_get_is_remote"));
        unref = reinterpret_cast<decltype(unref)>(dlsym(gio, "g_object_unref"));
        return applicationNew && registerApplication && isRemote && unref;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // WebDriver starts us with --automation; it is ours, not a path.
    bool automation = false;
    // A desktop action of the application entry ("--action=show"): the running instance
    // does what its tray menu would.
    const char* action = nullptr;
    // The arguments passed on, with room for "--background" and the closing null.
    char** args = static_cast<char**>(std::malloc((static_cast<std::size_t>(argc) + 2) * sizeof(char*)));
    if (!args) return 1;
    int count = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--uninstall") == 0 && argc == 2) {
            const ModulePath module;
            return module.found ? uninstall(module.text) : 1;
        }
        if (i > 0 && std::strcmp(argv[i], "--automation") == 0) automation = true;
        else args[count++] = argv[i];
        if (i > 0 && std::strncmp(argv[i], "--action=", 9) == 0) action = argv[i] + 9;
    }
    args[count] = nullptr;

    if (auto bus = InstanceBus::connect(kIdentifier, kObjectPath)) {
        if (auto status = bus->forward(kCommandLinePath, count, args)) return *status;
    }
    // Nothing runs: there is nothing to quit, and anything else starts out of sight.
    if (action && std::strcmp(action, "quit") == 0) return 0;
    static char background[] = "--background";
    int total = count;
    if (action && *action) {
        args[total++] = background;
        args[total] = nullptr;
    }

    Gio gio{};
    if (!gio.load()) return 1;
    GApplication* app = gio.applicationNew(kIdentifier, G_APPLICATION_HANDLES_COMMAND_LINE);
    GError* error = nullptr;
    if (!gio.registerApplication(app, nullptr, &error)) {
        std::fprintf(stderr, "hoopsweep: cannot register the single instance: %s\n",
                     error ? error->message : "(no reason given)");
        return 1;
    }
    if (gio.isRemote(app)) {
        // Another process became the instance meanwhile: hand everything to it.
        auto bus = InstanceBus::connect(kIdentifier, kObjectPath);
        const auto status = bus ? bus->forward(kCommandLinePath, count, args) : std::nullopt;
        return status.value_or(1);
    }

    // The module must be what brings GTK, WebKit and cairo in: it defines cairo functions of its
    // own ahead of cairo's (software_painting.cpp).
    const ModulePath module;
    if (!module.found) return 1;
    void* handle = loadModule(module.text);
    if (!handle) return 1;
    using Entry = int (*)(GApplication*, int, char**, int);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "hoopsweep_desktop_main"));
    if (!entry) {
        std::fprintf(stderr, "hoopsweep: %s has no entry point\n", module.text);
        return 1;
    }
    const int status = entry(app, total, args, automation ? 1 : 0);
    gio.unref(app);
    return status;
}
