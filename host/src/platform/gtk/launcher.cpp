// The program's entry. A second instance (the file manager starts one per selected item)
// only forwards its arguments to the running instance, so this file links nothing
// but GIO; the first process loads the desktop module with the GUI stack.
#include <dlfcn.h>
#include <gio/gio.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/gptr.h"
#include "product.h"

namespace {

using namespace hoopsweep::gtk;

constexpr const char* kIdentifier = HOOPSWEEP_IDENTIFIER;
constexpr const char* kObjectPath = "/com/hoopsweep/installer";
constexpr const char* kCommandLinePath = "/com/hoopsweep/installer/CommandLine";
constexpr const char* kModuleName = "libhoopsweep-desktop.so";

std::string ownDirectory() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.find_last_of('/'));
}

bool nameOwned(GDBusConnection* bus) {
    const GVariantPtr owned(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", kIdentifier), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    gboolean hasOwner = FALSE;
    if (owned) g_variant_get(owned.get(), "(b)", &hasOwner);
    return hasOwner;
}

// The launch's activation token, under the names GLib's platform data gives it: a desktop
// that guards focus lets the running instance take it with this token, as if this process
// had opened the window itself.
void addActivationToken(GVariantBuilder& platform) {
    const char* token = g_getenv("XDG_ACTIVATION_TOKEN");
    const char* startupId = g_getenv("DESKTOP_STARTUP_ID");
    if (token && g_utf8_validate(token, -1, nullptr))
        g_variant_builder_add(&platform, "{sv}", "activation-token", g_variant_new_string(token));
    if (startupId && g_utf8_validate(startupId, -1, nullptr))
        g_variant_builder_add(&platform, "{sv}", "desktop-startup-id", g_variant_new_string(startupId));
}

// Hands the argument list, working directory and activation token straight to the running
// instance (the application's CommandLine method), without the full application set-up.
std::optional<int> forward(GDBusConnection* bus, int argc, char** argv) {
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("aay"));
    for (int i = 0; i < argc; ++i) g_variant_builder_add_value(&arguments, g_variant_new_bytestring(argv[i]));
    GVariantBuilder platform;
    g_variant_builder_init(&platform, G_VARIANT_TYPE("a{sv}"));
    const GText cwd(g_get_current_dir());
    g_variant_builder_add(&platform, "{sv}", "cwd", g_variant_new_bytestring(cwd.get()));
    addActivationToken(platform);
    const GVariantPtr reply(
        g_dbus_connection_call_sync(bus, kIdentifier, kObjectPath, "org.gtk.Application", "CommandLine",
                                    g_variant_new("(oaaya{sv})", kCommandLinePath, &arguments, &platform),
                                    G_VARIANT_TYPE("(i)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    if (!reply) return std::nullopt;
    gint code = 0;
    g_variant_get(reply.get(), "(i)", &code);
    return code;
}

// Fast path for a second instance: when the instance's bus name is already owned, forward to
// it. Empty when this process must go the ordinary way (no bus, no running instance, or
// the instance is not answering yet).
std::optional<int> forwardToRunningInstance(int argc, char** argv) {
    const GRef<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus || !nameOwned(bus.get())) return std::nullopt;
    return forward(bus.get(), argc, argv);
}

// `hoopsweep --uninstall`: the running instance is asked to quit, then the desktop module
// removes what the installation wrote and says what it did.
int uninstall(const std::string& module) {
    if (const GRef<GDBusConnection> bus{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)}) {
        if (nameOwned(bus.get())) {
            std::printf("Hoopsweep est en cours d'exécution : il est prié de quitter.\n");
            // The reply says nothing we need.
            (void)GVariantPtr(g_dbus_connection_call_sync(bus.get(), kIdentifier, kObjectPath, "org.gtk.Actions",
                                                          "Activate",
                                                          g_variant_new("(sava{sv})", "quit", nullptr, nullptr),
                                                          nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
            const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
            while (nameOwned(bus.get()) && g_get_monotonic_time() < deadline) g_usleep(50 * 1000);
            if (nameOwned(bus.get())) std::printf("Hoopsweep ne s'est pas arrêté ; la désinstallation continue.\n");
        }
    }
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "hoopsweep: cannot load %s: %s\n", module.c_str(), dlerror());
        return 1;
    }
    using Entry = int (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "hoopsweep_desktop_uninstall"));
    if (!entry) {
        std::fprintf(stderr, "hoopsweep: %s has no uninstall entry\n", module.c_str());
        return 1;
    }
    return entry();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string module = ownDirectory() + "/" + kModuleName;
    // WebDriver starts us with --automation; it is ours, not a path.
    bool automation = false;
    // A desktop action of the application entry ("--action=show"): the running instance
    // does what its tray menu would.
    std::string action;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--uninstall") == 0 && argc == 2) return uninstall(module);
        if (i > 0 && std::strcmp(argv[i], "--automation") == 0) automation = true;
        else args.push_back(argv[i]);
        if (i > 0 && std::strncmp(argv[i], "--action=", 9) == 0) action = argv[i] + 9;
    }
    const int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    if (auto status = forwardToRunningInstance(count, args.data())) return *status;
    // Nothing runs: there is nothing to quit, and anything else starts out of sight.
    if (action == "quit") return 0;
    static char background[] = "--background";
    if (!action.empty()) args.insert(args.end() - 1, background);
    const int total = static_cast<int>(args.size()) - 1;

    const GRef<GApplication> app(g_application_new(kIdentifier, G_APPLICATION_HANDLES_COMMAND_LINE));
    GErrorPtr error;
    if (!g_application_register(app.get(), nullptr, out(error))) {
        std::fprintf(stderr, "hoopsweep: cannot register the single instance: %s\n", error->message);
        return 1;
    }
    if (g_application_get_is_remote(app.get())) {
        // Another process became the instance meanwhile: hand everything to it.
        GDBusConnection* bus = g_application_get_dbus_connection(app.get());
        return forward(bus, count, args.data()).value_or(1);
    }

    // The module must be what brings GTK, WebKit and cairo in: it defines cairo functions of its
    // own ahead of cairo's (software_painting.cpp).
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "hoopsweep: cannot load %s: %s\n", module.c_str(), dlerror());
        return 1;
    }
    using Entry = int (*)(GApplication*, int, char**, int);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "hoopsweep_desktop_main"));
    if (!entry) {
        std::fprintf(stderr, "hoopsweep: %s has no entry point\n", module.c_str());
        return 1;
    }
    return entry(app.get(), total, args.data(), automation ? 1 : 0);
}
