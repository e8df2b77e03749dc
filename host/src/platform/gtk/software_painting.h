#pragma once

#include <webkit2/webkit2.h>

namespace hoopsweep::gtk {

/// Makes a transparent web view that paints in software (no accelerated compositing) show
/// exactly what its page draws on every frame.
///
/// WebKitGTK 2.50 keeps the page's pixels in a backing store in this process and blends each
/// update into it over what was there, so where the page becomes more transparent (a ball that
/// moved on, a panel that closed) the old pixels stay forever. This keeps that store empty
/// instead: each update is copied out of it as it lands, into an image of our own that the view
/// then shows. It needs the calls WebKit makes on the store's cairo surface to pass through the
/// interposed cairo functions defined with it; when they do not (another WebKit), the view is
/// left to paint as WebKit does.
void keepSoftwarePaintingExact(WebKitWebView* view);

// Whether the machine has a GPU render node (/dev/dri/renderD*). Without one, accelerated
// compositing would run on software GL: with the fullscreen court that is two to three cores at
// rest, flights at a few frames a second and about twice the memory.
bool hasGpuRenderNode();

}  // namespace hoopsweep::gtk
