/*
 * Builds the overlay's WebKit view and ties it to the page host. The view's context serves the
 * page's files from the program's own scheme, and what WebKit reports (script messages, navigation
 * requests, the loss of the web process) goes to the page host through static handlers that
 * receive this object as their last argument. The handlers hold a plain pointer, so the object
 * must outlive the context and the view. The calls that act on the page work only once the view
 * has been created.
 */
#include "platform/gtk/webview.h"

#include "platform/gtk/software_painting.h"
#include "product.h"

namespace hoopsweep::gtk {
namespace {

// With the fractions described in createContext, caches go past about 100 MiB and everything that
// can be spared past 150 MiB.
constexpr guint kWebProcessMemoryLimitMiB = 300;

}  // namespace

GRef<WebKitWebContext> WebView::createContext() {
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
    // Both properties can only be given at construction, so the data manager and the memory limit
    // have to be complete before this call.
    auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(),
                                                    "memory-pressure-settings", memory.get(), nullptr));
    // One page, loaded once and kept: no need for page caches.
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // Registered before any view exists, so the first load already finds its handler.
    webkit_web_context_register_uri_scheme(context, std::string(kPageScheme).c_str(), serveAsset, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Lets WebKit treat the page as a secure origin, as it would one served over https.
    webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kPageScheme).c_str());
    // Allowing automation on the context is half of it: the view must also be created as
    // controlled by automation, which create() does from the same flag.
    if (automation_) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), this);
    }
    return GRef<WebKitWebContext>(context);
}

// The references held here end with this method; the view keeps its own to the context, the
// content manager and the settings.
GtkWidget* WebView::create(bool accelerate) {
    const GRef<WebKitWebContext> context = createContext();
    const GRef<WebKitUserContentManager> content(webkit_user_content_manager_new());
    // Connected before the handler is registered, so no message can arrive unheard. The signal's
    // detail must be the very name registered on the next line.
    g_signal_connect(content.get(), "script-message-received::hoopsweep", G_CALLBACK(onScriptMessage), this);
    webkit_user_content_manager_register_script_message_handler(content.get(), "hoopsweep");

    const GRef<WebKitSettings> settings(webkit_settings_new());
    // The variable's presence decides, not its value: setting it to 0 also turns the tools on.
    webkit_settings_set_enable_developer_extras(settings.get(), g_getenv("HOOPSWEEP_DEVTOOLS") != nullptr);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
    if (!accelerate)
        webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager",
                                         content.get(), "settings", settings.get(), "is-controlled-by-automation",
                                         automation_ ? TRUE : FALSE, nullptr));
    if (!accelerate) keepSoftwarePaintingExact(view_);

    // Zero alpha lets whatever lies behind the page show through.
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessGone), this);
    // Files dropped on the overlay are not taken: the page never asked for them.
    gtk_drag_dest_unset(GTK_WIDGET(view_));
    return GTK_WIDGET(view_);
}

// The script runs at the start of later loads, in the top frame only, so it has to be added before
// navigate() to reach that page. Scripts add up: a second call does not replace the first.
void WebView::injectAtStart(const std::string& script) {
    if (!view_) return;
    const std::unique_ptr<WebKitUserScript, ReleaseWith<webkit_user_script_unref>> user(
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view_), user.get());
}

void WebView::navigate(const std::string& url) {
    if (view_) webkit_web_view_load_uri(view_, url.c_str());
}

void WebView::reload() {
    if (view_) webkit_web_view_reload(view_);
}

void WebView::evaluate(const std::string& script) {
    // The length -1 means the text ends at its null byte. With no callback, the script's result
    // and any error it throws are dropped.
    if (view_)
        webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// True means the end was requested of an existing view; the loss itself is reported through
// onWebProcessGone.
bool WebView::endContentProcess() {
    if (!view_) return false;
    webkit_web_view_terminate_web_process(view_);
    return true;
}

void WebView::serveAsset(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<WebView*>(data);
    const gchar* uri = webkit_uri_scheme_request_get_uri(request);
    const Asset* asset = self->page_.assetFor(uri ? uri : "");
    if (!asset) {
        const GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found: %s",
                                          webkit_uri_scheme_request_get_path(request)));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    // The stream neither copies the bytes nor frees them, so the asset must stay in place until
    // WebKit has finished reading.
    const GRef<GInputStream> stream(
        g_memory_input_stream_new_from_data(asset->bytes.data(), asset->bytes.size(), nullptr));
    webkit_uri_scheme_request_finish(request, stream.get(), static_cast<gint64>(asset->bytes.size()),
                                     std::string(asset->mimeType).c_str());
}

// TRUE tells WebKit the decision has been made here; FALSE leaves it to the default handling.
gboolean WebView::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 WebView* self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    // A new window is refused whatever its address, even one the page host would allow in this
    // view.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // The cast holds only because the other two decision types have already returned.
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (self->page_.allowsNavigation(uri ? uri : "")) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The reason is not passed on: a crash and an end requested by endContentProcess() reach the page
// host alike.
void WebView::onWebProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason, WebView* self) {
    self->page_.contentLost(ContentLoss::ContentProcess);
}

void WebView::onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, WebView* self) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Only strings are taken; a page that posts an object or a number gets no reply from here.
    if (!jsc_value_is_string(value)) return;
    const GText text(jsc_value_to_string(value));
    // The view's current address goes with the text, so the page host can tell which page was
    // showing; a missing address becomes an empty string.
    const gchar* pageUri = webkit_web_view_get_uri(self->view_);
    self->page_.receive(pageUri ? pageUri : "", text ? text.get() : "");
}

void WebView::onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, WebView* self) {
    const std::unique_ptr<WebKitApplicationInfo, ReleaseWith<webkit_application_info_unref>> info(
        webkit_application_info_new());
    webkit_application_info_set_name(info.get(), std::string(product::kName).c_str());
    webkit_application_info_set_version(info.get(), product::kVersionMajor, product::kVersionMinor,
                                        product::kVersionPatch);
    webkit_automation_session_set_application_info(session, info.get());
    // When the driver asks for a view, the handler hands it the existing one instead of opening
    // another.
    g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateView), self);
}

}  // namespace hoopsweep::gtk
