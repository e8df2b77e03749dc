// The program's entry on Windows. A later process (Explorer starts one per selected item)
// only hands its arguments to the running one and ends.
#include <windows.h>
#include <objbase.h>

#include "platform/win32/desktop.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/webview.h"

using namespace hoopsweep::win32;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const InstanceMessage mine = currentProcessMessage();
    static SingleInstance guard(L"com.hoopsweep.installer");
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
