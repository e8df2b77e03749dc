/*
 * Looks up the user's folders through the Windows known-folder call, and answers nothing when the
 * system has no usable path.
 */
#include "platform/win32/shell.h"

#include <shlobj.h>

#include "platform/win32/handles.h"

namespace hoopsweep::win32 {
namespace {

std::optional<std::filesystem::path> knownFolder(REFKNOWNFOLDERID id) {
    CoTaskMemory<wchar_t> path;
    const HRESULT hr = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, out(path));
    // The owner frees the system's buffer on each of these exits. An empty path counts as no
    // folder, so callers such as webViewDataFolder can fall back.
    if (FAILED(hr) || !path || !*path) return std::nullopt;
    return std::filesystem::path(path.get());
}

}  // namespace

std::optional<std::filesystem::path> Win32Folders::roamingAppData() { return knownFolder(FOLDERID_RoamingAppData); }
std::optional<std::filesystem::path> Win32Folders::documents() { return knownFolder(FOLDERID_Documents); }
std::optional<std::filesystem::path> Win32Folders::desktop() { return knownFolder(FOLDERID_Desktop); }
std::optional<std::filesystem::path> Win32Folders::localAppData() { return knownFolder(FOLDERID_LocalAppData); }

}  // namespace hoopsweep::win32
