/*
 * Puts the target list and the free-mode flag behind a mutex each, held for the whole of a method,
 * and brings the overlay window up.
 */
#include "host.h"

#include "window_config.h"

namespace hoopsweep {

std::vector<std::string> HostState::targetsSnapshot() {
    std::lock_guard lock(targetsMutex_);
    // The copy is made before the lock is released, so callers can walk it while other threads
    // change the list.
    return targets_.paths();
}

void HostState::clearTargets() {
    std::lock_guard lock(targetsMutex_);
    targets_.clear();
}

bool HostState::freeMode() {
    std::lock_guard lock(freeModeMutex_);
    return freeMode_;
}

void HostState::setFreeMode(bool enabled) {
    std::lock_guard lock(freeModeMutex_);
    freeMode_ = enabled;
}

bool HostState::toggleFreeMode() {
    std::lock_guard lock(freeModeMutex_);
    freeMode_ = !freeMode_;
    return freeMode_;
}

Window* Host::mainWindow() { return platform.windows.find(kMainWindowLabel); }

void presentOverlay(Window& window, bool unminimize) {
    if (unminimize) (void)window.unminimize();
    (void)window.setFullscreen();
    (void)window.show();
    (void)window.focus();
}

}  // namespace hoopsweep
