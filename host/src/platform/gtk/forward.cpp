#include "platform/gtk/forward.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace hoopsweep::gtk {
namespace {

struct UnrefMessage {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// A byte string as GLib puts it on the bus: the bytes and their terminating NUL.
bool appendByteString(DBusMessageIter* into, const char* text) {
    DBusMessageIter bytes;
    const char* data = text;
    const int length = static_cast<int>(std::strlen(text)) + 1;
    return dbus_message_iter_open_container(into, DBUS_TYPE_ARRAY, DBUS_TYPE_BYTE_AS_STRING, &bytes) &&
           dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &data, length) &&
           dbus_message_iter_close_container(into, &bytes);
}

// One {sv} entry of the platform data; `asBytes` gives the value as a byte string, else as text.
bool appendPlatformEntry(DBusMessageIter* dict, const char* key, const char* value, bool asBytes) {
    DBusMessageIter entry;
    DBusMessageIter variant;
    if (!dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) ||
        !dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) ||
        !dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, asBytes ? "ay" : "s", &variant))
        return false;
    const bool ok = asBytes ? appendByteString(&variant, value)
                            : dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &value);
    return ok && dbus_message_iter_close_container(&entry, &variant) && dbus_message_iter_close_container(dict, &entry);
}

// The launch's activation token, under the names GLib's platform data gives it: a desktop
// that guards focus lets the running instance take it with this token, as if this process
// had opened the window itself.
bool appendPlatformData(DBusMessageIter* args) {
    DBusMessageIter dict;
    if (!dbus_message_iter_open_container(args, DBUS_TYPE_ARRAY, "{sv}", &dict)) return false;
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    if (cwd && !appendPlatformEntry(&dict, "cwd", cwd.get(), true)) return false;
    const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
    const char* startupId = std::getenv("DESKTOP_STARTUP_ID");
    if (token && dbus_validate_utf8(token, nullptr) && !appendPlatformEntry(&dict, "activation-token", token, false))
        return false;
    if (startupId && dbus_validate_utf8(startupId, nullptr) &&
        !appendPlatformEntry(&dict, "desktop-startup-id", startupId, false))
        return false;
    return dbus_message_iter_close_container(args, &dict);
}

// The session bus, its greeting sent but not waited for: the bus takes the calls queued behind
// it in order, so the first answer this process waits for is the one it needs. Without the
// bus's address in the environment, libdbus looks for the bus and greets it itself.
DBusConnection* openSessionBus() {
    DBusError error;
    dbus_error_init(&error);
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    DBusConnection* bus = nullptr;
    if (!address) {
        bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    } else if ((bus = dbus_connection_open_private(address, &error))) {
        const Message hello(
            dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"));
        if (!hello || !dbus_connection_send(bus, hello.get(), nullptr)) {
            dbus_connection_close(bus);
            dbus_connection_unref(bus);
            bus = nullptr;
        }
    }
    dbus_error_free(&error);
    return bus;
}

}  // namespace

void InstanceBus::Close::operator()(DBusConnection* c) const {
    dbus_connection_close(c);
    dbus_connection_unref(c);
}

std::optional<InstanceBus> InstanceBus::connect(const char* identifier, const char* objectPath) {
    DBusConnection* bus = openSessionBus();
    if (!bus) return std::nullopt;
    // libdbus would end the process if the bus went away under it.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    return InstanceBus(bus, identifier, objectPath);
}

std::optional<int> InstanceBus::forward(const char* commandLinePath, int argc, char** argv) {
    const Message call(dbus_message_new_method_call(identifier_, objectPath_, "org.gtk.Application", "CommandLine"));
    if (!call) return std::nullopt;
    // Nothing is started for the name: without an instance holding it, the bus says so at
    // once, and this process becomes the instance.
    dbus_message_set_auto_start(call.get(), FALSE);
    DBusMessageIter args;
    DBusMessageIter list;
    dbus_message_iter_init_append(call.get(), &args);
    if (!dbus_message_iter_append_basic(&args, DBUS_TYPE_OBJECT_PATH, &commandLinePath) ||
        !dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "ay", &list))
        return std::nullopt;
    for (int i = 0; i < argc; ++i)
        if (!appendByteString(&list, argv[i])) return std::nullopt;
    if (!dbus_message_iter_close_container(&args, &list) || !appendPlatformData(&args)) return std::nullopt;

    DBusError error;
    dbus_error_init(&error);
    const Message reply(
        dbus_connection_send_with_reply_and_block(bus_.get(), call.get(), DBUS_TIMEOUT_USE_DEFAULT, &error));
    dbus_int32_t code = 0;
    const bool answered =
        reply && dbus_message_get_args(reply.get(), &error, DBUS_TYPE_INT32, &code, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    if (!answered) return std::nullopt;
    return code;
}

bool InstanceBus::instanceRunning() {
    DBusError error;
    dbus_error_init(&error);
    const bool owned = dbus_bus_name_has_owner(bus_.get(), identifier_, &error);
    dbus_error_free(&error);
    return owned;
}

void InstanceBus::askToQuit() {
    const Message call(dbus_message_new_method_call(identifier_, objectPath_, "org.gtk.Actions", "Activate"));
    if (!call) return;
    const char* action = "quit";
    DBusMessageIter args;
    DBusMessageIter parameters;
    DBusMessageIter platform;
    dbus_message_iter_init_append(call.get(), &args);
    if (!dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &action) ||
        !dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "v", &parameters) ||
        !dbus_message_iter_close_container(&args, &parameters) ||
        !dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &platform) ||
        !dbus_message_iter_close_container(&args, &platform))
        return;
    DBusError error;
    dbus_error_init(&error);
    const Message reply(
        dbus_connection_send_with_reply_and_block(bus_.get(), call.get(), DBUS_TIMEOUT_USE_DEFAULT, &error));
    dbus_error_free(&error);
}

}  // namespace hoopsweep::gtk

// The built-in libdbus can also serve sockets handed over by systemd; a launcher never listens,
// so it is never given any, and libsystemd need not be loaded for that.
extern "C" int sd_listen_fds(int) { return 0; }
extern "C" int sd_is_socket(int, int, int, int) { return 0; }
