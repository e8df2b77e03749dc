/*
 * Builds the first process's window, tray icon, web view and page, then runs the message loop
 * until the process ends. Order matters in the start: the window exists before the view, which is
 * started on its handle, and the application is set up before the window is shown and before other
 * instances are listened to. The page side reaches the view through the PagePort overrides. The
 * end goes through ExitProcess, so destructors are not relied on and what must be undone is undone
 * by hand.
 */
#include "platform/win32/desktop.h"

#include "bridge.h"
#include "commands.h"
#include "intake.h"
#include "lib/app.h"
#include "messages.h"
#include "page_host.h"
#include "platform/win32/overlay_window.h"
#include "platform/win32/shell.h"
#include "platform/win32/text.h"
#include "tray.h"

namespace hoopsweep::win32 {
namespace {

// Asks the UI thread to quit instead of ending the process on the spot, so that run can still
// close the view and remove the tray icon after its loop.
class LoopExit : public Application {
public:
    explicit LoopExit(UiThread& ui) : ui_(ui) {}
    void exit(int code) override { ui_.quit(code); }

private:
    UiThread& ui_;
};

// Order and count are kept, so the program's own name stays at index 0 and the first real argument
// at index 1.
std::vector<std::string> narrowAll(const std::vector<std::wstring>& args) {
    std::vector<std::string> out;
    out.reserve(args.size());
    for (const auto& arg : args) out.push_back(narrow(arg));
    return out;
}

// Gives the local application data folder, or the temporary folder when that one is unknown,
// followed by Hoopsweep\WebView2. A failure to create it is not reported: the path comes back
// either way. The uninstallation in main.cpp deletes the Hoopsweep folder by that name, so both
// places must change together.
std::filesystem::path webViewDataFolder(Win32Folders& folders) {
    std::filesystem::path base;
    if (auto local = folders.localAppData()) {
        base = *local;
    } else {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        base = temp;
    }
    const auto folder = base / L"Hoopsweep" / L"WebView2";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

// Windows' "Afficher les animations" (client-area animations): off, the page keeps still.
bool desktopAnimates() {
    BOOL animations = TRUE;
    // A failed query counts as animations being on, so the page is then left as it is.
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0)) return true;
    return animations != FALSE;
}

class Desktop : private PagePort {
public:
    Desktop()
        : icon_(loadProgramIcon(GetSystemMetrics(SM_CXSMICON))),
          tray_(icon_),
          notifier_(tray_),
          exit_(ui_),
          overlay_(ui_) {}

    [[noreturn]] void run(SingleInstance& guard, const InstanceMessage& mine, const WebViewRuntime& runtime) {
        if (!overlay_.create(loadProgramIcon(GetSystemMetrics(SM_CXICON)), icon_))
            startupFailure("creating the window failed: " + systemErrorText(GetLastError()));
        windows_.main = &overlay_;
        bin_.setOwnerWindow(overlay_.handle());
        if (!desktopAnimates()) page_.addStartScript(std::string(kReducedMotionScript));

        view_ = std::make_unique<WebView>(
            page_,
            WebView::Callbacks{[this](const std::string& detail) {
                                   // ExitProcess runs no destructors, so the icon is taken away by
                                   // hand, and before the message box, which blocks until it is
                                   // answered.
                                   tray_.remove();
                                   showWebViewMissing(detail);
                                   ExitProcess(kNoWebViewExitCode);
                               },
                               [this] {
                                   overlay_.attach(view_.get());
                                   // A view that becomes ready while the user works in another
                                   // window must not take the keyboard from it.
                                   if (IsWindowVisible(overlay_.handle()) && GetForegroundWindow() == overlay_.handle())
                                       view_->focus();
                               },
                               [this](std::function<void()> work) { ui_.post(std::move(work)); }});
        // Set before start, so that a page call made while the view is starting already reaches
        // it.
        viewPtr_ = view_.get();
        const HRESULT started = view_->start(runtime, overlay_.handle(), webViewDataFolder(folders_));
        if (FAILED(started)) {
            showWebViewMissing(hresultText(started));
            ExitProcess(kNoWebViewExitCode);
        }

        if (const Outcome set = setupHook(host_, narrowAll(mine.args)); !set)
            startupFailure("setting up the application failed: " + errorText(set.error()));
        // Does nothing if the setup has already shown or hidden the window itself.
        overlay_.finishStart();

        // An uninstallation asks the program to quit, as the tray's quit item does.
        guard.setQuitHandler([this] { ui_.post([this] { onTrayMenu(host_, kQuitId); }); });
        guard.setReceiver([this](const InstanceMessage& message) {
            // Answer the second instance at once; the intake runs on a later turn of the loop.
            page_.queueSecondInstance(SecondInstance{narrowAll(message.args), narrow(message.workingDirectory)});
        });

        MSG msg;
        int code = 0;
        for (;;) {
            // Three answers are possible: 0 for WM_QUIT, whose wParam is the exit code, -1 for an
            // error, which ends the loop with code 0, and a positive value for a message to
            // dispatch.
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                code = static_cast<int>(msg.wParam);
                break;
            }
            if (got < 0) break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Cleared before the view is destroyed, so that page calls arriving while it closes are
        // dropped.
        viewPtr_ = nullptr;
        view_.reset();
        tray_.remove();
        // Commands may still be running on workers: end here rather than unwind under them.
        ExitProcess(static_cast<UINT>(code));
    }

private:
    std::string_view origin() const override { return kHttpsOrigin; }
    // Without a view, before run makes one or after its loop, this call and the ones below are
    // dropped, not queued.
    void injectAtStart(const std::string& script) override {
        if (viewPtr_) viewPtr_->injectAtStart(script);
    }
    void navigate(const std::string& url) override {
        if (viewPtr_) viewPtr_->navigate(url);
    }
    void reload() override {
        if (viewPtr_) viewPtr_->reload();
    }
    // A reload cannot revive a view whose browser process is gone: a new controller can.
    void remakeView() override {
        if (viewPtr_) viewPtr_->remake();
    }
    void giveUp() override {
        if (viewPtr_) viewPtr_->giveUp();
    }
    void evaluate(const std::string& script) override {
        if (viewPtr_) viewPtr_->execute(script);
    }
    void post(std::function<void()> task) override { ui_.post(std::move(task)); }
    // Second instances hand over their arguments in sent messages, which the loop handles
    // before any posted one: a posted task comes after every hand-off already waiting.
    void postWhenIdle(std::function<void()> task) override { ui_.post(std::move(task)); }
    void postAfter(unsigned delayMs, std::function<void()> task) override { ui_.postAfter(delayMs, std::move(task)); }

    // Members are built in this order, and the later ones take references to the earlier: ui_
    // comes before exit_ and overlay_, icon_ before tray_, tray_ before notifier_, and hosted_
    // after all that it is given.
    UiThread ui_;
    HICON icon_;
    Win32Tray tray_;
    Win32Notifier notifier_;
    // Borrowed from view_, which owns the view. It is null before hosted_ is built, whereas view_
    // is not yet constructed then, so the port's methods test this one.
    WebView* viewPtr_ = nullptr;
    LoopExit exit_;
    OverlayWindow overlay_;
    OverlayWindows windows_;
    Win32RecycleBin bin_;
    Win32Folders folders_;
    Win32ShellIntegration shell_;
    HostedPage hosted_{*this, windows_, bin_, folders_, notifier_, shell_, tray_, exit_, loadEmbeddedAssets()};
    Host& host_ = hosted_.host;
    PageHost& page_ = hosted_.page;
    std::unique_ptr<WebView> view_;
};

}  // namespace

// The box has no owner window, so it can also be shown before any window exists, as main.cpp does
// when no runtime is found.
void showWebViewMissing(const std::string& detail) {
    MessageBoxW(nullptr, wide(webViewMissingText(detail)).c_str(), L"Hoopsweep",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void runDesktop(SingleInstance& guard, const InstanceMessage& mine, const WebViewRuntime& runtime) {
    // Lives until ExitProcess: never destroyed under a running command thread.
    auto* desktop = new Desktop();
    desktop->run(guard, mine, runtime);
}

}  // namespace hoopsweep::win32
