// The program's entry on Windows. A second instance (Explorer starts one per selected item)
// only hands its arguments to the running one and ends.
#include <windows.h>
#include <objbase.h>

#include <filesystem>
#include <vector>

#include "platform/win32/desktop.h"
#include "platform/win32/shell.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/text.h"
#include "platform/win32/webview.h"
#include "messages.h"
#include "product.h"
#include "registration.h"

using namespace hoopsweep::win32;

namespace {

constexpr wchar_t kInstanceName[] = L"" HOOPSWEEP_IDENTIFIER;

// The settings and the web view's profile, only when the user says so.
void removeDataIfAsked(hoopsweep::RemovalReport& report) {
    Win32Folders folders;
    std::vector<std::filesystem::path> present;
    for (const auto& base : {folders.roamingAppData(), folders.localAppData()}) {
        std::error_code error;
        if (base && std::filesystem::exists(*base / L"Hoopsweep", error)) present.push_back(*base / L"Hoopsweep");
    }
    if (present.empty()) return;
    std::vector<std::string> names;
    names.reserve(present.size());
    for (const auto& folder : present) names.push_back(narrow(folder.native()));
    const int answer = MessageBoxW(nullptr, wide(hoopsweep::removeDataQuestion(names)).c_str(), L"Hoopsweep",
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND);
    if (answer != IDYES) return;
    report.dataRemoved = true;
    for (std::size_t i = 0; i < present.size(); ++i) {
        std::error_code error;
        // The web view's processes may outlive the program by a moment and still hold its profile.
        for (int attempt = 0; attempt < 10; ++attempt) {
            error.clear();
            std::filesystem::remove_all(present[i], error);
            if (!error) break;
            Sleep(300);
        }
        if (error && error.category() == std::system_category())
            report.failed.push_back(systemError(static_cast<DWORD>(error.value()), names[i]));
        else if (error)
            report.failed.push_back(hoopsweep::Error{hoopsweep::ErrorCode::System, error.message(), names[i]});
        else report.removed.push_back(names[i]);
    }
}

// `hoopsweep.exe --uninstall`: the running program is asked to quit, the registry entries
// of the installation go, and a message box says what was done.
int uninstall() {
    std::string text;
    const SingleInstance::QuitOutcome quit = SingleInstance::askToQuit(kInstanceName, 10000);
    if (quit.wasRunning) text = hoopsweep::runningProgramQuitText(quit.ended);
    Win32ShellIntegration shell;
    hoopsweep::RemovalReport report = shell.removeRegistration();
    removeDataIfAsked(report);
    text += hoopsweep::removalReportText(report);
    const UINT icon = report.failed.empty() ? MB_ICONINFORMATION : MB_ICONWARNING;
    MessageBoxW(nullptr, wide(text).c_str(), L"Hoopsweep", MB_OK | icon | MB_SETFOREGROUND);
    return report.failed.empty() ? 0 : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything is loaded by name: from the system folder only, never from the program's
    // folder or the working directory, where anyone may have left a DLL of that name.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    const InstanceMessage mine = currentProcessMessage();
    if (mine.args.size() == 2 && mine.args[1] == L"--uninstall") return uninstall();
    static SingleInstance guard(kInstanceName);
    switch (guard.acquire(mine)) {
        case SingleInstance::Role::HandedOver: return 0;
        case SingleInstance::Role::Failed: return 1;
        case SingleInstance::Role::First: break;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) return 1;

    const std::optional<WebViewRuntime> runtime = findWebViewRuntime();
    if (!runtime) {
        showWebViewMissing("");
        return kNoWebViewExitCode;
    }
    runDesktop(guard, mine, *runtime);
}
