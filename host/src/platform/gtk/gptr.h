// Owners for what GLib hands out: each releases its object with GLib's own function, once,
// when it goes out of scope.
#pragma once

#include <glib-object.h>

#include <memory>

namespace hoopsweep::gtk {

// A deleter calling GLib's release function for that kind of object.
template <auto Release>
struct ReleaseWith {
    template <class T>
    void operator()(T* p) const {
        Release(p);
    }
};

// Text and memory to g_free.
template <class T = gchar>
using GMemory = std::unique_ptr<T, ReleaseWith<g_free>>;
using GText = GMemory<gchar>;
// A NULL-terminated array of strings, to g_strfreev.
using GStrv = std::unique_ptr<gchar*, ReleaseWith<g_strfreev>>;
using GErrorPtr = std::unique_ptr<GError, ReleaseWith<g_error_free>>;
// One reference to a GObject.
template <class T>
using GRef = std::unique_ptr<T, ReleaseWith<g_object_unref>>;
using GKeyFilePtr = std::unique_ptr<GKeyFile, ReleaseWith<g_key_file_free>>;
using GVariantPtr = std::unique_ptr<GVariant, ReleaseWith<g_variant_unref>>;
// A list's cells alone (g_list_free); what they point to is not owned.
using GListPtr = std::unique_ptr<GList, ReleaseWith<g_list_free>>;
using GMarkupParseContextPtr = std::unique_ptr<GMarkupParseContext, ReleaseWith<g_markup_parse_context_free>>;

// Lends the address of a raw pointer to a call that hands one over (a GError** most often),
// and gives the result to the owner once the call's expression has ended:
// `g_file_trash(file.get(), nullptr, out(error))`.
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

}  // namespace hoopsweep::gtk
