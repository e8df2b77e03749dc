// The program's entry. A later start (the file manager starts one per selected item)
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

namespace {

constexpr const char* kIdentifier = "com.hoopsweep.installer";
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

// Fast path for a later process: when the instance's bus name is already owned, hand the
// argument list and working directory straight to it (the application's CommandLine
// method) without the full application set-up. Empty when this process must go the
// ordinary way (no bus, no running instance, or the instance is not answering yet).
std::optional<int> forwardToRunningInstance(int argc, char** argv) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return std::nullopt;
    std::optional<int> status;
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", kIdentifier), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean hasOwner = FALSE;
    if (owned) {
        g_variant_get(owned, "(b)", &hasOwner);
        g_variant_unref(owned);
    }
    if (hasOwner) {
        GVariantBuilder arguments;
        g_variant_builder_init(&arguments, G_VARIANT_TYPE("aay"));
        for (int i = 0; i < argc; ++i) g_variant_builder_add_value(&arguments, g_variant_new_bytestring(argv[i]));
        GVariantBuilder platform;
        g_variant_builder_init(&platform, G_VARIANT_TYPE("a{sv}"));
        gchar* cwd = g_get_current_dir();
        g_variant_builder_add(&platform, "{sv}", "cwd", g_variant_new_bytestring(cwd));
        g_free(cwd);
        GVariant* reply = g_dbus_connection_call_sync(
            bus, kIdentifier, kObjectPath, "org.gtk.Application", "CommandLine",
            g_variant_new("(oaaya{sv})", kCommandLinePath, &arguments, &platform), G_VARIANT_TYPE("(i)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply) {
            gint code = 0;
            g_variant_get(reply, "(i)", &code);
            g_variant_unref(reply);
            status = code;
        }
    }
    g_object_unref(bus);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // WebDriver starts us with --automation; it is ours, not a path.
    bool automation = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--automation") == 0) automation = true;
        else args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    const int count = static_cast<int>(args.size()) - 1;

    if (auto status = forwardToRunningInstance(count, args.data())) return *status;

    GApplication* app = g_application_new(kIdentifier, G_APPLICATION_HANDLES_COMMAND_LINE);
    GError* error = nullptr;
    if (!g_application_register(app, nullptr, &error)) {
        std::fprintf(stderr, "hoopsweep: cannot register the single instance: %s\n", error->message);
        g_error_free(error);
        g_object_unref(app);
        return 1;
    }
    if (g_application_get_is_remote(app)) {
        // Hand the whole argument list and working directory to the running instance.
        const int status = g_application_run(app, count, args.data());
        g_object_unref(app);
        return status;
    }

    const std::string module = ownDirectory() + "/" + kModuleName;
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
    const int status = entry(app, count, args.data(), automation ? 1 : 0);
    g_object_unref(app);
    return status;
}
