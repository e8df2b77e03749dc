// Owners for what GLib hands out: each releases its object with GLib's own function, once,
// when it goes out of scope.
#pragma once

#include <glib-object.h>

#include <memory>

#include "owners.h"

namespace hoopsweep::gtk {

using hoopsweep::out;
using hoopsweep::ReleaseWith;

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
using GDirPtr = std::unique_ptr<GDir, ReleaseWith<g_dir_close>>;
using GDateTimePtr = std::unique_ptr<GDateTime, ReleaseWith<g_date_time_unref>>;
using GMarkupParseContextPtr = std::unique_ptr<GMarkupParseContext, ReleaseWith<g_markup_parse_context_free>>;

}  // namespace hoopsweep::gtk
