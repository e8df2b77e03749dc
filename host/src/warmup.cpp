#include "warmup.h"

#include "commands.h"
#include "fsutil.h"
#include "intake.h"
#include "utf8.h"

namespace hoopsweep {

std::string folderDisplayName(const std::filesystem::path& folder) {
    std::string last;
    for (const auto& part : folder.relative_path()) {
        const std::string text = utf8FromPath(part);
        if (!text.empty()) last = text;
    }
    return sanitizeUtf8(last);
}

std::string warmUpTitle() { return "🏀 Hoopsweep : Échauffement requis !"; }

std::string warmUpBody(std::string_view folderName) {
    return "Dans '" + std::string(folderName) +
           "' : faites Ctrl + Clic sur [Dunk_Me_1.tmp] et [Dunk_Me_2.tmp] puis Clic Droit -> 'Dunk it 🏀' !";
}

MaybeError runWarmUp(Host& host) {
    const std::optional<std::filesystem::path> folder = warmUpFolder(host.platform.folders);
    if (!folder) return std::string(kNoWarmUpFolder);
    for (std::size_t i = 0; i < std::size(kWarmUpFileNames); ++i) {
        // Replaced by rename: a link planted under that name is replaced, never written through.
        (void)replaceFileAtomically(*folder / kWarmUpFileNames[i], kWarmUpContents[i]);
    }
    host.platform.notifier.notify(warmUpTitle(), warmUpBody(folderDisplayName(*folder)));
    return std::nullopt;
}

}  // namespace hoopsweep
