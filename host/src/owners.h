// What both shells' owners share: a deleter that calls the system's release function, and a way to
// lend an owner's slot to a call that hands a resource over through a pointer to a pointer.
#pragma once

namespace hoopsweep {

// A deleter calling the release function for that kind of resource.
template <auto Release>
struct ReleaseWith {
    template <class T>
    void operator()(T resource) const {
        Release(resource);
    }
};

// Lends the address of a raw pointer to a call that hands one over (a GError**, an HKEY*), and
// gives the result to the owner once the call's expression has ended: `call(..., out(owner))`.
// The owner holds it only from the next statement on: read it there, not in the same expression.
template <class Owner>
class OutParam {
public:
    using Raw = typename Owner::pointer;
    explicit OutParam(Owner& owner) : owner_(owner) {}
    ~OutParam() { owner_.reset(raw_); }
    OutParam(const OutParam&) = delete;
    OutParam& operator=(const OutParam&) = delete;
    operator Raw*() { return &raw_; }

private:
    Owner& owner_;
    Raw raw_ = nullptr;
};

template <class Owner>
OutParam<Owner> out(Owner& owner) {
    return OutParam<Owner>(owner);
}

}  // namespace hoopsweep
