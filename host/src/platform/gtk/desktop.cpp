#include "platform/gtk/desktop.h"

#include <gdk/gdkwayland.h>

#include <cstdio>

#include "bridge.h"
#include "intake.h"
#include "lib/app.h"
#include "messages.h"
#include "page_host.h"
#include "platform/gtk/actions.h"
#include "platform/gtk/activation.h"
#include "platform/gtk/gptr.h"
#include "platform/gtk/main_thread.h"
#include "platform/gtk/software_painting.h"
#include "platform/gtk/window_form.h"
#include "product.h"
#include "window_config.h"

namespace hoopsweep::gtk {

// ---- window -------------------------------------------------------------------------

bool GtkOverlayWindow::show() {
    return runOnMainThread([this] {
        gtk_widget_show(GTK_WIDGET(window_));
        return true;
    });
}

bool GtkOverlayWindow::hide() {
    return runOnMainThread([this] {
        gtk_widget_hide(GTK_WIDGET(window_));
        return true;
    });
}

namespace {

// GTK sends a window's size hints with its next layout, but a state request goes out at once:
// the window manager would then refuse a fixed-size window the state (X11), or the window would
// answer the monitor's size with its old one (Wayland). Send the resizable hints first.
void sendResizableHintsNow(GtkWindow* window) {
    gtk_window_set_resizable(window, TRUE);
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
    if (!surface) return;  // never shown: the hints go out with the first map
    GtkRequisition minimum{};
    gtk_widget_get_preferred_size(GTK_WIDGET(window), &minimum, nullptr);
    GdkGeometry geometry{};
    geometry.min_width = minimum.width;
    geometry.min_height = minimum.height;
    gdk_window_set_geometry_hints(surface, &geometry, GDK_HINT_MIN_SIZE);
}

CoverForm coverFormOf(GtkWindow* window) {
    const char* desktop = g_getenv("XDG_CURRENT_DESKTOP");
    return coverFormFor(GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window))), desktop ? desktop : "");
}

// The monitor the pointer is on, where the file manager the selection came from is. Under
// Wayland a client only knows the pointer over its own windows: there the compositor places the
// window as it maps it (on the monitor in use), and this answers nothing.
std::optional<int> monitorAtPointer(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    // Through Xwayland the X server knows the pointer only over X windows: not over the file manager.
    if (GDK_IS_WAYLAND_DISPLAY(display) || g_getenv("WAYLAND_DISPLAY")) return std::nullopt;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return std::nullopt;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* at = gdk_display_get_monitor_at_point(display, x, y);
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i)
        if (gdk_display_get_monitor(display, i) == at) return i;
    return std::nullopt;
}

}  // namespace

bool GtkOverlayWindow::setFullscreen() {
    return runOnMainThread([this] {
        sendResizableHintsNow(window_);
        const std::optional<int> monitor = monitorAtPointer(window_);
        if (monitor && !gtk_widget_get_visible(GTK_WIDGET(window_))) {
            // A hidden window maps where it last was: take it to the pointer's monitor first.
            GdkRectangle area{};
            gdk_monitor_get_geometry(gdk_display_get_monitor(gtk_widget_get_display(GTK_WIDGET(window_)), *monitor),
                                     &area);
            gtk_window_set_position(window_, GTK_WIN_POS_NONE);
            gtk_window_move(window_, area.x, area.y);
        }
        if (coverFormOf(window_) == CoverForm::Maximized) gtk_window_maximize(window_);
        else if (monitor)
            gtk_window_fullscreen_on_monitor(window_, gtk_widget_get_screen(GTK_WIDGET(window_)), *monitor);
        else gtk_window_fullscreen(window_);
        return true;
    });
}

bool GtkOverlayWindow::unminimize() {
    return runOnMainThread([this] {
        gtk_window_deiconify(window_);
        return true;
    });
}

bool GtkOverlayWindow::focus() {
    return runOnMainThread([this] {
        if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return false;
        gtk_window_present_with_time(window_, GDK_CURRENT_TIME);
        return true;
    });
}

std::optional<bool> GtkOverlayWindow::isVisible() {
    return runOnMainThread([this] { return std::optional<bool>(gtk_widget_get_visible(GTK_WIDGET(window_))); });
}

Window* GtkWindows::find(std::string_view label) { return label == kMainWindowLabel && main ? main.get() : nullptr; }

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
        page_.beforeOverlayComesUp(
            [this] { useActivationToken(GTK_WINDOW(window_), std::exchange(pendingToken_, {})); });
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
    WebKitWebView* view_ = nullptr;
    GtkWidget* window_ = nullptr;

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

    std::string_view origin() const override { return kSchemeOrigin; }
    void injectAtStart(const std::string& script) override {
        const std::unique_ptr<WebKitUserScript, ReleaseWith<webkit_user_script_unref>> user(
            webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
        webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view_), user.get());
    }
    void navigate(const std::string& url) override { webkit_web_view_load_uri(view_, url.c_str()); }
    void reload() override { webkit_web_view_reload(view_); }
    void evaluate(const std::string& script) override {
        if (view_)
            webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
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
    // view loads the page again in a new one (see onWebProcessGone).
    bool renewPage() override {
        if (!view_) return false;
        webkit_web_view_terminate_web_process(view_);
        return true;
    }

    static int onCommandLine(GApplication*, GApplicationCommandLine* commandLine, Desktop* self) {
        gint argc = 0;
        gchar** argv = g_application_command_line_get_arguments(commandLine, &argc);
        std::vector<std::string> args(argv, argv + argc);
        g_strfreev(argv);
        if (!self->started_) {
            self->started_ = true;
            self->startUp(args);
        } else if (requestsAction(args)) {
            useActivationToken(GTK_WINDOW(self->window_),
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

    static constexpr guint kWebProcessMemoryLimitMiB = 300;

    GRef<WebKitWebContext> createContext() {
        const std::string data = std::string(g_get_user_data_dir()) + "/hoopsweep/webview";
        const std::string cache = std::string(g_get_user_cache_dir()) + "/hoopsweep/webview";
        const GRef<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
            "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
        // WebKit watches the system's memory from this process by reading /proc every second or
        // so, all day, for a page that is hidden most of that time. The web process watches its own
        // footprint instead, on its slow clock: past a third of this limit it gives back its
        // caches, past half all it can, so a long-lived page cannot keep growing while hidden.
        g_setenv("WEBKIT_DISABLE_MEMORY_PRESSURE_MONITOR", "1", TRUE);
        const std::unique_ptr<WebKitMemoryPressureSettings, ReleaseWith<webkit_memory_pressure_settings_free>> memory(
            webkit_memory_pressure_settings_new());
        webkit_memory_pressure_settings_set_memory_limit(memory.get(), kWebProcessMemoryLimitMiB);
        auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(),
                                                        "memory-pressure-settings", memory.get(), nullptr));
        // One page, loaded once and kept: no need for page caches.
        webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        webkit_web_context_register_uri_scheme(context, std::string(kPageScheme).c_str(), serveAsset, this, nullptr);
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
        webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kPageScheme).c_str());
        if (automation_) {
            webkit_web_context_set_automation_allowed(context, TRUE);
            g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), this);
        }
        return GRef<WebKitWebContext>(context);
    }

    void createWindow() {
        // Without a GPU render node, accelerated compositing would run on software GL: with the
        // fullscreen court that is two to three cores at rest, flights at a few frames a second and
        // about twice the memory. Software painting is cheap, once kept exact (see the call below).
        // HOOPSWEEP_ACCELERATION=always|never overrides the guess.
        const char* acceleration = g_getenv("HOOPSWEEP_ACCELERATION");
        const bool accelerate = acceleration ? g_strcmp0(acceleration, "never") != 0 : hasGpuRenderNode();
        // Painting in software needs no GPU buffers; left to itself, the first web context would
        // still bring up an EGL display (the software rasterizer and its compiler) in this process
        // to ask what the GPU offers: a fifth of a second of the start. It must be said before that
        // context exists; a value the user set stays.
        if (!accelerate) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
        const GRef<WebKitWebContext> context = createContext();
        const GRef<WebKitUserContentManager> content(webkit_user_content_manager_new());
        // The page's court rests its idle motions only where each moving pixel costs a repaint.
        if (!accelerate) page_.addStartScript("window.__hoopsweepPainting = 'software';");
        g_signal_connect(content.get(), "script-message-received::hoopsweep", G_CALLBACK(onScriptMessage), this);
        webkit_user_content_manager_register_script_message_handler(content.get(), "hoopsweep");

        const GRef<WebKitSettings> settings(webkit_settings_new());
        webkit_settings_set_enable_developer_extras(settings.get(), g_getenv("HOOPSWEEP_DEVTOOLS") != nullptr);
        webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
        if (!accelerate)
            webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager",
                                             content.get(), "settings", settings.get(), "is-controlled-by-automation",
                                             automation_ ? TRUE : FALSE, nullptr));
        if (!accelerate) keepSoftwarePaintingExact(view_);

        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view_, &clear);
        g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessGone), this);
        // Files dropped on the overlay are not taken: the page never asked for them.
        gtk_drag_dest_unset(GTK_WIDGET(view_));

        const WindowConfig& config = kMainWindow;
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWindow* window = GTK_WINDOW(window_);
        gtk_window_set_title(window, std::string(config.title).c_str());
        gtk_window_set_default_size(window, config.width, config.height);
        gtk_window_set_position(window, config.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
        gtk_window_set_resizable(window, config.resizable);
        gtk_window_set_decorated(window, config.decorations);
        gtk_window_set_keep_above(window, config.alwaysOnTop);
        gtk_window_set_skip_taskbar_hint(window, config.skipTaskbar);
        gtk_window_set_accept_focus(window, config.focus);
        if (config.transparent) {
            if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_)))
                gtk_widget_set_visual(window_, visual);
            gtk_widget_set_app_paintable(window_, TRUE);
        }
        // Closing from the window manager only hides the overlay: the page keeps its state.
        g_signal_connect(window_, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
        g_signal_connect_swapped(window_, "show", G_CALLBACK(+[](Desktop* self) { self->page_.overlayShown(); }), this);
        g_signal_connect_swapped(window_, "hide", G_CALLBACK(+[](Desktop* self) { self->page_.overlayHidden(); }),
                                 this);
        gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
        gtk_widget_show(GTK_WIDGET(view_));
        windows_.main = std::make_unique<GtkOverlayWindow>(window);

        page_.viewReady();
        // Drawn from the page's vector icon, after the page is on its way: the web process starts
        // meanwhile.
        setWindowIcon(window);
        if (config.visible) gtk_widget_show(window_);
    }

    static bool hasGpuRenderNode() {
        GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
        if (!dir) return false;
        bool found = false;
        while (const gchar* name = g_dir_read_name(dir)) found = found || g_str_has_prefix(name, "renderD");
        g_dir_close(dir);
        return found;
    }

    void setWindowIcon(GtkWindow* window) {
        const Asset* favicon = page_.assetNamed("favicon.svg");
        if (!favicon) return;
        const GRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_mime_type("image/svg+xml", nullptr));
        if (!loader) return;
        gdk_pixbuf_loader_set_size(loader.get(), 128, 128);
        const auto& bytes = favicon->bytes;
        if (gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(),
                                    nullptr) &&
            gdk_pixbuf_loader_close(loader.get(), nullptr)) {
            if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get())) gtk_window_set_icon(window, icon);
        } else {
            gdk_pixbuf_loader_close(loader.get(), nullptr);
        }
    }

    static void serveAsset(WebKitURISchemeRequest* request, gpointer data) {
        auto* self = static_cast<Desktop*>(data);
        const gchar* uri = webkit_uri_scheme_request_get_uri(request);
        const Asset* asset = self->page_.assetFor(uri ? uri : "");
        if (!asset) {
            const GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found: %s",
                                              webkit_uri_scheme_request_get_path(request)));
            webkit_uri_scheme_request_finish_error(request, error.get());
            return;
        }
        const GRef<GInputStream> stream(
            g_memory_input_stream_new_from_data(asset->bytes.data(), asset->bytes.size(), nullptr));
        webkit_uri_scheme_request_finish(request, stream.get(), static_cast<gint64>(asset->bytes.size()),
                                         std::string(asset->mimeType).c_str());
    }

    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   Desktop* self) {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (self->page_.allowsNavigation(uri ? uri : "")) return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    static void onWebProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason, Desktop* self) {
        self->page_.contentLost(ContentLoss::ContentProcess);
    }

    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, Desktop* self) {
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (!jsc_value_is_string(value)) return;
        const GText text(jsc_value_to_string(value));
        const gchar* pageUri = webkit_web_view_get_uri(self->view_);
        self->page_.receive(pageUri ? pageUri : "", text ? text.get() : "");
    }

    // Benchmarks read the monotonic time of the first answered command from standard error.
    static void noteFirstAnswer() {
        if (g_getenv("HOOPSWEEP_BENCH"))
            std::fprintf(stderr, "hoopsweep-bench: first-answer-monotonic-us %" G_GINT64_FORMAT "\n",
                         g_get_monotonic_time());
    }

    static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, Desktop* self) {
        const std::unique_ptr<WebKitApplicationInfo, ReleaseWith<webkit_application_info_unref>> info(
            webkit_application_info_new());
        webkit_application_info_set_name(info.get(), std::string(product::kName).c_str());
        webkit_application_info_set_version(info.get(), product::kVersionMajor, product::kVersionMinor,
                                            product::kVersionPatch);
        webkit_automation_session_set_application_info(session, info.get());
        g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateView), self);
    }

    static WebKitWebView* onAutomationCreateView(WebKitAutomationSession*, Desktop* self) { return self->view_; }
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
