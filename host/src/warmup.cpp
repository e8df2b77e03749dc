#include "warmup.h"

#include "fsutil.h"
#include "host.h"
#include "utf8.h"

namespace hoopsweep {

std::optional<std::filesystem::path> warmUpFolder(KnownFolders& folders) {
    // A desktop may name a Documents folder that was never made, or was removed since.
    for (std::optional<std::filesystem::path> folder : {folders.documents(), folders.desktop()}) {
        std::error_code ignored;
        if (folder && std::filesystem::is_directory(*folder, ignored)) return folder;
    }
    return std::nullopt;
}

std::string folderDisplayName(const std::filesystem::path& folder) {
    std::string last;
    // relative_path drops the root, so "/" yields "". A trailing separator adds an empty last
    // part, which is skipped: "/home/x/Downloads/" still gives "Downloads".
    for (const auto& part : folder.relative_path()) {
        const std::string text = utf8FromPath(part);
        if (!text.empty()) last = text;
    }
    return sanitizeUtf8(last);
}

std::string warmUpTitle() { return "🏀 Hoopsweep : Échauffement requis !"; }

std::string warmUpBody(std::string_view folderName, std::string_view verbDirections) {
    return "Dans '" + std::string(folderName) + "' : faites Ctrl + Clic sur [Dunk_Me_1.tmp] et [Dunk_Me_2.tmp] puis " +
           std::string(verbDirections) + " !";
}

Outcome runWarmUp(Host& host) {
    const std::optional<std::filesystem::path> folder = warmUpFolder(host.platform.folders);
    if (!folder) {
        std::optional<std::filesystem::path> wanted = host.platform.folders.documents();
        if (!wanted) wanted = host.platform.folders.desktop();
        return Error{ErrorCode::NoWarmUpFolder, {}, wanted ? sanitizeUtf8(utf8FromPath(*wanted)) : ""};
    }
    for (std::size_t i = 0; i < std::size(kWarmUpFileNames); ++i) {
        // Replaced by rename: a link planted under that name is replaced, never written through.
        // Without its files the notification would send the user looking for nothing.
        if (std::error_code failed = replaceFileAtomically(*folder / kWarmUpFileNames[i], kWarmUpContents[i]))
            return Error{ErrorCode::WarmUpNotWritten, sanitizeUtf8(failed.message()),
                         sanitizeUtf8(utf8FromPath(*folder))};
    }
    (void)host.platform.notifier.notify(warmUpTitle(),
                                        warmUpBody(folderDisplayName(*folder), host.platform.shell.verbDirections()));
    return {};
}

}  // namespace hoopsweep
