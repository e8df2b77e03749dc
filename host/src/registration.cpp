#include "registration.h"

#include "commands.h"
#include "settings.h"
#include "warmup.h"

namespace hoopsweep {

MaybeError installService(Host& host) {
    ShellIntegration& shell = host.platform.shell;

    std::string error;
    const std::optional<std::string> exe = shell.executablePath(error);
    if (!exe) return error;
    if (MaybeError failed = shell.registerFileVerb(*exe)) return failed;
    if (MaybeError failed = shell.registerFolderVerb(*exe)) return failed;
    if (MaybeError failed = shell.openLoginEntryLocation()) return failed;
    shell.writeLoginEntry(*exe);

    bool wasOnboarded = false;
    updateSettings(host.platform.folders, [&](AppConfig& config) {
        wasOnboarded = config.is_onboarded;
        config.is_installed = true;
    });

    if (!wasOnboarded) {
        if (MaybeError failed = runWarmUp(host)) return failed;
    }

    if (Window* window = host.mainWindow()) window->setFullscreen();
    return std::nullopt;
}

}  // namespace hoopsweep
