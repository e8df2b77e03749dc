// The program's entry. A later start (the file manager starts one per selected item)
// only forwards its arguments to the running instance, so this file links nothing
// but GIO; the first process loads the desktop module with the GUI stack.
#include <dlfcn.h>
#include <gio/gio.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kIdentifier = "com.hoopsweep.installer";
constexpr const char* kModuleName = "libhoopsweep-desktop.so";

std::string ownDirectory() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.find_last_of('/'));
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
