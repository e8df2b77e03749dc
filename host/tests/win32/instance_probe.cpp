// Stands in for the first process in the single-instance tests: the same guard as the
// program, writing each received argument list to the file named by HOOPSWEEP_PROBE_LOG.
#include <windows.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/win32/single_instance.h"
#include "platform/win32/text.h"

using namespace hoopsweep::win32;

int wmain() {
    SingleInstance guard(L"com.hoopsweep.installer");
    // Only the first instance goes on to open the log and pump messages. The other two roles end
    // here, and the exit code tells the starting test which one it was: 0 for a handed-over list,
    // 3 for a failed guard.
    switch (guard.acquire(currentProcessMessage())) {
        case SingleInstance::Role::HandedOver: return 0;
        case SingleInstance::Role::Failed: return 3;
        case SingleInstance::Role::First: break;
    }
    wchar_t logPath[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"HOOPSWEEP_PROBE_LOG", logPath, MAX_PATH)) return 4;
    FILE* log = _wfopen(logPath, L"ab");
    if (!log) return 5;

    guard.setReceiver([log](InstanceMessage message) {
        nlohmann::json line;
        line["args"] = nlohmann::json::array();
        for (const auto& arg : message.args) line["args"].push_back(narrow(arg));
        line["cwd"] = narrow(message.workingDirectory);
        const std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), log);
        // Flushed per message because the tests read the log from another process while this one
        // still runs.
        std::fflush(log);
        if (message.args.size() > 1 && message.args[1] == L"--probe-quit") PostQuitMessage(0);
    });
    // The event is opened, not created, so a run with nobody waiting just skips it. It is
    // signalled after the receiver is set, so a test that waits for it can start a second instance
    // at once.
    if (HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"Local\\com.hoopsweep.probe.ready")) {
        SetEvent(ready);
        CloseHandle(ready);
    }
    MSG msg;
    // GetMessageW returns -1 on an error, so the test is for more than zero.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::fclose(log);
    return 0;
}
