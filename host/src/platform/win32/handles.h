// Owners for what the Win32 shell gets from the system: each releases its resource once,
// when it goes out of scope.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <memory>

#include "owners.h"
#include <type_traits>
#include <utility>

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
