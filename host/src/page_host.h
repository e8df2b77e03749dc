// What both shells do around their web view, written once: serving the embedded page, keeping
// the view on that page, turning the page's calls into commands run off the UI thread with the
// answer evaluated on it, sending events, and taking second instances in batches. A shell
// supplies only the few platform calls of PagePort.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bridge.h"
#include "embedded_assets.h"
#include "host.h"
#include "intake.h"
#include "worker_pool.h"

namespace hoopsweep {

// The page's origin in each form a web view serves it under: a custom scheme where the view
// can register one (WebKitGTK), else a host name that cannot exist on the network (WebView2).
inline constexpr std::string_view kPageScheme = "hoopsweep";
inline constexpr std::string_view kSchemeOrigin = "hoopsweep://app";
inline constexpr std::string_view kHttpsOrigin = "https://hoopsweep.invalid";

class PagePort {
public:
    virtual ~PagePort() = default;
    // One of the origins above.
    virtual std::string_view origin() const = 0;
    // UI thread only. Does nothing while there is no view.
    virtual void evaluate(const std::string& script) = 0;
    // Any thread: runs `task` on a later turn of the UI loop.
    virtual void post(std::function<void()> task) = 0;
    // Any thread: runs `task` once the UI loop has handled what is already waiting, so that
    // everything arriving in one burst is taken together.
    virtual void postWhenIdle(std::function<void()> task) = 0;
    // Any thread: runs `task` on the UI loop once `delayMs` milliseconds have passed.
    virtual void postAfter(unsigned delayMs, std::function<void()> task) = 0;
    // UI thread: gives the page's web content back and loads the page again, hidden, in a fresh
    // content process. A view that offers no such thing does nothing (it may still quieten a
    // hidden page its own way when the window hides).
    virtual void renewPage() {}
};

// Sends the host's events to the page.
class PageEvents : public EventSink {
public:
    explicit PageEvents(PagePort& port) : port_(port) {}
    void emit(std::string_view event, const Json& payload) override;

private:
    PagePort& port_;
};

class PageHost {
public:
    PageHost(PagePort& port, Host& host, AssetMap assets, std::size_t workers = 4);
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    // ---- the page and its assets -------------------------------------------------------
    std::string_view origin() const { return port_.origin(); }
    std::string pageUrl() const;
    // Whether `url` is a document of our own page (the page's origin followed by a path).
    bool isPageUrl(std::string_view url) const;
    // The view may only show our own page; a dropped file or a stray link must not replace it.
    bool allowsNavigation(std::string_view url) const;
    // The asset a request for `url` is answered with; null for anything outside our page.
    const Asset* assetFor(std::string_view url) const;
    const Asset* assetNamed(std::string_view name) const;

    // ---- the page's calls ---------------------------------------------------------------
    // A message the web view received from the document at `sender`. Returns whether the
    // sender is our page; only then is the message read. The command runs on a worker and
    // its answer is evaluated on the UI thread.
    bool receive(std::string_view sender, std::string_view message);
    // UI thread, once: after the first answer has been evaluated.
    void onFirstAnswer(std::function<void()> hook) { firstAnswer_ = std::move(hook); }
    // UI thread: `then` runs once, right after the page has been handed its next answer to
    // `command`. A later call replaces it; an empty `then` drops it.
    void afterNextAnswerTo(std::string_view command, std::function<void()> then) {
        nextAnswerCommand_ = command;
        nextAnswer_ = std::move(then);
    }

    // ---- second instances ---------------------------------------------------------------
    // Any thread. Queued; one turn of the UI loop takes every one waiting, in arrival order.
    void queueSecondInstance(SecondInstance instance);
    // UI thread: what takes a batch. By default the intake; a shell may wrap it.
    void onSecondInstanceBatch(std::function<void(const std::vector<SecondInstance>&)> take) {
        takeBatch_ = std::move(take);
    }

    // ---- the hidden page's lifetime ---------------------------------------------------------
    // Whatever a page or the engine under it leaks while it plays, a hidden program goes back to
    // what it cost before its first showing: once the overlay has stayed hidden for
    // `renewalDelayMs` with no command running, the port renews the page. The shell reports the
    // overlay's showings; a page never shown since it was loaded is left as it is.
    static constexpr unsigned kDefaultRenewalDelayMs = 15'000;
    void setRenewalDelay(unsigned delayMs) { renewalDelayMs_ = delayMs; }
    // UI thread: the overlay came up, or went.
    void overlayShown();
    void overlayHidden();

    // UI thread, once its loop has ended: waits for every command and for everything the
    // commands posted to the UI loop, turning the loop with `turnUiLoop` meanwhile (a command
    // may be waiting for it). Afterwards no command can reach the host any more.
    void finishCommands(const std::function<void()>& turnUiLoop);

private:
    CommandResult runCommand(const BridgeCall& call);
    void answer(unsigned long long id, std::string command, const CommandResult& result);
    void takeSecondInstances();
    void renewIfStillHidden(unsigned long long showing);

    PagePort& port_;
    Host& host_;
    const AssetMap assets_;
    std::function<void()> firstAnswer_;
    bool answered_ = false;  // UI thread only
    // UI thread only: what runs after the next answer to that command.
    std::string nextAnswerCommand_;
    std::function<void()> nextAnswer_;

    // UI thread only: the hidden page's lifetime.
    unsigned renewalDelayMs_ = kDefaultRenewalDelayMs;
    unsigned long long showings_ = 0;  // each show and each hide starts a new one
    bool visible_ = false;
    bool answeredSinceLoad_ = false;
    bool shownSinceLoad_ = false;
    unsigned commandsRunning_ = 0;

    std::mutex secondMutex_;
    std::vector<SecondInstance> secondInstances_;
    bool batchScheduled_ = false;
    std::function<void(const std::vector<SecondInstance>&)> takeBatch_;

    // Last: goes first, while everything its jobs use still exists.
    WorkerPool workers_;
};

// The core as a shell runs it: the host and its page, wired to the shell's parts of the seam
// (all but the events, which go to the page).
struct HostedPage {
    HostedPage(PagePort& port, WindowRegistry& windows, RecycleBin& bin, KnownFolders& folders, Notifier& notifier,
               ShellIntegration& shell, TrayIcon& tray, Application& application, AssetMap assets)
        : events(port),
          platform{windows, events, bin, folders, notifier, shell, tray, application},
          host(platform),
          page(port, host, std::move(assets)) {}

    PageEvents events;
    Platform platform;
    Host host;
    // Last: goes first, while everything its commands use still exists.
    PageHost page;
};

}  // namespace hoopsweep
