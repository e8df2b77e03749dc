// Owners for what the Win32 shell gets from the system: each releases its resource once,
// when it goes out of scope.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "owners.h"

namespace hoopsweep::win32 {

using hoopsweep::out;
using hoopsweep::ReleaseWith;

// A kernel handle (file, thread, process, mutex) closed with CloseHandle.
using UniqueHandle = std::unique_ptr<void, ReleaseWith<CloseHandle>>;
// CreateFileW answers INVALID_HANDLE_VALUE, not null, when it fails.
inline UniqueHandle fileHandle(HANDLE h) { return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h); }

using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, ReleaseWith<RegCloseKey>>;
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ReleaseWith<FreeLibrary>>;
// Memory the system allocated for the caller.
template <class T>
using LocalMemory = std::unique_ptr<T, ReleaseWith<LocalFree>>;
template <class T>
using CoTaskMemory = std::unique_ptr<T, ReleaseWith<CoTaskMemFree>>;

// A window, destroyed with it; a menu not (or no longer) given to a parent menu.
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, ReleaseWith<DestroyWindow>>;
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, ReleaseWith<DestroyMenu>>;

// One of the program's window classes, registered while it lives. Declare it before the
// windows of that class, which must go first. A class already registered (by another owner
// in the same process) is used as it is.
class WindowClass {
public:
    struct Look {
        HICON bigIcon = nullptr;
        HICON smallIcon = nullptr;
        HCURSOR cursor = nullptr;
        UINT style = 0;
    };
    WindowClass(std::wstring name, WNDPROC proc, const Look& look) : name_(std::move(name)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = look.style;
        wc.lpfnWndProc = proc;
        wc.hInstance = instance();
        wc.hIcon = look.bigIcon;
        wc.hIconSm = look.smallIcon;
        wc.hCursor = look.cursor;
        wc.lpszClassName = name_.c_str();
        RegisterClassExW(&wc);
    }
    WindowClass(std::wstring name, WNDPROC proc) : WindowClass(std::move(name), proc, Look{}) {}
    // Refused while a window of the class still exists elsewhere: the class then stays.
    ~WindowClass() { UnregisterClassW(name_.c_str(), instance()); }
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

    const wchar_t* name() const { return name_.c_str(); }
    static HINSTANCE instance() { return GetModuleHandleW(nullptr); }

private:
    std::wstring name_;
};

// A COM interface pointer holding one reference.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Adopts a reference the caller already holds.
    explicit ComPtr(T* p) : p_(p) {}
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    // For a call that hands over a reference: the old one is released first.
    T** out() {
        reset();
        return &p_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }
    // Gives the reference to the caller.
    T* detach() { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

}  // namespace hoopsweep::win32
