/*
 * Shows the notification area icon with its menu and balloons. build() makes the menu, then a
 * hidden window that receives the icon's callbacks, menu commands, retry timer and the taskbar's
 * restart broadcast, and then adds the icon. proc() finds the object through the window's user
 * data and turns those messages into openMenu(), the onMenu_ callback or another add(). added_
 * records whether the icon is in place, so balloons and removal do nothing without it.
 */
#include "platform/win32/shell.h"

#include <shellapi.h>
#include <windowsx.h>

#include "platform/win32/text.h"
#include "product.h"

namespace hoopsweep::win32 {
namespace {

constexpr UINT kTrayCallback = WM_APP + 1;
// Together with the window this identifies the icon, so adding, changing and deleting must all use
// the same number.
constexpr UINT kIconId = 1;
constexpr UINT_PTR kRetryTimer = 1;
// WM_COMMAND carries the number in 16 bits, so counting up from here must stay below 65536.
constexpr UINT kFirstCommand = 100;
// The empty wide literal in front makes the joined string wide.
constexpr wchar_t kTrayClass[] = L"" HOOPSWEEP_IDENTIFIER ".tray";

// Copies into a fixed field, cut at a whole character, always terminated.
template <std::size_t N>
void copyField(wchar_t (&field)[N], const std::wstring& text) {
    std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    // With N = 4, "ab" and a surrogate pair make 4 units: n starts at 3, text[2] is the first half
    // of the pair, and n drops to 2.
    if (n > 0 && n < text.size() && IS_HIGH_SURROGATE(text[n - 1])) --n;
    text.copy(field, n);
    field[n] = L'\0';
}

}  // namespace

HICON loadProgramIcon(int size) {
    // LR_SHARED leaves the icon to the system, so callers must not destroy it.
    auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size,
                                              LR_DEFAULTCOLOR | LR_SHARED));
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

// The body runs before the members are destroyed, so the window that identifies the icon still
// exists.
Win32Tray::~Win32Tray() { remove(); }

Outcome Win32Tray::build(const TrayIconLayout& layout, std::function<void(std::string_view id)> onMenu,
                         std::function<void(TrayClick)> onClick) {
    // A build that failed earlier leaves window_ empty, so it may be tried again.
    if (window_) return Error{ErrorCode::TrayIconExists};
    onMenu_ = std::move(onMenu);
    onClick_ = std::move(onClick);
    tooltip_ = wide(layout.tooltip);

    // Shared by all levels of the recursion, so numbers are unique across submenus: a leaf gets
    // 100, a submenu's two leaves 101 and 102, the next leaf 103. Submenus take none.
    UINT nextCommand = kFirstCommand;
    std::function<Outcome(HMENU, const std::vector<TrayMenuItem>&)> fill =
        [&](HMENU parent, const std::vector<TrayMenuItem>& items) -> Outcome {
        for (const TrayMenuItem& item : items) {
            const std::wstring text = wide(item.text);
            BOOL ok = FALSE;
            if (item.kind == TrayMenuItem::Kind::Submenu) {
                UniqueMenu sub(CreatePopupMenu());
                if (!sub) return systemError(GetLastError());
                if (Outcome filled = fill(sub.get(), item.children); !filled) return filled;
                ok = AppendMenuW(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub.get()), text.c_str());
                // The parent menu owns it from now on.
                if (ok) (void)sub.release();
            } else {
                const UINT command = nextCommand++;
                UINT flags = MF_STRING;
                if (item.kind == TrayMenuItem::Kind::Check) flags |= item.checked ? MF_CHECKED : MF_UNCHECKED;
                ok = AppendMenuW(parent, flags, command, text.c_str());
                commandIds_[command] = item.id;
                // CheckMenuItem needs the menu that holds the item, which may be a submenu, so
                // both are stored for setChecked().
                if (item.kind == TrayMenuItem::Kind::Check) checkItems_[item.id] = {parent, command};
            }
            if (!ok) return systemError(GetLastError());
        }
        return {};
    };
    menu_.reset(CreatePopupMenu());
    if (!menu_) return systemError(GetLastError());
    if (Outcome filled = fill(menu_.get(), layout.menu); !filled) return filled;

    if (!icon_) return Error{ErrorCode::ProgramIconMissing};

    class_.emplace(kTrayClass, proc);
    // A real (never shown) window: message-only windows miss the taskbar's restart broadcast.
    window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, class_->name(), L"Hoopsweep", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, WindowClass::instance(), this));
    if (!window_) return systemError(GetLastError());
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");

    // The taskbar may not be up yet (start at login): keep trying instead of giving up.
    if (!add()) SetTimer(window_.get(), kRetryTimer, 2000, nullptr);
    return {};
}

bool Win32Tray::add() {
    std::lock_guard lock(mutex_);
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_.get();
    data.uID = kIconId;
    // Version 4 icons don't show the standard tooltip unless NIF_SHOWTIP asks for it.
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = kTrayCallback;
    data.hIcon = icon_;
    copyField(data.szTip, tooltip_);
    if (!Shell_NotifyIconW(NIM_ADD, &data)) {
        // Already there (a retry after the taskbar came back): refresh it instead.
        if (!Shell_NotifyIconW(NIM_MODIFY, &data)) return added_ = false;
    }
    // The version has to be set again whenever the icon is added; proc() depends on the way
    // version 4 packs the event and position.
    data.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &data);
    return added_ = true;
}

void Win32Tray::remove() {
    std::lock_guard lock(mutex_);
    if (!added_) return;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_.get();
    data.uID = kIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}

Outcome Win32Tray::setChecked(std::string_view id, bool checked) {
    auto it = checkItems_.find(id);
    if (it == checkItems_.end()) return Error{ErrorCode::MenuItemUnknown, {}, std::string(id)};
    const auto [menu, command] = it->second;
    // CheckMenuItem answers -1 when the menu has no such command.
    if (CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED)) == static_cast<DWORD>(-1))
        return Error{ErrorCode::MenuItemUnknown, {}, std::string(id)};
    return {};
}

bool Win32Tray::showBalloon(const std::string& title, const std::string& body) {
    std::lock_guard lock(mutex_);
    if (!added_) return false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_.get();
    data.uID = kIconId;
    data.uFlags = NIF_INFO;
    copyField(data.szInfoTitle, wide(title));
    copyField(data.szInfo, wide(body));
    data.dwInfoFlags = NIIF_NONE;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void Win32Tray::openMenu(POINT at) {
    // TrackPopupMenuEx runs its own message loop until the menu closes, so proc() is entered
    // meanwhile and needs this flag to avoid opening a second menu.
    menuOpen_ = true;
    // Without this the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(window_.get());
    // The choice isn't returned here; it arrives at the window as WM_COMMAND.
    TrackPopupMenuEx(menu_.get(),
                     TPM_RIGHTBUTTON | (GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN), at.x,
                     at.y, window_.get(), nullptr);
    // Makes the system finish closing the menu; otherwise the next one may vanish as soon as it
    // opens.
    PostMessageW(window_.get(), WM_NULL, 0, 0);
    menuOpen_ = false;
    menuClosedAt_ = GetTickCount64();
}

void Win32Tray::activate(POINT at) {
    // One click arrives as a button release and a selection: the menu it opened answers both.
    if (menuOpen_ || GetTickCount64() - menuClosedAt_ < 200) return;
    // Called before the menu is shown, so check marks it changes are already visible.
    if (onClick_) onClick_(TrayClick::LeftReleased);
    openMenu(at);
}

LRESULT CALLBACK Win32Tray::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Tray*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);

    if (msg == kTrayCallback) {
        // Where the icon is: under the pointer for a click, the icon itself when it was reached
        // with the keyboard (the pointer may be anywhere then).
        const POINT anchor{GET_X_LPARAM(wp), GET_Y_LPARAM(wp)};
        switch (LOWORD(lp)) {
            case WM_LBUTTONUP:
            case NIN_SELECT:     // selected, then Enter
            case NIN_KEYSELECT:  // reached with the keyboard, then Space or Enter
                self->activate(anchor);
                break;
            case WM_CONTEXTMENU:  // right button released, or Shift+F10 / the menu key
                if (!self->menuOpen_) self->openMenu(anchor);
                break;
            default: break;
        }
        return 0;
    }
    // A high word of 0 marks a menu choice. Unknown numbers are ignored.
    if (msg == WM_COMMAND && HIWORD(wp) == 0) {
        auto it = self->commandIds_.find(LOWORD(wp));
        if (it != self->commandIds_.end() && self->onMenu_) self->onMenu_(it->second);
        return 0;
    }
    if (msg == WM_TIMER && wp == kRetryTimer) {
        // The timer repeats every 2 seconds until the icon is in place.
        if (self->add()) KillTimer(hwnd, kRetryTimer);
        return 0;
    }
    // If registering the message failed, taskbarCreated_ is 0, which equals the WM_NULL that
    // openMenu() posts; the first test keeps that from passing for a restart.
    if (self->taskbarCreated_ && msg == self->taskbarCreated_) {
        // The new taskbar knows nothing of the old icon, so it counts as absent until add()
        // succeeds.
        self->added_ = false;
        if (!self->add()) SetTimer(hwnd, kRetryTimer, 2000, nullptr);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace hoopsweep::win32
