#include <gio/gio.h>

#include "platform/gtk/desktop.h"
#include "platform/gtk/trash.h"

namespace hoopsweep::gtk {
namespace {

// A French headline for the failures a player can meet, followed by the system's own words.
std::string describeTrashError(const GError* error) {
    const char* headline = "Impossible de mettre l'élément à la corbeille";
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
            case G_IO_ERROR_NOT_FOUND: headline = "Fichier introuvable"; break;
            case G_IO_ERROR_PERMISSION_DENIED: headline = "Accès refusé"; break;
            case G_IO_ERROR_NOT_SUPPORTED: headline = "Aucune corbeille utilisable sur ce volume"; break;
            case G_IO_ERROR_READ_ONLY: headline = "Volume en lecture seule"; break;
            default: break;
        }
    }
    return std::string(headline) + " (" + error->message + ")";
}

}  // namespace

MaybeError GtkRecycleBin::moveToBin(const std::string& path, std::string& receipt) {
    // The freedesktop trash moves the item and records where it came from; it never
    // deletes, and reports an error when this volume has no usable trash. It does not say
    // under which name it keeps the item: the receipt finds that out right after.
    const std::string since = trash::deletionDateNow();
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const gboolean ok = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (ok) {
        receipt = trash::receiptFor(path, since);
        return std::nullopt;
    }
    std::string text = describeTrashError(error);
    g_error_free(error);
    return text;
}

std::optional<RestoreError> GtkRecycleBin::restoreFromBin(const std::string& path, const std::string& receipt) {
    return trash::restoreFromReceipt(path, receipt);
}

void GtkRecycleBin::open() {
    // Not awaited: the file manager starts on its own.
    g_app_info_launch_default_for_uri_async("trash:///", nullptr, nullptr, nullptr, nullptr);
}

}  // namespace hoopsweep::gtk
