#include "platform/win32/placement.h"

#include "platform/win32/system_library.h"

namespace hoopsweep::win32 {
namespace {

long long squaredDistance(const RECT& r, POINT p) {
    // Right and bottom edges lie outside a monitor's rectangle.
    const long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - (r.right - 1) : 0;
    const long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - (r.bottom - 1) : 0;
    return dx * dx + dy * dy;
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    MonitorArea area{info.rcMonitor, info.rcWork, 96};
    using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto dpiFor = systemFunction<DpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (dpiFor && SUCCEEDED(dpiFor(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && x) area.dpi = x;
    auto* monitors = reinterpret_cast<std::vector<MonitorArea>*>(list);
    // The primary monitor first: it wins a tie.
    if (info.dwFlags & MONITORINFOF_PRIMARY) monitors->insert(monitors->begin(), area);
    else monitors->push_back(area);
    return TRUE;
}

}  // namespace

std::optional<std::size_t> monitorUnderPointer(const std::vector<MonitorArea>& monitors, POINT pointer) {
    std::optional<std::size_t> best;
    long long bestDistance = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const long long d = squaredDistance(monitors[i].monitor, pointer);
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

RECT overlayRect(const MonitorArea& area, bool fullscreen, int width, int height, bool centered) {
    if (fullscreen) return area.monitor;
    const RECT& work = area.work;
    const int w = MulDiv(width, static_cast<int>(area.dpi), 96);
    const int h = MulDiv(height, static_cast<int>(area.dpi), 96);
    const int x = centered ? work.left + (work.right - work.left - w) / 2 : work.left;
    const int y = centered ? work.top + (work.bottom - work.top - h) / 2 : work.top;
    return RECT{x, y, x + w, y + h};
}

std::vector<MonitorArea> currentMonitors() {
    std::vector<MonitorArea> monitors;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

}  // namespace hoopsweep::win32
