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
    else if (report.removed.empty() && report.kept.empty()) out = "Rien à supprimer : Hoopsweep n'était pas installé pour cet utilisateur.\n";
    else out = "Hoopsweep est désinstallé.\n";
    section(out, "Supprimé :", report.removed);
    section(out, "Laissé en place (modifié depuis l'installation) :", report.kept);
    section(out, "Non supprimé :", report.failed);
    out += "\nLes réglages et vos fichiers sont conservés.\n";
    return out;
}

}  // namespace hoopsweep
