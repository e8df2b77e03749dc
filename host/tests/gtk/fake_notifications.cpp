// A stand-in notification server for tests: owns org.freedesktop.Notifications on the
// session bus, prints "ready" once it does, then one JSON line per notification received.
// With --markup it says it reads markup in bodies.
#include <gio/gio.h>

#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

namespace {

// Answers the desktop notification calls on the session bus and echoes what was asked to standard
// output. main parses this XML, requests the bus name and runs the loop in which onCall serves the
// requests. The object is registered when the bus connection is acquired, before the name is, so a
// client that sees the name also finds the object. Losing the name, or failing to reach the bus,
// ends the loop and the program.
const char* kInterface = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

bool markup = false;
// Raised before use, so the first notification gets 1; the notification standard does not allow 0
// as an id.
guint32 lastId = 0;
GDBusNodeInfo* node = nullptr;
GMainLoop* loop = nullptr;

void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
            GDBusMethodInvocation* invocation, gpointer) {
    if (std::strcmp(method, "GetCapabilities") == 0) {
        GVariantBuilder caps;
        g_variant_builder_init(&caps, G_VARIANT_TYPE("as"));
        g_variant_builder_add(&caps, "s", "body");
        if (markup) g_variant_builder_add(&caps, "s", "body-markup");
        // The "as" format takes over the builder and ends it, so it needs no clearing.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &caps));
    } else if (std::strcmp(method, "Notify") == 0) {
        const gchar *app, *icon, *summary, *body;
        guint32 replaces;
        GVariantIter *actions, *hints;
        gint32 timeout;
        // The "&s" strings point into `params` and must not be freed. The two iterators are
        // allocated here and are freed below.
        g_variant_get(params, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                      &timeout);
        // `actions` is the length of the array, where keys and labels alternate by the standard:
        // one button counts as 2. The replaced id, the hints and the timeout are read but not
        // printed.
        nlohmann::json line = {{"app_name", app},
                               {"icon", icon},
                               {"summary", summary},
                               {"body", body},
                               {"actions", g_variant_iter_n_children(actions)}};
        g_variant_iter_free(actions);
        g_variant_iter_free(hints);
        std::printf("%s\n", line.dump().c_str());
        // Output to a pipe is buffered, so without this the reader could wait for a line already
        // printed. It comes before the reply, so a client that has its id can count on the line
        // being out.
        std::fflush(stdout);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++lastId));
    } else if (std::strcmp(method, "GetServerInformation") == 0) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "tests", "1", "1.2"));
    } else {
        // A null value sends an empty reply. CloseNotification ends up here, as GDBus passes on
        // only methods the interface declares.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Only the first argument is looked at.
    markup = argc > 1 && std::strcmp(argv[1], "--markup") == 0;
    node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    loop = g_main_loop_new(nullptr, FALSE);
    // Static, so the lambda below can use it without a capture; a capturing lambda would not
    // convert to the C callback type.
    static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
    g_bus_own_name(
        G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection* bus, const gchar*, gpointer) {
            g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                              nullptr, nullptr, nullptr);
        },
        [](GDBusConnection*, const gchar*, gpointer) {
            std::printf("ready\n");
            std::fflush(stdout);
        },
        [](GDBusConnection*, const gchar*, gpointer) { g_main_loop_quit(loop); }, nullptr, nullptr);
    g_main_loop_run(loop);
    return 0;
}
