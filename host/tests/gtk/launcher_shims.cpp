// Stand-ins for the launcher test (launcher_test.cpp), each built as a shared library.
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#if defined(HOOPSWEEP_NO_PROC_SELF_EXE)
// Preloaded: /proc/self/exe cannot be read, as where /proc is not mounted.
namespace {
bool refused(const char* path) {
    if (strcmp(path, "/proc/self/exe") != 0) return false;
    errno = ENOENT;
    return true;
}
}  // namespace

extern "C" ssize_t readlink(const char* path, char* buffer, size_t size) {
    if (refused(path)) return -1;
    static auto* real = reinterpret_cast<ssize_t (*)(const char*, char*, size_t)>(dlsym(RTLD_NEXT, "readlink"));
    return real(path, buffer, size);
}

// The fortified name the launcher's readlink calls compile to.
extern "C" ssize_t __readlink_chk(  // NOLINT(bugprone-reserved-identifier)
    const char* path, char* buffer, size_t size, size_t) {
    return readlink(path, buffer, size);
}
#else
// Planted in the working folder under the desktop module's name: says it was loaded.
namespace {
void mark() {
    if (FILE* f = fopen("loaded-from-the-working-folder", "w")) fclose(f);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int hoopsweep_desktop_main(void*, int, char**, int) {
    mark();
    return 0;
}

extern "C" __attribute__((visibility("default"))) int hoopsweep_desktop_uninstall() {
    mark();
    return 0;
}
#endif
