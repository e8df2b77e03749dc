#include "platform/gtk/software_painting.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/gtk/handles.h"

// How the repair works. In software painting WebKit keeps the page's pixels in a cairo image
// surface in this process (its "backing store"): each update the page paints arrives as a
// bitmap, is drawn into the store rectangle by rectangle, each rectangle followed by
// cairo_surface_mark_dirty_rectangle() on the store, and the view's "draw" then copies the
// store to the window through cairo_set_source_surface(). The drawing into the store blends
// the new pixels over the old ones instead of replacing them, which is only right where the page
// is opaque.
//
// So the store is kept empty. A new store starts cleared, and WebKit makes one for each size of
// the view: the first surface of the view's size marked dirty on the UI thread is the store, with
// one update over nothing, and a copy of it becomes `shown`, the page as a whole. It must be taken
// then, not when the view first shows it: the page paints while the window is hidden or not yet
// drawn, and a second update would already be blended over the first. From there each dirty
// rectangle is copied from the store into `shown` and cleared in the store, so the next update
// is drawn over nothing and lands exact. The view then paints `shown` under whatever WebKit
// drew (an empty store, and any child widget over it). A store the view paints from without
// having been seen new is taken as it is (WebKit started before the repair).
//
// Two cairo functions are defined here, ahead of cairo's own: the launcher loads this library,
// and GTK, WebKit and cairo come in as its dependencies, after it in the order symbols are looked
// up, so their calls resolve here and are passed on to cairo (RTLD_NEXT).

namespace hoopsweep::gtk {
namespace {

using CairoSurface = std::unique_ptr<cairo_surface_t, ReleaseWith<cairo_surface_destroy>>;

using SetSourceSurface = void (*)(cairo_t*, cairo_surface_t*, double, double);
using MarkDirtyRectangle = void (*)(cairo_surface_t*, int, int, int, int);

SetSourceSurface cairoSetSourceSurface() {
    static const auto next = reinterpret_cast<SetSourceSurface>(dlsym(RTLD_NEXT, "cairo_set_source_surface"));
    return next;
}

MarkDirtyRectangle cairoMarkDirtyRectangle() {
    static const auto next =
        reinterpret_cast<MarkDirtyRectangle>(dlsym(RTLD_NEXT, "cairo_surface_mark_dirty_rectangle"));
    return next;
}

// The state of the one repaired view. Used on the main thread, where WebKit draws into its store
// and GTK draws the view; the interposed functions only compare pointers on other threads.
struct Repair {
    std::atomic<GtkWidget*> view{nullptr};
    pthread_t uiThread{};
    std::atomic<cairo_t*> viewDraw{nullptr};       // the context of the view's draw in progress
    std::atomic<cairo_surface_t*> store{nullptr};  // WebKit's store, until WebKit lets go of it
    CairoSurface shown;                            // what the page has drawn, whole
    bool updatesSeen = false;                      // WebKit reported a dirty rectangle of this store
    bool storeEmpty = false;                       // `shown` is the truth and the store holds nothing
    std::atomic<bool> off{false};                  // WebKit did something unforeseen: leave it alone
};

Repair& repair() {
    static Repair state;
    return state;
}

struct Pixels {
    unsigned char* data;
    int stride;
    int width;
    int height;
};

Pixels pixelsOf(cairo_surface_t* surface) {
    return {cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
            cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
}

void copyRect(const Pixels& from, const Pixels& to, int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row)
        std::memcpy(to.data + row * to.stride + x * 4, from.data + row * from.stride + x * 4, width * 4);
}

void clearRect(const Pixels& pixels, int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row) std::memset(pixels.data + row * pixels.stride + x * 4, 0, width * 4);
}

void release(Repair& r) {
    r.store = nullptr;
    r.shown.reset();
    r.updatesSeen = false;
    r.storeEmpty = false;
}

// Hands the store back to WebKit as it would have been, and stops repairing.
void giveUp(Repair& r) {
    if (cairo_surface_t* store = r.store.load(); store && r.storeEmpty) {
        const Pixels s = pixelsOf(store);
        copyRect(pixelsOf(r.shown.get()), s, 0, 0, s.width, s.height);
        cairo_surface_mark_dirty(store);
    }
    release(r);
    r.off = true;
}

bool isStoreOfView(const Repair& r, cairo_surface_t* surface) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return false;
    GtkWidget* view = r.view.load();
    const int scale = gtk_widget_get_scale_factor(view);
    return cairo_image_surface_get_width(surface) == gtk_widget_get_allocated_width(view) * scale &&
           cairo_image_surface_get_height(surface) == gtk_widget_get_allocated_height(view) * scale;
}

// Once WebKit is seen to report its updates, everything the store holds is also in `shown`.
void emptyStore(Repair& r) {
    cairo_surface_t* store = r.store.load();
    const Pixels s = pixelsOf(store);
    clearRect(s, 0, 0, s.width, s.height);
    cairo_surface_mark_dirty(store);
    r.storeEmpty = true;
}

cairo_user_data_key_t storeKey;

// False when the store could not be taken.
bool adopt(Repair& r, cairo_surface_t* store) {
    const Pixels from = pixelsOf(store);
    CairoSurface shown(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, from.width, from.height));
    if (cairo_surface_status(shown.get()) != CAIRO_STATUS_SUCCESS) return false;
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(store, &scaleX, &scaleY);
    cairo_surface_set_device_scale(shown.get(), scaleX, scaleY);
    cairo_surface_flush(shown.get());
    copyRect(from, pixelsOf(shown.get()), 0, 0, from.width, from.height);
    cairo_surface_mark_dirty(shown.get());
    release(r);
    // WebKit drops its store when the view has been hidden a while, or makes a new one for a new
    // size: `shown` goes with it. (An earlier store's note finds it is no longer the store.)
    const auto storeGone = [](void* gone) {
        Repair& r = repair();
        if (r.store.load() == gone) release(r);
    };
    if (cairo_surface_set_user_data(store, &storeKey, store, storeGone) != CAIRO_STATUS_SUCCESS) return false;
    r.store = store;
    r.shown = std::move(shown);
    return true;
}

// The first update WebKit draws into a new store lands on nothing: taken then, the store and `shown`
// start exact, whatever the view draws later, and even while the window is hidden.
void adoptNewStore(Repair& r, cairo_surface_t* store) {
    if (!adopt(r, store)) return;
    r.updatesSeen = true;
    emptyStore(r);
}

// A rectangle of an update has just been drawn into the store.
void takeUpdate(Repair& r, cairo_surface_t* store, int x, int y, int width, int height) {
    const Pixels s = pixelsOf(store);
    const int left = std::clamp(x, 0, s.width), top = std::clamp(y, 0, s.height);
    const int right = std::clamp(x + width, 0, s.width), bottom = std::clamp(y + height, 0, s.height);
    if (right <= left || bottom <= top) return;
    cairo_surface_flush(r.shown.get());
    copyRect(s, pixelsOf(r.shown.get()), left, top, right - left, bottom - top);
    cairoMarkDirtyRectangle()(r.shown.get(), left, top, right - left, bottom - top);
    r.updatesSeen = true;
    if (!r.storeEmpty) return;
    clearRect(s, left, top, right - left, bottom - top);
    cairoMarkDirtyRectangle()(store, left, top, right - left, bottom - top);
}

gboolean beforeViewDraw(GtkWidget*, cairo_t* cr, gpointer) {
    Repair& r = repair();
    // A draw that never reached its end (below) means WebKit stopped the signal: then `shown`
    // would never be painted.
    if (r.viewDraw.exchange(cr) != nullptr && !r.off) giveUp(r);
    if (!r.off && r.updatesSeen && !r.storeEmpty) emptyStore(r);
    return FALSE;
}

gboolean afterViewDraw(GtkWidget*, cairo_t* cr, gpointer) {
    Repair& r = repair();
    r.viewDraw = nullptr;
    if (r.off || !r.storeEmpty || !r.shown) return FALSE;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairoSetSourceSurface()(cr, r.shown.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return FALSE;
}

}  // namespace

void keepSoftwarePaintingExact(WebKitWebView* view) {
    Repair& r = repair();
    if (!cairoSetSourceSurface() || !cairoMarkDirtyRectangle()) return;
    r.uiThread = pthread_self();
    r.view = GTK_WIDGET(view);
    g_signal_connect(view, "draw", G_CALLBACK(beforeViewDraw), nullptr);
    g_signal_connect_after(view, "draw", G_CALLBACK(afterViewDraw), nullptr);
}

bool hasGpuRenderNode() {
    const GDirPtr dir(g_dir_open("/dev/dri", 0, nullptr));
    if (!dir) return false;
    while (const gchar* name = g_dir_read_name(dir.get()))
        if (g_str_has_prefix(name, "renderD")) return true;
    return false;
}

}  // namespace hoopsweep::gtk

using hoopsweep::gtk::repair;

extern "C" HOOPSWEEP_EXPORT void cairo_set_source_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y) {
    hoopsweep::gtk::cairoSetSourceSurface()(cr, surface, x, y);
    auto& r = repair();
    if (!surface || r.off || !r.view.load(std::memory_order_relaxed)) return;
    const bool viewDraw = cr == r.viewDraw.load(std::memory_order_relaxed);
    cairo_surface_t* store = r.store.load(std::memory_order_relaxed);
    if (viewDraw) {
        if (surface != store && hoopsweep::gtk::isStoreOfView(r, surface)) hoopsweep::gtk::adopt(r, surface);
    } else if (surface == store) {
        // Read for something else than showing it (WebKit scrolling its store): that needs the
        // store as WebKit left it.
        hoopsweep::gtk::giveUp(r);
    }
}

extern "C" HOOPSWEEP_EXPORT void cairo_surface_mark_dirty_rectangle(cairo_surface_t* surface, int x, int y, int width,
                                                                    int height) {
    hoopsweep::gtk::cairoMarkDirtyRectangle()(surface, x, y, width, height);
    auto& r = repair();
    if (!surface || r.off || !r.view.load(std::memory_order_relaxed)) return;
    if (surface == r.store.load(std::memory_order_relaxed)) {
        hoopsweep::gtk::takeUpdate(r, surface, x, y, width, height);
    } else if (pthread_equal(pthread_self(), r.uiThread) && hoopsweep::gtk::isStoreOfView(r, surface)) {
        hoopsweep::gtk::adoptNewStore(r, surface);
    }
}
