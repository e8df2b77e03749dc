#include "registration.h"

#include "host.h"
#include "messages.h"
#include "settings.h"
#include "warmup.h"

namespace hoopsweep {

Result<Installation> installIntegration(Host& host) {
    ShellIntegration& shell = host.platform.shell;

    const Result<std::string> exe = shell.executablePath();
    if (!exe) return exe.error();
    if (Outcome done = shell.registerFileVerb(*exe); !done) return done.error();
    if (Outcome done = shell.registerFolderVerb(*exe); !done) return done.error();
    if (Outcome done = shell.openLoginEntryLocation(); !done) return done.error();
    (void)shell.writeLoginEntry(*exe);
    (void)shell.writeUninstallEntry(*exe);

    bool wasOnboarded = false;
    updateSettings(host.platform.folders, [&](AppConfig& config) {
        wasOnboarded = config.is_onboarded;
        config.is_installed = true;
    });

    Installation installation;
    if (!wasOnboarded) {
        if (Outcome done = runWarmUp(host); !done) installation.warmUp = done.error();
    }

    if (Window* window = host.mainWindow()) (void)window->setFullscreen();
    return installation;
}

}  // namespace hoopsweep
