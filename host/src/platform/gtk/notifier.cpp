#include <libnotify/notify.h>

#include <algorithm>
#include <memory>

#include "platform/gtk/shell.h"
#include "platform/gtk/desktop_files.h"
#include "platform/gtk/handles.h"

namespace hoopsweep::gtk {
namespace {

struct Notification {
    std::string title;
    std::string body;
};

// A server that reads markup would take "<" or "&" in a folder name as markup; one that
// does not would show escapes literally. Ask first.
bool serverReadsMarkup() {
    GList* caps = notify_get_server_caps();
    const bool markup = g_list_find_custom(caps, "body-markup", reinterpret_cast<GCompareFunc>(g_strcmp0)) != nullptr;
    g_list_free_full(caps, g_free);
    return markup;
}

// The program's icon as the installation put it in the user's icon theme. Named by its file:
// not every notification server looks names up in the user's own theme.
std::string programIcon() {
    const GText file(g_build_filename(g_get_user_data_dir(), "icons", "hicolor", "scalable", "apps",
                                      (std::string(kIconName) + ".svg").c_str(), nullptr));
    return g_file_test(file.get(), G_FILE_TEST_IS_REGULAR) ? file.get() : std::string(kIconName);
}

void post(gpointer data, gpointer) {
    std::unique_ptr<Notification> n(static_cast<Notification*>(data));
    if (!notify_is_initted() && !notify_init("Hoopsweep")) return;
    std::string body = n->body;
    if (serverReadsMarkup()) {
        body = GText(g_markup_escape_text(body.c_str(), -1)).get();
    }
    const GRef<NotifyNotification> notification(
        notify_notification_new(n->title.c_str(), body.c_str(), programIcon().c_str()));
    // No daemon, a refusing daemon, a slow one: none of it concerns the caller.
    (void)notify_notification_show(notification.get(), nullptr);
}

}  // namespace

Outcome GtkNotifier::notify(const std::string& title, const std::string& body) {
    // One thread of its own, in order: a daemon that never answers (the bus waits up to
    // 25 s) must not hold up the command that asked for the notification.
    static GThreadPool* const pool = g_thread_pool_new(post, nullptr, 1, FALSE, nullptr);
    GError* failed = nullptr;
    if (g_thread_pool_push(pool, new Notification{title, body}, &failed)) return {};
    const GErrorPtr error(failed);
    return Error{ErrorCode::NotificationNotShown, error ? error->message : ""};
}

}  // namespace hoopsweep::gtk
