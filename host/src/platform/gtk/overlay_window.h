// The one overlay window "main": undecorated, above the others, transparent, on the pointer's
// monitor.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string_view>

#include "page_host.h"
#include "platform/seam.h"

namespace hoopsweep::gtk {

class GtkOverlayWindow : public Window {
public:
    explicit GtkOverlayWindow(GtkWindow* window) : window_(window) {}
    Outcome show() override;
    Outcome hide() override;
    Outcome setFullscreen() override;
    Outcome unminimize() override;
    Outcome focus() override;
    std::optional<bool> isVisible() override;

private:
    GtkWindow* window_;
};

class GtkWindows : public WindowRegistry {
public:
    std::unique_ptr<GtkOverlayWindow> main;
    Window* find(std::string_view label) override;
};

// The window as kMainWindow describes it, holding `content`, not yet shown; its showings are
// told to the page host.
GtkWindow* createOverlayWindow(GtkWidget* content, PageHost& page);
// Once the page is on its way (the web process starts meanwhile): the icon, then the window
// shown when kMainWindow says so.
void finishOverlayWindow(GtkWindow* window, PageHost& page);

}  // namespace hoopsweep::gtk
