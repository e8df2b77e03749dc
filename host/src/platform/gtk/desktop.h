// The Linux program: the first process, from its window to its exit.
#pragma once

#include <gio/gio.h>

extern "C" {
// Entry of the desktop module; the launcher calls it in the first process only, with the
// application already registered as the single instance.
HOOPSWEEP_EXPORT int hoopsweep_desktop_main(GApplication* app, int argc, char** argv, int automation);
}
