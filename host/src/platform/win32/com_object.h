// IUnknown for the program's own COM objects (handlers, options, sinks), written once.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <atomic>

namespace hoopsweep::win32 {

// Whether the last reference deletes the object, or the object lives on its owner's stack and
// outlasts every call that was lent it.
enum class ComLifetime { Counted, OnStack };

template <class Interface, ComLifetime Lifetime = ComLifetime::Counted>
class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, interfaceId())) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --refs_;
        if constexpr (Lifetime == ComLifetime::Counted)
            if (n == 0) delete this;
        return n;
    }

protected:
    virtual ~ComObject() = default;

private:
    // The interfaces declared by hand carry their IID; the system's have one of their own.
    static const IID& interfaceId() {
        if constexpr (requires { Interface::iid; }) return Interface::iid;
        else return __uuidof(Interface);
    }

    std::atomic<ULONG> refs_{1};
};

}  // namespace hoopsweep::win32
