// The one overlay window "main": undecorated, topmost, transparent, per-monitor DPI aware.
#pragma once

#include <windows.h>

#include "platform/seam.h"
#include "platform/win32/shell.h"

namespace hoopsweep::win32 {

class WebView;

class OverlayWindow : public Window {
public:
    explicit OverlayWindow(UiThread& ui) : ui_(ui) {}
    ~OverlayWindow() override = default;

    // Creates the window, not yet on screen: it counts as visible, and appears after the
    // start-up decision unless that decision hid it (no flash at a background start).
    bool create(HICON bigIcon, HICON smallIcon);
    void finishStart();
    void attach(WebView* view);
    HWND handle() const { return window_.get(); }

    Outcome show() override;
    Outcome hide() override;
    Outcome setFullscreen() override;
    Outcome unminimize() override;
    Outcome focus() override;
    std::optional<bool> isVisible() override;

private:
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void placeOnPointerMonitor();
    void coverMonitor();
    void fitView();

    UiThread& ui_;
    std::optional<WindowClass> class_;
    UniqueWindow window_;
    WebView* view_ = nullptr;
    bool fullscreen_ = false;
    bool startPending_ = true;
    bool placing_ = false;
};

class OverlayWindows : public WindowRegistry {
public:
    OverlayWindow* main = nullptr;
    Window* find(std::string_view label) override;
};

}  // namespace hoopsweep::win32
