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
    shell.writeLoginEntry(*exe);
    shell.writeUninstallEntry(*exe);

    bool wasOnboarded = false;
    updateSettings(host.platform.folders, [&](AppConfig& config) {
        wasOnboarded = config.is_onboarded;
        config.is_installed = true;
    });

    Installation installation;
    if (!wasOnboarded) {
        if (Outcome done = runWarmUp(host); !done) installation.warmUp = done.error();
    }

    if (Window* window = host.mainWindow()) window->setFullscreen();
    return installation;
}

namespace {

void section(std::string& out, std::string_view title, const std::vector<std::string>& items) {
    if (items.empty()) return;
    out += "\n";
    out += title;
    out += "\n";
    for (const std::string& item : items) out += "  - " + item + "\n";
}

}  // namespace

std::string removalReportText(const RemovalReport& report) {
    std::string out;
    if (!report.failed.empty()) out = "Désinstallation incomplète de Hoopsweep.\n";
    else if (report.removed.empty() && report.kept.empty())
        out = "Rien à supprimer : Hoopsweep n'était pas installé pour cet utilisateur.\n";
    else out = "Hoopsweep est désinstallé.\n";
    section(out, "Supprimé :", report.removed);
    section(out, "Laissé en place (modifié depuis l'installation) :", report.kept);
    std::vector<std::string> failed;
    for (const Error& error : report.failed) failed.push_back(removalFailureText(error));
    section(out, "Non supprimé :", failed);
    out += report.dataRemoved ? "\nVos fichiers sont conservés.\n" : "\nLes réglages et vos fichiers sont conservés.\n";
    return out;
}

}  // namespace hoopsweep
