#include "platform/gtk/desktop.h"

#include <gtk/gtk.h>

#include <cstdio>

#include "bridge.h"
#include "lib/app.h"
#include "messages.h"
#include "page_host.h"
#include "platform/gtk/actions.h"
#include "platform/gtk/activation.h"
#include "platform/gtk/ui_thread.h"
#include "platform/gtk/overlay_window.h"
#include "platform/gtk/shell.h"
#include "platform/gtk/software_painting.h"
#include "platform/gtk/webview.h"

namespace hoopsweep::gtk {

void GtkApplicationExit::exit(int exitCode) {
    code = exitCode;
    postToMainThread([this] { g_application_quit(app); });
}

namespace {

// ---- the desktop program --------------------------------------------------------------

class Desktop : private PagePort {
public:
    Desktop(GApplication* app, bool automation) : app_(app), automation_(automation) {
        exit_.app = app;
        page_.onFirstAnswer(noteFirstAnswer);
        page_.beforeOverlayComesUp([this] { useActivationToken(window_, std::exchange(pendingToken_, {})); });
    }

    int run(int argc, char** argv) {
        g_signal_connect(app_, "command-line", G_CALLBACK(onCommandLine), this);
        // The program lives on between play sessions, with or without a window shown.
        g_application_hold(app_);
        const int status = g_application_run(app_, argc, argv);
        // Before any member goes: a command may still be running on a worker.
        page_.finishCommands([] { g_main_context_iteration(nullptr, TRUE); });
        return exit_.code != 0 ? exit_.code : status;
    }

private:
    GApplication* app_;
    bool automation_;
    bool started_ = false;
    // The activation token of the latest second instance, used when the overlay comes up.
    std::string pendingToken_;
    GtkWindow* window_ = nullptr;

    GtkWindows windows_;
    GtkRecycleBin bin_;
    GtkFolders folders_;
    GtkNotifier notifier_;
    GtkShellIntegration shell_;
    GtkTray tray_;
    GtkApplicationExit exit_;
    // Declared after everything the commands use, so it goes before any of it.
    HostedPage hosted_{*this, windows_, bin_, folders_, notifier_, shell_, tray_, exit_, loadEmbeddedAssets()};
    Host& host_ = hosted_.host;
    PageHost& page_ = hosted_.page;
    WebView view_{page_, automation_};

    std::string_view origin() const override { return kSchemeOrigin; }
    void injectAtStart(const std::string& script) override { view_.injectAtStart(script); }
    void navigate(const std::string& url) override { view_.navigate(url); }
    void reload() override { view_.reload(); }
    void evaluate(const std::string& script) override { view_.evaluate(script); }
    void post(std::function<void()> task) override { postToMainThread(std::move(task)); }
    void postWhenIdle(std::function<void()> task) override {
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(task)),
            [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }
    void postAfter(unsigned delayMs, std::function<void()> task) override {
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, delayMs,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(task)),
            [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }
    // The web process goes with everything the page and the engine gathered while playing; the
    // view loads the page again in a new one.
    bool renewPage() override { return view_.endContentProcess(); }

    static int onCommandLine(GApplication*, GApplicationCommandLine* commandLine, Desktop* self) {
        gint argc = 0;
        gchar** argv = g_application_command_line_get_arguments(commandLine, &argc);
        std::vector<std::string> args(argv, argv + argc);
        g_strfreev(argv);
        if (!self->started_) {
            self->started_ = true;
            self->startUp(args);
        } else if (requestsAction(args)) {
            useActivationToken(self->window_,
                               activationToken(g_application_command_line_get_platform_data(commandLine)));
            runRequestedAction(self->app_, args);
        } else {
            if (std::string token = activationToken(g_application_command_line_get_platform_data(commandLine));
                !token.empty())
                self->pendingToken_ = std::move(token);
            // Answer the second instance at once so it can exit; its files are taken on the
            // main loop, together with any other second instance that arrived meanwhile.
            const gchar* cwd = g_application_command_line_get_cwd(commandLine);
            self->page_.queueSecondInstance(SecondInstance{std::move(args), cwd ? cwd : ""});
        }
        return 0;
    }

    void startUp(const std::vector<std::string>& args) {
        createWindow();
        if (const Outcome set = setupHook(host_, args); !set)
            startupFailure("setting up the application failed: " + errorText(set.error()));
        addTrayActions(app_, host_);
        runRequestedAction(app_, args);
    }

    void createWindow() {
        // Software painting is cheap, once kept exact (see keepSoftwarePaintingExact).
        // HOOPSWEEP_ACCELERATION=always|never overrides the guess.
        const char* acceleration = g_getenv("HOOPSWEEP_ACCELERATION");
        const bool accelerate = acceleration ? g_strcmp0(acceleration, "never") != 0 : hasGpuRenderNode();
        // Painting in software needs no GPU buffers; left to itself, the first web context would
        // still bring up an EGL display (the software rasterizer and its compiler) in this process
        // to ask what the GPU offers: a fifth of a second of the start. It must be said before that
        // context exists; a value the user set stays.
        if (!accelerate) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
        // The page's court rests its idle motions only where each moving pixel costs a repaint.
        if (!accelerate) page_.addStartScript("window.__hoopsweepPainting = 'software';");
        if (!desktopAnimates()) page_.addStartScript(std::string(kReducedMotionScript));
        window_ = createOverlayWindow(view_.create(accelerate), page_);
        windows_.main = std::make_unique<GtkOverlayWindow>(window_);
        page_.viewReady();
        finishOverlayWindow(window_, page_);
    }

    // GTK's own switch for animations (the desktop's "Animations" setting, or gtk-enable-animations
    // in settings.ini), read once as the view is set up.
    static bool desktopAnimates() {
        gboolean animations = TRUE;
        if (GtkSettings* settings = gtk_settings_get_default())
            g_object_get(settings, "gtk-enable-animations", &animations, nullptr);
        return animations != FALSE;
    }

    // Benchmarks read the monotonic time of the first answered command from standard error.
    static void noteFirstAnswer() {
        if (g_getenv("HOOPSWEEP_BENCH"))
            std::fprintf(stderr, "hoopsweep-bench: first-answer-monotonic-us %" G_GINT64_FORMAT "\n",
                         g_get_monotonic_time());
    }
};

}  // namespace
}  // namespace hoopsweep::gtk

extern "C" int hoopsweep_desktop_main(GApplication* app, int argc, char** argv, int automation) {
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr,
                     "hoopsweep: no graphical display is available (DISPLAY/WAYLAND_DISPLAY unset or unreachable).\n"
                     "Start Hoopsweep from a desktop session, or play the page in a browser with `make demo`.\n");
        return 1;
    }
    hoopsweep::gtk::Desktop desktop(app, automation != 0);
    return desktop.run(argc, argv);
}
