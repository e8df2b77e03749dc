// The overlay's web view: WebKitGTK, showing the embedded page from the program's own scheme
// and carrying the page's calls to the page host.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "page_host.h"
#include "platform/gtk/handles.h"

namespace hoopsweep::gtk {

class WebView {
public:
    // `automation`: WebKitWebDriver may drive the view (the end-to-end tests).
    WebView(PageHost& page, bool automation) : page_(page), automation_(automation) {}
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Makes the view: painted in software unless `accelerate`, on a transparent background.
    GtkWidget* create(bool accelerate);
    WebKitWebView* view() const { return view_; }

    // What the page host asks of the view (PagePort). Each does nothing until the view exists.
    void injectAtStart(const std::string& script);
    void navigate(const std::string& url);
    void reload();
    void evaluate(const std::string& script);
    // Ends the web process; the view reports it (web-process-terminated) and is loaded again.
    bool endContentProcess();

private:
    GRef<WebKitWebContext> createContext();
    static void serveAsset(WebKitURISchemeRequest* request, gpointer data);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   WebView* self);
    static void onWebProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason, WebView* self);
    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, WebView* self);
    static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, WebView* self);
    static WebKitWebView* onAutomationCreateView(WebKitAutomationSession*, WebView* self) { return self->view_; }

    PageHost& page_;
    bool automation_;
    WebKitWebView* view_ = nullptr;  // owned by the window it is put in
};

}  // namespace hoopsweep::gtk
