// Where the overlay comes up: on the monitor under the pointer (where the file manager the
// selection came from is), at that monitor's scale.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

namespace hoopsweep::win32 {

struct MonitorArea {
    RECT monitor;
    RECT work;  // without the taskbar
    UINT dpi = 96;
};

// The monitor holding the pointer; else the one nearest to it (the pointer may sit in a gap
// between monitors of different sizes). None only when there is no monitor.
std::optional<std::size_t> monitorUnderPointer(const std::vector<MonitorArea>& monitors, POINT pointer);

// The whole monitor when fullscreen; else `width` x `height` logical pixels at the monitor's
// scale, centred in its work area or at its top-left corner.
RECT overlayRect(const MonitorArea& area, bool fullscreen, int width, int height, bool centered);

// The monitors as the system has them now.
std::vector<MonitorArea> currentMonitors();

}  // namespace hoopsweep::win32
