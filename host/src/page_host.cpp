#include "page_host.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "bridge.h"
#include "commands.h"
#include "messages.h"
#include "utf8.h"
#include "window_config.h"

namespace hoopsweep {

// The script is built before posting, so the task holds its own text and the caller's payload need
// not outlive this call.
void PageEvents::emit(std::string_view event, const Json& payload) {
    // Events before the page exists have no listener to reach; the port drops them.
    port_.post([this, script = emitScript(event, payload)] { port_.evaluate(script); });
}

PageHost::PageHost(PagePort& port, Host& host, AssetMap assets, std::size_t workers)
    : port_(port), host_(host), assets_(std::move(assets)), workers_(workers) {
    // Tests that must see the hidden page renewed do not wait the product's delay.
    if (const char* delay = std::getenv("HOOPSWEEP_PAGE_RENEWAL_MS"))
        renewalDelayMs_ = static_cast<unsigned>(std::strtoul(delay, nullptr, 10));
}

std::string PageHost::pageUrl() const { return std::string(port_.origin()) + "/" + std::string(kMainWindow.content); }

bool PageHost::isPageUrl(std::string_view url) const {
    const std::string_view origin = port_.origin();
    return url.size() > origin.size() && url.starts_with(origin) && url[origin.size()] == '/';
}

bool PageHost::allowsNavigation(std::string_view url) const { return isPageUrl(url) || url == "about:blank"; }

const Asset* PageHost::assetFor(std::string_view url) const {
    if (!isPageUrl(url)) return nullptr;
    std::string_view path = url.substr(port_.origin().size());
    // Without a query or fragment, find_first_of gives npos and the whole path is kept. "/?a=1"
    // becomes "/", then empty, and so names the main page.
    path = path.substr(0, path.find_first_of("?#"));
    while (path.starts_with('/')) path.remove_prefix(1);
    return assetNamed(path.empty() ? kMainWindow.content : path);
}

const Asset* PageHost::assetNamed(std::string_view name) const {
    const auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : &it->second;
}

void PageHost::viewReady() {
    for (const std::string& script : startScripts_) port_.injectAtStart(script);
    port_.injectAtStart(std::string(kBridgeScript));
    port_.navigate(pageUrl());
}

void PageHost::contentLost(ContentLoss loss) {
    switch (loss) {
        case ContentLoss::ContentProcess:
            // The page renewed while hidden: its process was ended on purpose.
            if (std::exchange(renewing_, false)) {
                port_.reload();
                return;
            }
            // Dying again as it loads: no reload loop, but the next selection tries once more.
            if (recovering_) {
                pageDown_ = true;
                return;
            }
            recovering_ = true;
            port_.reload();
            return;
        case ContentLoss::Engine:
            // After the report has been handled: the port is still inside the view's callback.
            port_.post([this, again = recovering_] {
                if (again) port_.giveUp();
                else port_.remakeView();
            });
            recovering_ = true;
            return;
        case ContentLoss::Unresponsive:
            // The first report is waited out. A reload would go to the same hung process.
            if (recovering_) return;
            if (!std::exchange(hangReported_, true)) return;
            recovering_ = true;
            port_.post([this] { port_.remakeView(); });
            return;
    }
}

bool PageHost::receive(std::string_view sender, std::string_view message) {
    if (!isPageUrl(sender)) return false;
    // The page is alive: a later loss may be recovered from again.
    recovering_ = false;
    pageDown_ = false;
    hangReported_ = false;
    if (std::optional<BridgeCall> call = parseBridgeMessage(message)) {
        // Commands may touch the disk: they run off the UI thread, and answer through it.
        ++commandsRunning_;
        workers_.push([this, call = std::move(*call)] { answer(call.id, call.cmd, runCommand(call)); });
    }
    return true;
}

CommandResult PageHost::runCommand(const BridgeCall& call) {
    // A command that throws (a folder read failing half way, say) still owes the page its answer,
    // and must not end the program.
    std::string what;
    try {
        return dispatch(host_, call.cmd, call.args);
    } catch (const std::exception& e) {
        what = sanitizeUtf8(e.what());
    } catch (...) {
    }
    std::fprintf(stderr, "hoopsweep: the command %s failed: %s\n", call.cmd.c_str(),
                 what.empty() ? "(no reason given)" : what.c_str());
    std::fflush(stderr);
    return CommandResult::failure(unexpectedFailureText(what));
}

void PageHost::answer(unsigned long long id, std::string command, const CommandResult& result) {
    port_.post([this, script = replyScript(id, result), command = std::move(command)] {
        --commandsRunning_;
        // A page that answers while the overlay shows has served a showing (one shown and hidden
        // again before the page loaded, as at a start in the background, has not).
        answeredSinceLoad_ = true;
        if (visible_) shownSinceLoad_ = true;
        port_.evaluate(script);
        if (nextAnswer_ && command == nextAnswerCommand_) std::exchange(nextAnswer_, {})();
        if (answered_) return;
        answered_ = true;
        if (firstAnswer_) firstAnswer_();
    });
}

void PageHost::queueSecondInstance(SecondInstance instance) {
    std::lock_guard lock(secondMutex_);
    secondInstances_.push_back(std::move(instance));
    ++arrivals_;
    if (batchScheduled_) return;
    batchScheduled_ = true;
    port_.postWhenIdle([this] { holdSecondInstances(); });
}

void PageHost::holdSecondInstances() {
    {
        std::lock_guard lock(secondMutex_);
        arrivalsSeen_ = arrivals_;
    }
    holds_ = 1;
    port_.postAfter(kArrivalHoldMs, [this] { lookAtArrivals(); });
}

void PageHost::lookAtArrivals() {
    {
        std::lock_guard lock(secondMutex_);
        const bool more = arrivals_ != arrivalsSeen_;
        arrivalsSeen_ = arrivals_;
        if (more && holds_ * kArrivalHoldMs < kLongestHoldMs) {
            ++holds_;
            port_.postAfter(kArrivalHoldMs, [this] { lookAtArrivals(); });
            return;
        }
    }
    takeSecondInstances();
}

void PageHost::takeSecondInstances() {
    std::vector<SecondInstance> batch;
    {
        std::lock_guard lock(secondMutex_);
        batch.swap(secondInstances_);
        batchScheduled_ = false;
    }
    if (takeBatch_) takeBatch_(batch);
    else takeBatch(batch);
}

void PageHost::takeBatch(const std::vector<SecondInstance>& batch) {
    // An overlay already on its way up takes this batch too, into the same session.
    if (intakeSecondInstances(host_, batch, overlayComingUp())) bringUpOverlay();
}

void PageHost::bringUpOverlay() {
    // An overlay without a page would cover the screen with nothing: one more try for it.
    if (std::exchange(pageDown_, false)) port_.reload();
    if (bringUpWait_) return;  // already on its way, with this batch's files
    Window* window = host_.mainWindow();
    if (!window) return;
    if (window->isVisible().value_or(true)) {
        bringUpNow();
        return;
    }
    const unsigned long long wait = ++bringUps_;
    bringUpWait_ = wait;
    port_.postAfter(kBringUpDeadlineMs, [this, wait] {
        if (bringUpWait_ == wait) bringUpNow();
    });
    afterNextAnswerTo(page_api::kGetTargetFilesInfo, [this] { bringUpNow(); });
}

void PageHost::bringUpNow() {
    bringUpWait_ = 0;
    afterNextAnswerTo({}, {});
    if (beforeComingUp_) beforeComingUp_();
    if (Window* window = host_.mainWindow()) presentOverlay(*window, true);
}

void PageHost::overlayShown() {
    ++showings_;
    visible_ = true;
    if (answeredSinceLoad_) shownSinceLoad_ = true;
}

void PageHost::overlayHidden() {
    if (!visible_) return;
    visible_ = false;
    const unsigned long long showing = ++showings_;
    port_.postAfter(renewalDelayMs_, [this, showing] { renewIfStillHidden(showing); });
}

void PageHost::renewIfStillHidden(unsigned long long showing) {
    // Shown again, or hidden again with a wait of its own, since.
    if (showing != showings_ || visible_ || !shownSinceLoad_) return;
    // A command still running may be moving files, and an overlay about to come up waits for the
    // page's answer: look again later.
    if (commandsRunning_ > 0 || nextAnswer_ || overlayComingUp()) {
        port_.postAfter(renewalDelayMs_, [this, showing] { renewIfStillHidden(showing); });
        return;
    }
    shownSinceLoad_ = false;
    answeredSinceLoad_ = false;
    renewing_ = port_.renewPage();
}

void PageHost::finishCommands(const std::function<void()>& turnUiLoop) {
    workers_.stop([this](std::function<void()> task) { port_.post(std::move(task)); }, turnUiLoop);
}

}  // namespace hoopsweep
