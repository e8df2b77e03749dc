#include "platform/win32/shell.h"

#include <shlobj.h>

namespace hoopsweep::win32 {
namespace {

std::optional<std::filesystem::path> knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::filesystem::path> result;
    if (SUCCEEDED(hr) && path && *path) result = std::filesystem::path(path);
    CoTaskMemFree(path);
    return result;
}

}  // namespace

std::optional<std::filesystem::path> Win32Folders::roamingAppData() { return knownFolder(FOLDERID_RoamingAppData); }
std::optional<std::filesystem::path> Win32Folders::documents() { return knownFolder(FOLDERID_Documents); }
std::optional<std::filesystem::path> Win32Folders::desktop() { return knownFolder(FOLDERID_Desktop); }
std::optional<std::filesystem::path> Win32Folders::localAppData() { return knownFolder(FOLDERID_LocalAppData); }

}  // namespace hoopsweep::win32
