#include <gio/gio.h>

#include "platform/gtk/shell.h"
#include "platform/gtk/handles.h"
#include "platform/gtk/trash.h"

namespace hoopsweep::gtk {
namespace {

// What kept the item out of the trash, with the system's own words.
Error trashError(const GError* error) {
    ErrorCode code = ErrorCode::NotBinned;
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
            case G_IO_ERROR_NOT_FOUND: code = ErrorCode::ItemNotFound; break;
            case G_IO_ERROR_PERMISSION_DENIED: code = ErrorCode::AccessDenied; break;
            case G_IO_ERROR_NOT_SUPPORTED: code = ErrorCode::NoUsableBin; break;
            case G_IO_ERROR_READ_ONLY: code = ErrorCode::ReadOnlyVolume; break;
            default: break;
        }
    }
    return Error{code, error->message};
}

}  // namespace

Result<std::string> GtkRecycleBin::moveToBin(const std::string& path) {
    // The freedesktop trash moves the item and records where it came from; it never
    // deletes, and reports an error when this volume has no usable trash. It does not say
    // under which name it keeps the item: the receipt finds that out right after.
    const std::string since = trash::deletionDateNow();
    const GRef<GFile> file(g_file_new_for_path(path.c_str()));
    GErrorPtr error;
    if (g_file_trash(file.get(), nullptr, out(error))) return trash::receiptFor(path, since);
    return trashError(error.get());
}

Outcome GtkRecycleBin::restoreFromBin(const std::string& path, const std::string& receipt) {
    return trash::restoreFromReceipt(path, receipt);
}

void GtkRecycleBin::open() {
    // Not awaited: the file manager starts on its own.
    g_app_info_launch_default_for_uri_async("trash:///", nullptr, nullptr, nullptr, nullptr);
}

}  // namespace hoopsweep::gtk
