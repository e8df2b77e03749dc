// What the executable says to the running instance over the session bus, before any of GIO
// or the GUI stack is loaded. It speaks through libdbus: GIO's own bus set-up (its type
// system, a worker thread) and its libraries cost a later process several times what the
// call itself does, and the file manager starts one such process per selected item.
#pragma once

#include <dbus/dbus.h>

#include <memory>
#include <optional>

namespace hoopsweep::gtk {

class InstanceBus {
public:
    // Empty when there is no session bus to reach.
    static std::optional<InstanceBus> connect(const char* identifier, const char* objectPath);

    // Hands the argument list, working directory and activation token straight to the running
    // instance (the application's CommandLine method at `commandLinePath`) and returns its exit
    // status; empty when no instance holds the name or it gave no answer.
    std::optional<int> forward(const char* commandLinePath, int argc, char** argv);
    bool instanceRunning();
    // Activates the instance's "quit" action; the answer says nothing we need.
    void askToQuit();

private:
    struct Close {
        void operator()(DBusConnection* c) const;
    };
    InstanceBus(DBusConnection* bus, const char* identifier, const char* objectPath)
        : bus_(bus), identifier_(identifier), objectPath_(objectPath) {}

    std::unique_ptr<DBusConnection, Close> bus_;
    const char* identifier_;
    const char* objectPath_;
};

}  // namespace hoopsweep::gtk
