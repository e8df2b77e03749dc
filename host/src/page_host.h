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
    // UI thread: `script` runs in every document the view loads from now on, before any script
    // of the page's own, in the order given.
    virtual void injectAtStart(const std::string& script) = 0;
    // UI thread: the view loads `url`, once what was injected before is in place.
    virtual void navigate(const std::string& url) = 0;
    // UI thread: the view loads its page again, in a new content process when the last one died.
    virtual void reload() = 0;
    // UI thread: the view is closed and made again, for an engine a reload cannot revive; the
    // port calls PageHost::viewReady once the new one exists. By default a reload.
    virtual void remakeView() { reload(); }
    // UI thread: the page cannot be brought back; the port tells the user and ends the program.
    virtual void giveUp() {}
    // UI thread only. Does nothing while there is no view.
    virtual void evaluate(const std::string& script) = 0;
    // Any thread: runs `task` on a later turn of the UI loop.
    virtual void post(std::function<void()> task) = 0;
    // Any thread: runs `task` once the UI loop has handled what is already waiting, so that
    // everything arriving in one burst is taken together.
    virtual void postWhenIdle(std::function<void()> task) = 0;
    // Any thread: runs `task` on the UI loop once `delayMs` milliseconds have passed.
    virtual void postAfter(unsigned delayMs, std::function<void()> task) = 0;
    // UI thread: gives the page's web content back, so that the page is loaded again, hidden, in
    // a fresh content process: the port ends that process, reports it (PageHost::contentLost)
    // and answers true. A view that offers no such thing answers false (it may still quieten a
    // hidden page its own way when the window hides).
    virtual bool renewPage() { return false; }
};

// How a view lost its page.
enum class ContentLoss {
    ContentProcess,  // the page's process ended: a reload brings the page back in a new one
    Engine,          // the engine behind the view ended: only a new view brings the page back
    Unresponsive,    // the page's process hangs; reported again every few seconds while it does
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

    // ---- the view's life --------------------------------------------------------------------
    // Before the first view: a script the bridge reads as it starts (it runs just before it).
    void addStartScript(std::string script) { startScripts_.push_back(std::move(script)); }
    // UI thread: the shell's view exists, first or made again: the bridge goes in, then the page.
    void viewReady();
    // UI thread: the view reports its page lost. One recovery at a time: after a reload or a new
    // view, nothing more is tried until the page has called the host again, so a page that dies
    // as it loads does not loop; an engine lost again meanwhile gives up.
    void contentLost(ContentLoss loss);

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
    // A file manager starts one process per selected item: arrivals this close together are
    // held and taken as one batch, so the page is told of the selection once.
    static constexpr unsigned kArrivalHoldMs = 4;
    // However dense the arrivals, a batch waits no longer than this.
    static constexpr unsigned kLongestHoldMs = 40;
    // Any thread. Queued; the UI loop takes every one waiting, in arrival order, once the
    // arrivals pause.
    void queueSecondInstance(SecondInstance instance);
    // UI thread: what takes a batch. By default the intake, then the overlay brought up once
    // the page holds the new list; tests replace it.
    void onSecondInstanceBatch(std::function<void(const std::vector<SecondInstance>&)> take) {
        takeBatch_ = std::move(take);
    }
    // UI thread: runs just before the overlay comes up for a batch (a shell hands the window
    // the latest activation token there).
    void beforeOverlayComesUp(std::function<void()> hook) { beforeComingUp_ = std::move(hook); }

    // ---- bringing the overlay up ------------------------------------------------------------
    // How long a hidden overlay waits for the page to take a new list before it comes up anyway.
    static constexpr unsigned kBringUpDeadlineMs = 150;
    // UI thread: a hidden overlay comes up once the page holds the new list (it asks for it as
    // soon as it hears of it): its first frame then shows the selection, and the page does not
    // lay out and paint the court while it is still taking the list in. A page that does not ask
    // in time gets the overlay all the same. A shown overlay is brought forward at once.
    void bringUpOverlay();
    bool overlayComingUp() const { return bringUpWait_ != 0; }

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
    void holdSecondInstances();
    void lookAtArrivals();
    void takeSecondInstances();
    void takeBatch(const std::vector<SecondInstance>& batch);
    void bringUpNow();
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

    // UI thread only: the view's life.
    std::vector<std::string> startScripts_;
    bool recovering_ = false;
    // The page's process died again while it was being brought back, and was left so.
    bool pageDown_ = false;
    bool hangReported_ = false;
    bool renewing_ = false;

    // UI thread only: the overlay on its way up, by the number of its wait (0: none).
    unsigned long long bringUpWait_ = 0;
    unsigned long long bringUps_ = 0;
    std::function<void()> beforeComingUp_;

    std::mutex secondMutex_;
    std::vector<SecondInstance> secondInstances_;
    bool batchScheduled_ = false;
    unsigned long long arrivals_ = 0;      // every one queued so far
    unsigned long long arrivalsSeen_ = 0;  // UI thread: as many as when the hold last looked
    unsigned holds_ = 0;                   // UI thread: how many holds the waiting batch has had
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
