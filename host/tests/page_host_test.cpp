#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

#include "bridge.h"
#include "fakes.h"
#include "intake.h"
#include "page_host.h"
#include "settings.h"
#include "worker_pool.h"

using namespace hoopsweep;
using namespace hoopsweep::testing;
using namespace std::chrono_literals;

namespace {

// A UI thread in memory: posted tasks wait in a queue until the test turns the loop.
class FakePort : public PagePort {
public:
    explicit FakePort(std::string_view origin) : origin_(origin) {}

    std::string_view origin() const override { return origin_; }
    void injectAtStart(const std::string& script) override { view.push_back("inject " + script); }
    void navigate(const std::string& url) override { view.push_back("navigate " + url); }
    void reload() override { view.push_back("reload"); }
    void remakeView() override { view.push_back("remake"); }
    void giveUp() override { view.push_back("give up"); }
    void evaluate(const std::string& script) override { evaluated.push_back(script); }
    void post(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        arrived_.notify_all();
    }
    void postWhenIdle(std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        idleTasks_.push_back(std::move(task));
    }
    void postAfter(unsigned delayMs, std::function<void()> task) override {
        std::lock_guard lock(mutex_);
        delayed_.emplace_back(delayMs, std::move(task));
    }
    bool renewPage() override {
        ++renewed;
        return true;
    }

    // Lets the time of every delayed task pass (of those waiting up to `upTo` ms); returns the
    // delays they asked for.
    std::vector<unsigned> runDelayed(unsigned upTo = ~0u) {
        std::deque<std::pair<unsigned, std::function<void()>>> due;
        {
            std::lock_guard lock(mutex_);
            std::deque<std::pair<unsigned, std::function<void()>>> later;
            for (auto& entry : delayed_) (entry.first <= upTo ? due : later).push_back(std::move(entry));
            delayed_.swap(later);
        }
        std::vector<unsigned> delays;
        for (auto& [delay, task] : due) {
            delays.push_back(delay);
            task();
        }
        return delays;
    }

    // Runs posted tasks until `done` holds; false when the deadline passes first.
    bool turnUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 5s) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!arrived_.wait_until(lock, end, [this] { return !tasks_.empty(); })) return false;
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
        }
        return true;
    }
    // Runs what is posted by now, without waiting for more.
    void runPosted() {
        std::deque<std::function<void()>> posted;
        {
            std::lock_guard lock(mutex_);
            posted.swap(tasks_);
        }
        for (auto& task : posted) task();
    }
    std::size_t idleWaiting() {
        std::lock_guard lock(mutex_);
        return idleTasks_.size();
    }
    void runIdle() {
        std::deque<std::function<void()>> idle;
        {
            std::lock_guard lock(mutex_);
            idle.swap(idleTasks_);
        }
        for (auto& task : idle) task();
    }

    std::vector<std::string> evaluated;  // UI thread only
    std::vector<std::string> view;       // UI thread only: what the view was asked to do
    int renewed = 0;                     // UI thread only

private:
    std::string origin_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> tasks_;
    std::deque<std::function<void()>> idleTasks_;
    std::deque<std::pair<unsigned, std::function<void()>>> delayed_;
};

AssetMap pageAssets() {
    AssetMap assets;
    assets.emplace("index.html", Asset{"<!doctype html>", "text/html"});
    assets.emplace("favicon.svg", Asset{"<svg/>", "image/svg+xml"});
    return assets;
}

// The member order matters: page is built from port and t.host, so both must be declared before
// it, and they are destroyed after it.
struct Fixture {
    explicit Fixture(std::string_view origin = kSchemeOrigin) : port(origin) {}
    TestHost t;
    FakePort port;
    PageHost page{port, t.host, pageAssets()};
};

}  // namespace

TEST(PageHost, ServesOnlyItsOwnPagesAssets) {
    for (std::string_view origin : {kSchemeOrigin, kHttpsOrigin}) {
        Fixture f(origin);
        const std::string o(origin);
        const std::vector<std::pair<std::string, const char*>> cases = {
            {o + "/index.html", "index.html"},
            {o + "/", "index.html"},
            {o + "//index.html", "index.html"},
            {o + "/index.html#court", "index.html"},
            {o + "/favicon.svg?v=1", "favicon.svg"},
            {o + "/missing.js", nullptr},
            {o + "/../index.html", nullptr},
            {o + "/%69ndex.html", nullptr},
            {o, nullptr},
            {o + ".evil.example/index.html", nullptr},
            {o + "x/index.html", nullptr},
            {"file:///index.html", nullptr},
            {"", nullptr},
        };
        for (const auto& [url, name] : cases) {
            const Asset* asset = f.page.assetFor(url);
            if (name) EXPECT_EQ(asset, f.page.assetNamed(name)) << url;
            else EXPECT_EQ(asset, nullptr) << url;
        }
        // The other origin form is not this view's page.
        const std::string other(origin == kSchemeOrigin ? kHttpsOrigin : kSchemeOrigin);
        EXPECT_EQ(f.page.assetFor(other + "/index.html"), nullptr);
        EXPECT_EQ(f.page.pageUrl(), o + "/index.html");
    }
}

// With the https origin in use, the custom scheme's address is refused as well. A query right
// after the slash still counts as the page, while about:blank must match exactly: "about:blankx"
// is refused.
TEST(PageHost, KeepsTheViewOnItsOwnPage) {
    Fixture f(kHttpsOrigin);
    for (const char* url : {"https://hoopsweep.invalid/index.html", "https://hoopsweep.invalid/?x", "about:blank"})
        EXPECT_TRUE(f.page.allowsNavigation(url)) << url;
    for (const char* url : {"https://hoopsweep.invalid", "https://hoopsweep.invalid.example/", "file:///home/u/a.txt",
                            "https://example.com/", "hoopsweep://app/index.html", "about:blankx", ""})
        EXPECT_FALSE(f.page.allowsNavigation(url)) << url;
}

// receive() tells whether the sender is the page, not whether the text made sense: "not json" from
// the page returns true yet produces no script. An unknown command is still answered, with a
// failure.
TEST(PageHost, AnswersOnlyItsOwnPageOnTheUiThread) {
    Fixture f;
    EXPECT_FALSE(f.page.receive("https://example.com/", R"({"id":1,"cmd":"set_free_mode","args":{"enabled":true}})"));
    EXPECT_FALSE(f.page.receive("hoopsweep://app", R"({"id":1,"cmd":"set_free_mode","args":{"enabled":true}})"));
    EXPECT_TRUE(f.page.receive("hoopsweep://app/index.html", "not json"));
    int firstAnswers = 0;
    f.page.onFirstAnswer([&] { ++firstAnswers; });

    EXPECT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":7,"cmd":"get_free_mode"})"));
    EXPECT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":8,"cmd":"nope"})"));
    ASSERT_TRUE(f.port.turnUntil([&] { return f.port.evaluated.size() == 2; }));
    // The two answers may arrive in either order, so they are sorted before being compared by
    // position.
    std::sort(f.port.evaluated.begin(), f.port.evaluated.end());
    EXPECT_EQ(f.port.evaluated[0], replyScript(7, CommandResult::success(false)));
    EXPECT_EQ(f.port.evaluated[1], replyScript(8, CommandResult::failure("commande inconnue : nope")));
    EXPECT_EQ(firstAnswers, 1);
    // Only the calls from the page ran: free mode was never set.
    EXPECT_FALSE(f.t.host.state.freeMode());
}

TEST(PageHost, ACommandThatThrowsIsAnsweredWithAFailureAndTheProgramGoesOn) {
    Fixture f;
    saveSettings(f.t.folders, AppConfig{true, true});
    const std::string file = f.t.scratch.file("devis.pdf").string();
    intakeArguments(f.t.host, {"exe", file});
    ASSERT_EQ(f.t.call("send_to_recycle_bin", {{"path", file}}), Json(true));
    f.t.bin.throws =
        "filesystem error: directory iterator cannot advance: Input/output error [/home/l\xE9"
        "a]";

    ::testing::internal::CaptureStderr();
    const std::string call = R"({"id":5,"cmd":"restore_from_recycle_bin","args":{"path":)" + Json(file).dump() + "}}";
    EXPECT_TRUE(f.page.receive("hoopsweep://app/index.html", call));
    ASSERT_TRUE(f.port.turnUntil([&] { return f.port.evaluated.size() == 1; }));
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        f.port.evaluated[0],
        replyScript(5, CommandResult::failure("Erreur inattendue (filesystem error: directory iterator cannot advance: "
                                              "Input/output error [/home/l\uFFFDa])")));
    EXPECT_NE(logged.find("restore_from_recycle_bin"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Input/output error"), std::string::npos) << logged;

    // The workers still answer.
    EXPECT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":6,"cmd":"get_free_mode"})"));
    ASSERT_TRUE(f.port.turnUntil([&] { return f.port.evaluated.size() == 2; }));
    EXPECT_EQ(f.port.evaluated[1], replyScript(6, CommandResult::success(false)));
}

// Each run of the hook notes how many scripts had been evaluated. The value 2 shows that the
// answer to call 2 was already handed over when it ran; call 1 names another command and call 3
// comes after the hook was used up, so neither adds an entry.
TEST(PageHost, AHookWaitsForTheAnswerToItsCommandAndRunsOnceAfterIt) {
    Fixture f;
    std::vector<std::size_t> ranAfter;  // how many scripts the page had been handed each time
    f.page.afterNextAnswerTo(page_api::kGetTargetFilesInfo, [&] { ranAfter.push_back(f.port.evaluated.size()); });
    EXPECT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":1,"cmd":"get_free_mode"})"));
    ASSERT_TRUE(f.port.turnUntil([&] { return f.port.evaluated.size() == 1; }));
    EXPECT_TRUE(ranAfter.empty());
    EXPECT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":2,"cmd":"get_target_files_info"})"));
    ASSERT_TRUE(f.port.turnUntil([&] { return f.port.evaluated.size() == 2; }));
    EXPECT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":3,"cmd":"get_target_files_info"})"));
    ASSERT_TRUE(f.port.turnUntil([&] { return f.port.evaluated.size() == 3; }));
    EXPECT_EQ(ranAfter, std::vector<std::size_t>{2});

    // Dropped before its answer: nothing runs.
    f.page.afterNextAnswerTo(page_api::kGetTargetFilesInfo, [&] { ranAfter.push_back(0); });
    // Setting an empty command and callback replaces the hook still pending, so call 4 is answered
    // without running it.
    f.page.afterNextAnswerTo({}, {});
    EXPECT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":4,"cmd":"get_target_files_info"})"));
    ASSERT_TRUE(f.port.turnUntil([&] { return f.port.evaluated.size() == 4; }));
    EXPECT_EQ(ranAfter, std::vector<std::size_t>{2});
}

TEST(PageHost, EventsReachThePageOnTheUiThread) {
    FakePort port(kSchemeOrigin);
    PageEvents events(port);
    events.emit(page_api::kFreeModeChanged, true);
    // emit() has only posted a task so far; the script reaches the page once the loop is turned.
    EXPECT_TRUE(port.evaluated.empty());
    ASSERT_TRUE(port.turnUntil([&] { return !port.evaluated.empty(); }));
    EXPECT_EQ(port.evaluated, std::vector<std::string>{emitScript(page_api::kFreeModeChanged, true)});
}

TEST(PageHost, SecondInstancesWaitingTogetherAreTakenInOneTurnInArrivalOrder) {
    Fixture f;
    std::vector<std::vector<std::string>> batches;
    f.page.onSecondInstanceBatch([&](const std::vector<SecondInstance>& batch) {
        batches.emplace_back();
        for (const SecondInstance& p : batch) batches.back().push_back(p.args.at(1) + "@" + p.workingDirectory);
    });
    f.page.queueSecondInstance({{"exe", "a"}, "/1"});
    std::thread([&] { f.page.queueSecondInstance({{"exe", "b"}, "/2"}); }).join();
    f.page.queueSecondInstance({{"exe", "c"}, "/3"});
    EXPECT_EQ(f.port.idleWaiting(), 1u);
    f.port.runIdle();
    f.port.runDelayed();
    f.page.queueSecondInstance({{"exe", "d"}, "/4"});
    f.port.runIdle();
    f.port.runDelayed();
    EXPECT_EQ(batches, (std::vector<std::vector<std::string>>{{"a@/1", "b@/2", "c@/3"}, {"d@/4"}}));
}

// The page calls the host once and is answered.
void pageCalls(Fixture& f) {
    const std::size_t before = f.port.evaluated.size();
    ASSERT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":1,"cmd":"get_free_mode"})"));
    ASSERT_TRUE(f.port.turnUntil([&] { return f.port.evaluated.size() > before; }));
}

TEST(PageHost, RenewsAPageThatStayedHiddenAfterItServedAShowing) {
    Fixture f;
    f.page.setRenewalDelay(1000);
    // Shown and hidden before the page loaded (a start in the background), then loaded hidden:
    // it never served a showing, so there is nothing to give back.
    f.page.overlayShown();
    f.page.overlayHidden();
    pageCalls(f);
    EXPECT_EQ(f.port.runDelayed(), std::vector<unsigned>{1000});
    EXPECT_EQ(f.port.renewed, 0);

    f.page.overlayShown();
    f.page.overlayHidden();
    EXPECT_EQ(f.port.runDelayed(), std::vector<unsigned>{1000});
    EXPECT_EQ(f.port.renewed, 1);
    // Renewed, the page loads again hidden: as if never shown, until it serves a showing again.
    pageCalls(f);
    f.port.runDelayed();
    EXPECT_EQ(f.port.renewed, 1);
    // Shown again before the delay ends: the earlier wait counts for nothing.
    f.page.overlayShown();
    f.page.overlayHidden();
    f.page.overlayShown();
    f.port.runDelayed();
    EXPECT_EQ(f.port.renewed, 1);
    f.page.overlayHidden();
    f.page.overlayShown();
    f.page.overlayHidden();
    f.port.runDelayed();
    EXPECT_EQ(f.port.renewed, 2);
}

TEST(PageHost, ARunningCommandOrAComingShowingPutsTheRenewalOff) {
    Fixture f;
    f.page.setRenewalDelay(500);
    f.page.overlayShown();
    pageCalls(f);
    // A command the page sent is still under way when the wait ends.
    ASSERT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":1,"cmd":"get_free_mode"})"));
    f.page.overlayHidden();
    EXPECT_EQ(f.port.runDelayed(), std::vector<unsigned>{500});
    EXPECT_EQ(f.port.renewed, 0);
    ASSERT_TRUE(f.port.turnUntil([&] { return f.port.evaluated.size() == 2; }));
    // An overlay waiting for the page to take a new list is about to be shown.
    f.page.afterNextAnswerTo(page_api::kGetTargetFilesInfo, [] {});
    EXPECT_EQ(f.port.runDelayed(), std::vector<unsigned>{500});
    EXPECT_EQ(f.port.renewed, 0);
    f.page.afterNextAnswerTo({}, {});
    f.port.runDelayed();
    EXPECT_EQ(f.port.renewed, 1);
}

TEST(PageHost, PutsTheBridgeInBeforeThePageEachTimeAViewIsMade) {
    Fixture f;
    f.page.addStartScript("window.__hoopsweepPainting = 'software';");
    const std::vector<std::string> start = {"inject window.__hoopsweepPainting = 'software';",
                                            "inject " + std::string(kBridgeScript),
                                            "navigate hoopsweep://app/index.html"};
    f.page.viewReady();
    EXPECT_EQ(f.port.view, start);
    // A view made again starts empty: everything goes in again.
    f.port.view.clear();
    f.page.viewReady();
    EXPECT_EQ(f.port.view, start);
}

// A lost page is brought back once; nothing more is tried until it has called the host again,
// and an engine lost again meanwhile gives up rather than leave an overlay without a page.
TEST(PageHost, BringsALostPageBackOnceUntilItCallsAgain) {
    Fixture f;
    auto lose = [&](ContentLoss loss) {
        f.port.view.clear();
        f.page.contentLost(loss);
        f.port.runPosted();
        return f.port.view;
    };
    using Steps = std::vector<std::string>;
    EXPECT_EQ(lose(ContentLoss::ContentProcess), Steps{"reload"});
    EXPECT_EQ(lose(ContentLoss::ContentProcess), Steps{});
    EXPECT_EQ(lose(ContentLoss::Unresponsive), Steps{});
    EXPECT_EQ(lose(ContentLoss::Unresponsive), Steps{});
    pageCalls(f);
    // A hang is waited out once; a reload would go to the same hung process.
    EXPECT_EQ(lose(ContentLoss::Unresponsive), Steps{});
    EXPECT_EQ(lose(ContentLoss::Unresponsive), Steps{"remake"});
    EXPECT_EQ(lose(ContentLoss::ContentProcess), Steps{});
    pageCalls(f);
    EXPECT_EQ(lose(ContentLoss::Unresponsive), Steps{});
    pageCalls(f);
    // Each call of the page forgets an earlier hang.
    EXPECT_EQ(lose(ContentLoss::Unresponsive), Steps{});
    EXPECT_EQ(lose(ContentLoss::Engine), Steps{"remake"});
    EXPECT_EQ(lose(ContentLoss::Engine), Steps{"give up"});
}

TEST(PageHost, APageRenewedWhileRecoveringIsStillLoadedAgain) {
    Fixture f;
    f.page.setRenewalDelay(100);
    f.page.overlayShown();
    pageCalls(f);
    f.page.overlayHidden();
    f.port.runDelayed();
    ASSERT_EQ(f.port.renewed, 1);
    // The renewal's own end of the content process.
    f.page.contentLost(ContentLoss::ContentProcess);
    EXPECT_EQ(f.port.view, std::vector<std::string>{"reload"});
    // That was no recovery: a real loss before the page calls is still brought back.
    f.page.contentLost(ContentLoss::ContentProcess);
    EXPECT_EQ(f.port.view, (std::vector<std::string>{"reload", "reload"}));
}

namespace {

// A selection handed over by one second instance, taken by the page host once its hold ends.
void handOver(Fixture& f, const std::string& path) {
    f.page.queueSecondInstance({{"exe", path}, "/"});
    f.port.runIdle();
    f.port.runDelayed(PageHost::kArrivalHoldMs);
}

bool shows(Fixture& f) {
    const auto& ops = f.t.windows.main.ops;
    return std::find(ops.begin(), ops.end(), "show") != ops.end();
}

}  // namespace

TEST(PageHost, APageThatDiedAsItLoadedIsTriedAgainForTheNextSelection) {
    Fixture f;
    saveSettings(f.t.folders, AppConfig{true, true});
    f.t.windows.main.visible = false;
    f.page.contentLost(ContentLoss::ContentProcess);
    f.page.contentLost(ContentLoss::ContentProcess);
    EXPECT_EQ(f.port.view, std::vector<std::string>{"reload"});
    handOver(f, f.t.scratch.file("a.txt").string());
    EXPECT_EQ(f.port.view, (std::vector<std::string>{"reload", "reload"}));
    // Once: a further selection while that try is under way adds none.
    f.port.runDelayed();
    handOver(f, f.t.scratch.file("b.txt").string());
    EXPECT_EQ(f.port.view, (std::vector<std::string>{"reload", "reload"}));
}

TEST(PageHost, AHiddenOverlayComesUpOnceThePageHoldsTheNewList) {
    Fixture f;
    saveSettings(f.t.folders, AppConfig{true, true});
    int comingUp = 0;
    f.page.beforeOverlayComesUp([&] { ++comingUp; });
    f.t.windows.main.visible = false;
    const std::string first = f.t.scratch.file("a.txt").string();
    const std::string second = f.t.scratch.file("b.txt").string();
    handOver(f, first);
    EXPECT_TRUE(f.page.overlayComingUp());
    EXPECT_FALSE(shows(f));
    // A selection that arrives meanwhile joins the one on its way.
    handOver(f, second);
    EXPECT_EQ(f.t.host.state.targetsSnapshot(), (std::vector<std::string>{first, second}));

    ASSERT_TRUE(f.page.receive("hoopsweep://app/index.html", R"({"id":1,"cmd":"get_target_files_info"})"));
    ASSERT_TRUE(f.port.turnUntil([&] { return shows(f); }));
    EXPECT_EQ(f.t.windows.main.ops,
              (std::vector<std::string>{"is_visible", "is_visible", "unminimize", "fullscreen", "show", "focus"}));
    EXPECT_EQ(comingUp, 1);
    EXPECT_FALSE(f.page.overlayComingUp());
    // The deadline that was set finds the overlay already up.
    f.port.runDelayed();
    EXPECT_EQ(comingUp, 1);
}

TEST(PageHost, AHiddenOverlayComesUpAtTheDeadlineWhenThePageDoesNotAsk) {
    Fixture f;
    saveSettings(f.t.folders, AppConfig{true, true});
    f.t.windows.main.visible = false;
    handOver(f, f.t.scratch.file("a.txt").string());
    EXPECT_FALSE(shows(f));
    EXPECT_EQ(f.port.runDelayed(), std::vector<unsigned>{PageHost::kBringUpDeadlineMs});
    EXPECT_TRUE(shows(f));
    // A shown overlay is brought forward at once, into the same session.
    f.t.windows.main.ops.clear();
    handOver(f, f.t.scratch.file("b.txt").string());
    EXPECT_EQ(f.t.windows.main.ops,
              (std::vector<std::string>{"is_visible", "is_visible", "unminimize", "fullscreen", "show", "focus"}));
    EXPECT_EQ(f.t.host.state.targetsSnapshot().size(), 2u);
}

TEST(PageHost, DenseArrivalsAreHeldAndTakenAsOneBatch) {
    Fixture f;
    std::vector<std::size_t> batches;
    f.page.onSecondInstanceBatch([&](const std::vector<SecondInstance>& batch) { batches.push_back(batch.size()); });
    f.page.queueSecondInstance({{"exe", "a"}, "/"});
    f.port.runIdle();
    // Each arrival within the hold extends it.
    f.page.queueSecondInstance({{"exe", "b"}, "/"});
    EXPECT_EQ(f.port.runDelayed(), std::vector<unsigned>{PageHost::kArrivalHoldMs});
    EXPECT_TRUE(batches.empty());
    f.page.queueSecondInstance({{"exe", "c"}, "/"});
    f.port.runDelayed();
    EXPECT_TRUE(batches.empty());
    f.port.runDelayed();
    EXPECT_EQ(batches, std::vector<std::size_t>{3});

    // An endless stream is still taken once the longest hold has passed.
    f.page.queueSecondInstance({{"exe", "d"}, "/"});
    f.port.runIdle();
    unsigned held = 0;
    while (batches.size() == 1 && held < 10 * PageHost::kLongestHoldMs) {
        f.page.queueSecondInstance({{"exe", "e"}, "/"});
        for (unsigned delay : f.port.runDelayed()) held += delay;
    }
    EXPECT_EQ(held, PageHost::kLongestHoldMs);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1], 1u + PageHost::kLongestHoldMs / PageHost::kArrivalHoldMs);
}

TEST(WorkerPool, AJobThatThrowsIsLoggedAndTheOthersStillRun) {
    std::atomic<int> ran{0};
    ::testing::internal::CaptureStderr();
    {
        WorkerPool pool(1);
        pool.push([] { throw std::runtime_error("perdu"); });
        pool.push([] { throw 42; });
        pool.push([&] { ++ran; });
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran, 1);
    EXPECT_NE(logged.find("perdu"), std::string::npos) << logged;
}

// Each job holds its thread until release is set. With nine jobs and three threads, running
// reaches 3 and stays there, so a fourth thread would show up in most.
TEST(WorkerPool, RunsEveryJobOnNoMoreThreadsThanAllowed) {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0, most = 0, finished = 0;
    bool release = false;
    {
        WorkerPool pool(3);
        for (int i = 0; i < 9; ++i)
            pool.push([&] {
                std::unique_lock lock(mutex);
                most = std::max(most, ++running);
                changed.notify_all();
                changed.wait(lock, [&] { return release; });
                --running;
                ++finished;
            });
        // Declared after the pool, so it is unlocked before the pool's destructor waits; the jobs
        // need this mutex to finish.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return running == 3; }));
        release = true;
        changed.notify_all();
    }  // the pool's end waits for every queued job
    EXPECT_EQ(most, 3);
    EXPECT_EQ(finished, 9);
}
