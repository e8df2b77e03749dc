// A stand-in tray host for tests: owns org.kde.StatusNotifierWatcher, prints one JSON line
// per event, and drives the registered item from commands read on standard input:
//   layout            print the item's menu as the tray host reads it
//   click <id>        choose a menu entry, as a click in the host's menu does
//   open <id>         open a menu or submenu, as the host does before showing it
//                     (AboutToShow, then the "opened" event)
//   close <id>        the "closed" event, when the host hides that menu again
//   secondary         the item's secondary activation (middle click)
#include <gio/gio.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Plays the tray host's side of the StatusNotifierItem protocol and prints the item's answers as
// JSON. When an item registers, onCall stores its address, reads its properties and takes the
// menu's path from them. onInput turns lines of standard input into calls to that stored address,
// so commands belong after the "registered" line. Everything runs on one main loop, and call()
// blocks it until the item answers or the time runs out.
const char* kInterface = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>)";

GDBusConnection* bus = nullptr;
GDBusNodeInfo* node = nullptr;
// Overwritten by each registration, so commands go to the item that registered last. They are
// empty before the first one.
std::string itemSender, itemPath, menuPath;

void print(const Json& j) {
    std::printf("%s\n", j.dump().c_str());
    std::fflush(stdout);
}

// Calls the registered item and waits up to 5000 ms. The caller owns the result and must release
// it; null means failure, with the error line already printed. A null `type` accepts any reply,
// while a given one turns a reply of another shape into an error. A freshly made `args` is
// consumed by the call.
GVariant* call(const std::string& path, const char* iface, const char* method, GVariant* args, const char* type) {
    GError* error = nullptr;
    GVariant* r = g_dbus_connection_call_sync(bus, itemSender.c_str(), path.c_str(), iface, method, args,
                                              type ? G_VARIANT_TYPE(type) : nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                                              nullptr, &error);
    if (error) {
        print({{"error", error->message}});
        g_error_free(error);
    }
    return r;
}

// Opens variants inside variants until it reaches a plain value. A type not handled below yields
// its type string, so an icon's pixel data of type a(iiay) prints as "a(iiay)" and not as its
// bytes.
Json toJson(GVariant* v) {
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
        GVariant* inner = g_variant_get_variant(v);
        Json j = toJson(inner);
        g_variant_unref(inner);
        return j;
    }
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) || g_variant_is_of_type(v, G_VARIANT_TYPE_OBJECT_PATH))
        return g_variant_get_string(v, nullptr);
    // gboolean is an int, so without the cast the JSON would hold 1 in place of true.
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN)) return static_cast<bool>(g_variant_get_boolean(v));
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) return g_variant_get_int32(v);
    if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v);
    return g_variant_get_type_string(v);
}

// One dbusmenu node (ia{sv}av) as {id, props..., children}.
Json menuNode(GVariant* item) {
    gint32 id = 0;
    GVariant* props = nullptr;
    GVariant* children = nullptr;
    // The "@" forms hand out new references to the two containers, released at the end. The
    // signature must match exactly, as GVariant treats a mismatch as a programming error.
    g_variant_get(item, "(i@a{sv}@av)", &id, &props, &children);
    Json j = {{"id", id}};
    GVariantIter it;
    g_variant_iter_init(&it, props);
    const gchar* key;
    GVariant* value;
    // The key is borrowed from the container, but the value is a new reference that each turn has
    // to release.
    while (g_variant_iter_next(&it, "{&sv}", &key, &value)) {
        j[key] = toJson(value);
        g_variant_unref(value);
    }
    Json kids = Json::array();
    GVariantIter ci;
    g_variant_iter_init(&ci, children);
    GVariant* child;
    while ((child = g_variant_iter_next_value(&ci))) {
        // Children arrive boxed, as the array holds variants: `child` is the box and `inner` the
        // (ia{sv}av) node that the recursion expects. Both are separate references.
        GVariant* inner = g_variant_get_variant(child);
        kids.push_back(menuNode(inner));
        g_variant_unref(inner);
        g_variant_unref(child);
    }
    // An entry without children gets no "children" key at all, not an empty list.
    if (!kids.empty()) j["children"] = kids;
    g_variant_unref(props);
    g_variant_unref(children);
    return j;
}

void printLayout() {
    // Parent 0 is the menu's root, depth -1 asks for all levels, and the empty name list asks for
    // all properties.
    GVariant* r = call(menuPath, "com.canonical.dbusmenu", "GetLayout",
                       g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), "(u(ia{sv}av))");
    if (!r) return;
    guint32 revision;
    GVariant* root;
    g_variant_get(r, "(u@(ia{sv}av))", &revision, &root);
    print({{"layout", menuNode(root)}});
    g_variant_unref(root);
    g_variant_unref(r);
}

void onCall(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method, GVariant* params,
            GDBusMethodInvocation* invocation, gpointer) {
    if (std::strcmp(method, "RegisterStatusNotifierItem") == 0) {
        const gchar* path;
        g_variant_get(params, "(&s)", &path);
        // The sender's own connection name is used for later calls, even when the argument names a
        // service.
        itemSender = sender;
        // Items register with either an object path or a bus name. "/org/example/item" is kept as
        // it is; "org.kde.StatusNotifierItem-7-1" does not start with a slash, so the standard
        // path is used.
        itemPath = path[0] == '/' ? path : "/StatusNotifierItem";
        // Answered before the item is questioned: one that waits for this reply could not serve
        // GetAll, and both sides would hang until the timeout.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        GVariant* all = call(itemPath, "org.freedesktop.DBus.Properties", "GetAll",
                             g_variant_new("(s)", "org.kde.StatusNotifierItem"), "(a{sv})");
        Json props = Json::object();
        if (all) {
            // The reply is a tuple with one element, so the dictionary is child 0.
            GVariant* dict = g_variant_get_child_value(all, 0);
            GVariantIter it;
            g_variant_iter_init(&it, dict);
            const gchar* key;
            GVariant* value;
            while (g_variant_iter_next(&it, "{&sv}", &key, &value)) {
                props[key] = toJson(value);
                g_variant_unref(value);
            }
            g_variant_unref(dict);
            g_variant_unref(all);
        }
        // Falls back to "/" when the item names no menu or GetAll failed. In the second case the
        // line below prints an empty object after the error line.
        menuPath = props.value("Menu", "/");
        print({{"registered", props}});
        return;
    }
    // RegisterStatusNotifierHost gets an empty reply and nothing is stored.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* onProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                     gpointer) {
    // Tells items that a tray is there to show them, which they may check before relying on it.
    if (std::strcmp(name, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
    if (std::strcmp(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
    // The remaining property, the list of registered items, reads as empty even after a
    // registration.
    const gchar* none[] = {nullptr};
    return g_variant_new_strv(none, 0);
}

gboolean onInput(GIOChannel* channel, GIOCondition, gpointer) {
    gchar* line = nullptr;
    // End of input or a read error returns FALSE, which removes this watch; the main loop keeps
    // running and still serves the bus.
    if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) return FALSE;
    // g_strstrip trims in place, line end included, and returns the same buffer; the string copies
    // it before it is freed.
    std::string command = g_strstrip(line);
    g_free(line);
    if (command == "layout") {
        printLayout();
    } else if (command.rfind("click ", 0) == 0) {
        // Skips the six characters of "click ", so "click 12" gives 12. std::stoi throws if no
        // number follows.
        const gint32 id = std::stoi(command.substr(6));
        GVariant* r = call(menuPath, "com.canonical.dbusmenu", "Event",
                           g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u), nullptr);
        if (r) g_variant_unref(r);
        // Printed after a failed call too, following its error line: it marks the command as
        // finished, not as successful.
        print({{"done", command}});
    } else if (command.rfind("open ", 0) == 0 || command.rfind("close ", 0) == 0) {
        const bool open = command[0] == 'o';
        // "open " has five characters and "close " six, so "close 7" is cut at 6 and leaves "7".
        const gint32 id = std::stoi(command.substr(open ? 5 : 6));
        if (open) {
            // Goes first so that the item can bring the menu up to date before it hears "opened".
            // Its yes-or-no answer about a changed layout is dropped.
            GVariant* r = call(menuPath, "com.canonical.dbusmenu", "AboutToShow", g_variant_new("(i)", id), "(b)");
            if (r) g_variant_unref(r);
        }
        GVariant* r =
            call(menuPath, "com.canonical.dbusmenu", "Event",
                 g_variant_new("(isvu)", id, open ? "opened" : "closed", g_variant_new_int32(0), 0u), nullptr);
        if (r) g_variant_unref(r);
        print({{"done", command}});
    } else if (command == "secondary") {
        GVariant* r =
            call(itemPath, "org.kde.StatusNotifierItem", "SecondaryActivate", g_variant_new("(ii)", 0, 0), nullptr);
        if (r) g_variant_unref(r);
        print({{"done", command}});
    }
    // Keeps the watch for the next line. A command that matches nothing above gets no output.
    return TRUE;
}

}  // namespace

int main() {
    node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    static const GDBusInterfaceVTable vtable = {onCall, onProperty, nullptr, {}};
    g_bus_own_name(
        G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection* connection, const gchar*, gpointer) {
            // Set before the name is owned, so no item can register through the name while `bus`
            // is still null.
            bus = connection;
            g_dbus_connection_register_object(connection, "/StatusNotifierWatcher", node->interfaces[0], &vtable,
                                              nullptr, nullptr, nullptr);
        },
        [](GDBusConnection*, const gchar*, gpointer) {
            print({{"ready", true}});
        },
        [](GDBusConnection*, const gchar*, gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); }, loop,
        nullptr);
    GIOChannel* input = g_io_channel_unix_new(0);
    // The hang-up condition wakes onInput when the other end closes the pipe, so that its failed
    // read can remove the watch.
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP), onInput, nullptr);
    g_main_loop_run(loop);
    return 0;
}
