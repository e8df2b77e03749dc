// The program's entry as the system starts it: the launcher (build/hoopsweep), with what it
// needs from the system taken away.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(Launcher, WithoutItsOwnPathItStopsClearlyAndNeverLoadsAModuleFromTheWorkingFolder) {
    // A folder holding something under the desktop module's name, as any folder the program
    // could be started from might.
    char pattern[] = "/tmp/hoopsweep-launcher-XXXXXX";
    ASSERT_TRUE(g_mkdtemp(pattern));
    const fs::path folder = pattern;
    fs::copy_file(PLANTED_MODULE, folder / "libhoopsweep-desktop.so");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{LAUNCHER, "--uninstall"}, std::vector<std::string>{LAUNCHER, "--background"}}) {
        SCOPED_TRACE(args.back());
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        gchar** env = g_get_environ();
        env = g_environ_setenv(env, "LD_PRELOAD", NO_PROC_SELF_EXE, TRUE);
        // No session bus: no running instance to hand anything to.
        env = g_environ_setenv(env, "DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", TRUE);
        gchar* err = nullptr;
        gint status = 0;
        ASSERT_TRUE(g_spawn_sync(folder.c_str(), argv.data(), env, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr,
                                 nullptr, &err, &status, nullptr));
        g_strfreev(env);
        const std::string said = err ? err : "";
        g_free(err);
        EXPECT_FALSE(g_spawn_check_wait_status(status, nullptr));
        EXPECT_FALSE(fs::exists(folder / "loaded-from-the-working-folder"));
        EXPECT_NE(said.find("/proc/self/exe"), std::string::npos) << said;
        fs::remove(folder / "loaded-from-the-working-folder");
    }
    fs::remove_all(folder);
}
