// The program's entry on Windows. A second instance (Explorer starts one per selected item)
// only hands its arguments to the running one and ends.
#include <windows.h>
#include <objbase.h>

#include "platform/win32/desktop.h"
#include "platform/win32/shell.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/text.h"
#include "platform/win32/webview.h"
#include "product.h"
#include "registration.h"

using namespace hoopsweep::win32;

namespace {

constexpr wchar_t kInstanceName[] = L"" HOOPSWEEP_IDENTIFIER;

// `hoopsweep.exe --uninstall`: the running program is asked to quit, the registry entries
// of the installation go, and a message box says what was done.
int uninstall() {
    std::string text;
    const SingleInstance::QuitOutcome quit = SingleInstance::askToQuit(kInstanceName, 10000);
    if (quit.wasRunning)
        text = quit.ended ? "Hoopsweep était en cours d'exécution : il a quitté.\n\n"
                          : "Hoopsweep ne s'est pas arrêté ; la désinstallation a continué.\n\n";
    Win32ShellIntegration shell;
    const hoopsweep::RemovalReport report = shell.removeRegistration();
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
