/*
 * Creates the overlay window, places it on a monitor and keeps the web view's size and visibility
 * in step with it. The public commands run their work through ui_.run and read the captured result
 * afterwards, so that call must have finished the work when it returns. Window messages come in
 * through proc and go on to handle, where a resize from any source refits the view. While
 * startPending_ is set, the window counts as visible although it is not on screen yet; showing,
 * hiding or closing it settles that.
 */
#include "platform/win32/overlay_window.h"

#include <dwmapi.h>

#include "platform/win32/placement.h"
#include "platform/win32/system_library.h"
#include "platform/win32/webview.h"
#include "product.h"
#include "window_config.h"

namespace hoopsweep::win32 {
namespace {

// Callers pass the state they read after the change, because ShowWindow returns whether the window
// was visible before, not whether it succeeded.
Outcome refusedUnless(bool done) {
    if (done) return {};
    return Error{ErrorCode::WindowRefused};
}

constexpr wchar_t kOverlayClass[] = L"" HOOPSWEEP_IDENTIFIER ".overlay";

// Lets the desktop show through wherever the page leaves its pixels transparent.
void makeTransparent(HWND hwnd) {
    // The region covers no pixel of the client area: blur-behind is wanted for its alpha
    // composition, not for a visible blur.
    HRGN nowhere = CreateRectRgn(0, 0, -1, -1);
    DWM_BLURBEHIND blur{};
    blur.dwFlags = DWM_BB_ENABLE | DWM_BB_BLURREGION;
    blur.fEnable = TRUE;
    blur.hRgnBlur = nowhere;
    using BlurBehind = HRESULT(WINAPI*)(HWND, const DWM_BLURBEHIND*);
    // Looked up once, by name. If the function is not found, the window simply goes without
    // transparency.
    static const auto enableBlurBehind = systemFunction<BlurBehind>(L"dwmapi.dll", "DwmEnableBlurBehindWindow");
    if (enableBlurBehind) enableBlurBehind(hwnd, &blur);
    if (nowhere) DeleteObject(nowhere);
}

}  // namespace

// The window is created hidden, at the origin and with the configured size; placeOnPointerMonitor
// then gives it its real rectangle. On false, the caller reads GetLastError.
bool OverlayWindow::create(HICON bigIcon, HICON smallIcon) {
    const WindowConfig& config = kMainWindow;
    class_.emplace(kOverlayClass, proc,
                   WindowClass::Look{bigIcon, smallIcon, LoadCursorW(nullptr, IDC_ARROW), CS_HREDRAW | CS_VREDRAW});

    // No caption and no sizing border: undecorated, not resizable and without a shadow,
    // yet with a taskbar button and the system's minimise, maximise and close commands.
    DWORD style = WS_POPUP | WS_SYSMENU;
    if (config.minimizable) style |= WS_MINIMIZEBOX;
    if (config.maximizable) style |= WS_MAXIMIZEBOX;
    // A tool window has no taskbar button; WS_EX_APPWINDOW forces one.
    DWORD exStyle = config.skipTaskbar ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
    if (config.alwaysOnTop) exStyle |= WS_EX_TOPMOST;
    const std::wstring title(config.title.begin(), config.title.end());
    // Owned from its first message on (see proc).
    if (!CreateWindowExW(exStyle, class_->name(), title.c_str(), style, 0, 0, config.width, config.height, nullptr,
                         nullptr, WindowClass::instance(), this)) {
        (void)window_.release();  // already destroyed by the system
        return false;
    }
    if (config.transparent) makeTransparent(window_.get());
    placeOnPointerMonitor();
    return true;
}

// The view is switched on while the start is still pending, so it is already on when finishStart
// puts the window on screen.
void OverlayWindow::attach(WebView* view) {
    view_ = view;
    fitView();
    if (view_) view_->setShown(startPending_ || IsWindowVisible(window_.get()));
}

void OverlayWindow::finishStart() {
    // A show, hide or close during the setup has cleared the flag, and the start must not override
    // it by reopening the window.
    if (!startPending_) return;
    startPending_ = false;
    ShowWindow(window_.get(), SW_SHOW);
    SetForegroundWindow(window_.get());
}

void OverlayWindow::placeOnPointerMonitor() {
    const WindowConfig& config = kMainWindow;
    const std::vector<MonitorArea> monitors = currentMonitors();
    POINT pointer{};  // when the pointer cannot be read, the primary monitor's origin
    GetCursorPos(&pointer);
    const std::optional<std::size_t> chosen = monitorUnderPointer(monitors, pointer);
    // With no monitor to choose, the window keeps its present rectangle.
    if (!chosen) return;
    const RECT r = overlayRect(monitors[*chosen], fullscreen_, config.width, config.height, config.centered);
    // Already sized for that monitor's scale: the move must not be scaled again.
    placing_ = true;
    if (fullscreen_)
        SetWindowPos(window_.get(), config.alwaysOnTop ? HWND_TOPMOST : HWND_TOP, r.left, r.top, r.right - r.left,
                     r.bottom - r.top, SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        SetWindowPos(window_.get(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos delivers WM_DPICHANGED before it returns, so the flag is needed only around the
    // call. Left set, it would make handle ignore later scale changes.
    placing_ = false;
}

void OverlayWindow::coverMonitor() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromWindow(window_.get(), MONITOR_DEFAULTTONEAREST), &info)) return;
    // The whole monitor, taskbar included, in virtual-screen coordinates: one to the left of the
    // primary may run from -1920 to 0, which gives x = -1920 and a width of 0 - (-1920) = 1920.
    const RECT& r = info.rcMonitor;
    SetWindowPos(window_.get(), kMainWindow.alwaysOnTop ? HWND_TOPMOST : HWND_TOP, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Does nothing until both the window and the view exist, since WM_SIZE can arrive before a view is
// attached.
void OverlayWindow::fitView() {
    if (!view_ || !window_) return;
    RECT client{};
    GetClientRect(window_.get(), &client);
    view_->setBounds(client);
}

Outcome OverlayWindow::show() {
    bool ok = false;
    ui_.run([&] {
        startPending_ = false;
        // Coming up for a selection: where the user is, not where it was last shown.
        if (!IsWindowVisible(window_.get())) placeOnPointerMonitor();
        // The view goes on before the window appears, and in hide it goes off after the window is
        // gone, so the window is not on screen with its view switched off.
        if (view_) view_->setShown(true);
        ShowWindow(window_.get(), SW_SHOW);
        ok = IsWindowVisible(window_.get());
    });
    return refusedUnless(ok);
}

Outcome OverlayWindow::hide() {
    bool ok = false;
    ui_.run([&] {
        startPending_ = false;
        ShowWindow(window_.get(), SW_HIDE);
        if (view_) view_->setShown(false);
        // Hiding a window that is already hidden therefore succeeds.
        ok = !IsWindowVisible(window_.get());
    });
    return refusedUnless(ok);
}

Outcome OverlayWindow::setFullscreen() {
    ui_.run([&] {
        // Set first, because placeOnPointerMonitor and the WM_DPICHANGED case choose the rectangle
        // by it.
        fullscreen_ = true;
        // A minimised window still passes IsWindowVisible, so it is restored before being made to
        // cover its monitor.
        if (IsIconic(window_.get())) ShowWindow(window_.get(), SW_RESTORE);
        if (IsWindowVisible(window_.get())) coverMonitor();
        else placeOnPointerMonitor();
    });
    return {};
}

Outcome OverlayWindow::unminimize() {
    ui_.run([&] {
        // Without the test, SW_RESTORE would also show a hidden window and shrink a maximised one.
        if (IsIconic(window_.get())) ShowWindow(window_.get(), SW_RESTORE);
    });
    return {};
}

Outcome OverlayWindow::focus() {
    bool ok = false;
    ui_.run([&] {
        if (!IsWindowVisible(window_.get())) return;
        // The system may refuse the foreground, and that is what gets reported. The keyboard focus
        // is set all the same, for when the window is activated. A hidden window is refused
        // outright.
        ok = SetForegroundWindow(window_.get()) != FALSE;
        SetFocus(window_.get());
        if (view_) view_->focus();
    });
    return refusedUnless(ok);
}

std::optional<bool> OverlayWindow::isVisible() {
    bool visible = false;
    ui_.run([&] { visible = startPending_ || IsWindowVisible(window_.get()); });
    return visible;
}

LRESULT CALLBACK OverlayWindow::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The first message that carries the object's pointer. window_ must be set before handle runs,
    // since handle works on it; messages arriving earlier find no pointer and get the default
    // treatment.
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        static_cast<OverlayWindow*>(create->lpCreateParams)->window_.reset(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<OverlayWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->handle(msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT OverlayWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE: fitView(); return 0;
        case WM_MOVE:
            if (view_) view_->parentMoved();
            return 0;
        case WM_DPICHANGED:
            if (placing_) return 0;
            if (fullscreen_) {
                coverMonitor();
            } else {
                // The system's rectangle, scaled to the new monitor: a window 800 wide going from
                // 100 % to 150 % is offered 1200. In fullscreen it is ignored, as it need not
                // match the monitor's edges.
                const RECT* suggested = reinterpret_cast<const RECT*>(lp);
                SetWindowPos(window_.get(), nullptr, suggested->left, suggested->top,
                             suggested->right - suggested->left, suggested->bottom - suggested->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        case WM_ACTIVATE:
            // Activation passes the keyboard on to the page; the default handling would leave it
            // on the window itself.
            if (LOWORD(wp) != WA_INACTIVE && view_) view_->focus();
            return 0;
        case WM_CLOSE:
            // Closing only hides the overlay: the page keeps its state and the program lives on.
            startPending_ = false;
            ShowWindow(window_.get(), SW_HIDE);
            if (view_) view_->setShown(false);
            return 0;
        // Claims the background is erased, which leaves all the filling to WM_PAINT.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            // Black with zero alpha: fully transparent under the blur-behind composition.
            PAINTSTRUCT paint;
            // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming
            // back.
            HDC dc = BeginPaint(window_.get(), &paint);
            FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            EndPaint(window_.get(), &paint);
            return 0;
        }
        default: return DefWindowProcW(window_.get(), msg, wp, lp);
    }
}

// Null for any other label, and also for the right one until run has set main after creating the
// window.
Window* OverlayWindows::find(std::string_view label) { return label == kMainWindowLabel && main ? main : nullptr; }

}  // namespace hoopsweep::win32
