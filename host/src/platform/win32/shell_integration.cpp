/*
 * Writes and removes the program's entries under HKEY_CURRENT_USER: the file and folder verbs, the
 * login entry and the uninstall entry. The writers take the executable's path in UTF-8 and store
 * it quoted at the head of a command line. Removal reads that command back and deletes an entry
 * when startsHoopsweep() recognises the program in it; otherwise the entry is listed as kept.
 * Registry calls report through LSTATUS values, which become an Outcome for the writers and a line
 * in a RemovalReport for the removers. The rest finds the running program's path and picks the
 * directions that suit the Windows build.
 */
#include <cwctype>
#include <filesystem>
#include <vector>

#include "messages.h"
#include "platform/win32/handles.h"
#include "platform/win32/shell.h"
#include "platform/win32/text.h"
#include "product.h"

namespace hoopsweep::win32 {
namespace {

// The escapes are UTF-8 bytes, so the text has to pass through wide() before it reaches the
// registry.
constexpr char kVerbText[] = "Dunk it \xF0\x9F\x8F\x80";  // U+1F3C0

// Opens the key when it exists already and creates it otherwise, so registering twice rewrites the
// same values instead of failing.
LSTATUS createKey(HKEY parent, const wchar_t* path, RegistryKey& key) {
    return RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, out(key),
                           nullptr);
}

// REG_SZ with its terminating NUL counted in the size.
LSTATUS setText(HKEY key, const wchar_t* name, const std::wstring& text) {
    // The size is in bytes: "abc" is 4 units with its NUL, hence 8 bytes. A null name sets the
    // key's default value.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

LSTATUS setNumber(HKEY key, const wchar_t* name, DWORD number) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

// The callers' `if (LSTATUS s = ...)` pattern works because ERROR_SUCCESS is 0: any other status
// enters the branch and ends up here.
Error failure(LSTATUS status) { return systemError(static_cast<DWORD>(status)); }

// Stops at the first failing step and leaves what was already written in place. The command subkey
// comes last.
Outcome writeVerb(const wchar_t* keyPath, const std::string& exe) {
    const std::wstring path = wide(exe);
    RegistryKey verb;
    if (LSTATUS s = createKey(HKEY_CURRENT_USER, keyPath, verb)) return failure(s);
    if (LSTATUS s = setText(verb.get(), nullptr, wide(kVerbText))) return failure(s);
    if (LSTATUS s = setText(verb.get(), L"Icon", path)) return failure(s);
    // Without it Explorer takes the verb for a document verb and hides it beyond 15 selected
    // items; "Player" starts one process per item, as the hand-off expects.
    if (LSTATUS s = setText(verb.get(), L"MultiSelectModel", L"Player")) return failure(s);
    RegistryKey command;
    if (LSTATUS s = createKey(verb.get(), L"command", command)) return failure(s);
    // For C:\My Apps\hoopsweep.exe this gives "C:\My Apps\hoopsweep.exe" "%1". The quotes keep
    // paths with spaces whole, and startsHoopsweep() relies on the first pair when the verb is
    // removed.
    if (LSTATUS s = setText(command.get(), nullptr, L"\"" + path + L"\" \"%1\"")) return failure(s);
    return {};
}

// A REG_SZ value; empty when it is missing or of another type.
std::optional<std::wstring> readText(HKEY parent, const wchar_t* subkey, const wchar_t* name) {
    DWORD type = 0, size = 0;
    // The first call only asks for the size in bytes. RRF_RT_REG_SZ makes a value of another type
    // fail here.
    if (RegGetValueW(parent, subkey, name, RRF_RT_REG_SZ, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::wstring text(size / sizeof(wchar_t), L'\0');
    // A value that grew since the first call no longer fits, and then counts as unreadable.
    if (RegGetValueW(parent, subkey, name, RRF_RT_REG_SZ, &type, text.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The reported size includes the NUL: "abc" gives 8 bytes, 4 units, and is cut back to 3.
    // Without this the NUL would stay inside the string and spoil comparisons.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

std::wstring lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
    return text;
}

// Accepts both separators. A bare name comes back unchanged, and a path that ends in a separator
// gives an empty name.
std::wstring fileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Whether a command line starts a Hoopsweep executable: one named hoopsweep.exe, or named
// as the running program is.
bool startsHoopsweep(const std::wstring& command) {
    std::wstring program;
    if (!command.empty() && command.front() == L'"') {
        const std::size_t close = command.find(L'"', 1);
        // The opening quote is at 0, so the length is close - 1: in "a.exe" x the closing quote is
        // at 6 and 5 characters are taken. Without a closing quote the rest of the line is the
        // program.
        program = command.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    } else {
        // An unquoted program ends at the first space, or with the line when there is none.
        program = command.substr(0, command.find(L' '));
    }
    const std::wstring name = lower(fileNameOf(program));
    if (name == L"hoopsweep.exe") return true;
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    // A copy that runs under another name still recognises the entries it wrote itself. A result
    // of MAX_PATH means that the path was cut, so its file name can't be compared.
    return n > 0 && n < MAX_PATH && name == lower(fileNameOf(std::wstring(self, n)));
}

std::string keyName(const wchar_t* path) { return "HKEY_CURRENT_USER\\" + narrow(path); }

void removeVerb(RemovalReport& report, const wchar_t* keyPath) {
    const std::optional<std::wstring> command =
        readText(HKEY_CURRENT_USER, (std::wstring(keyPath) + L"\\command").c_str(), nullptr);
    RegistryKey probe;
    // Tells an absent key from one without a readable command. The first needs no report; the
    // second can't be shown to be ours and is kept.
    if (!command && RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, out(probe)) != ERROR_SUCCESS) return;
    if (!command || !startsHoopsweep(*command)) {
        report.kept.push_back(keyName(keyPath));
        return;
    }
    RegistryKey verb;
    // The status runs through the chain: after a failure the later deletions are skipped, and that
    // failure is the one reported.
    LSTATUS s = RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_ALL_ACCESS, out(verb));
    // RegDeleteKeyW refuses a key that has subkeys, so the command subkey has to go before its
    // parent.
    if (s == ERROR_SUCCESS) s = RegDeleteKeyW(verb.get(), L"command");
    // A key that holds more than we wrote (another subkey) stays, and says why.
    if (s == ERROR_SUCCESS) s = RegDeleteKeyW(HKEY_CURRENT_USER, keyPath);
    if (s == ERROR_SUCCESS) report.removed.push_back(keyName(keyPath));
    else report.failed.push_back(systemError(static_cast<DWORD>(s), keyName(keyPath)));
}

// Other programs keep their login entries in the same key, so just our value is deleted, never the
// key.
void removeLoginEntry(RemovalReport& report) {
    const std::optional<std::wstring> command = readText(HKEY_CURRENT_USER, kRunKey, kRunValue);
    if (!command) return;
    const std::string what = keyName(kRunKey) + " (" + narrow(kRunValue) + ")";
    if (!startsHoopsweep(*command)) {
        report.kept.push_back(what);
        return;
    }
    RegistryKey run;
    LSTATUS s = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, out(run));
    if (s == ERROR_SUCCESS) s = RegDeleteValueW(run.get(), kRunValue);
    if (s == ERROR_SUCCESS) report.removed.push_back(what);
    else report.failed.push_back(systemError(static_cast<DWORD>(s), what));
}

void removeUninstallEntry(RemovalReport& report) {
    const std::optional<std::wstring> command = readText(HKEY_CURRENT_USER, kUninstallKey, L"UninstallString");
    RegistryKey probe;
    if (!command && RegOpenKeyExW(HKEY_CURRENT_USER, kUninstallKey, 0, KEY_READ, out(probe)) != ERROR_SUCCESS) return;
    if (!command || !startsHoopsweep(*command)) {
        report.kept.push_back(keyName(kUninstallKey));
        return;
    }
    const LSTATUS s = RegDeleteKeyW(HKEY_CURRENT_USER, kUninstallKey);
    if (s == ERROR_SUCCESS) report.removed.push_back(keyName(kUninstallKey));
    else report.failed.push_back(systemError(static_cast<DWORD>(s), keyName(kUninstallKey)));
}

}  // namespace

// The steps are independent: a failure is recorded in the report and the next step still runs.
RemovalReport Win32ShellIntegration::removeRegistration() {
    RemovalReport report;
    removeVerb(report, kFileVerbKey);
    removeVerb(report, kFolderVerbKey);
    removeLoginEntry(report);
    removeUninstallEntry(report);
    return report;
}

// Windows 11 starts at build 22000; its short context menu moves classic verbs under "Show more
// options". An unknown build, given as 0, counts as older.
bool verbUnderMoreOptions(unsigned long build) { return build >= 22000; }

unsigned long windowsBuild() {
    // GetVersionEx answers what the manifest lets it; the kernel's own answer is the build.
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is mapped into every process, so its handle needs neither loading nor freeing.
    const auto get = reinterpret_cast<GetVersion>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    // The call returns an NTSTATUS, where 0 is success.
    return get && get(&info) == 0 ? info.dwBuildNumber : 0;
}

std::string Win32ShellIntegration::verbDirections() {
    return verbUnderMoreOptions(windowsBuild()) ? moreOptionsVerbDirections() : ShellIntegration::verbDirections();
}

Outcome Win32ShellIntegration::writeUninstallEntry(const std::string& exe) {
    // Built from UTF-16, because a path made from a narrow string would be read in the ANSI code
    // page.
    const std::filesystem::path path = wide(exe);
    const std::wstring version = std::to_wstring(product::kVersionMajor) + L"." +
                                 std::to_wstring(product::kVersionMinor) + L"." +
                                 std::to_wstring(product::kVersionPatch);
    // Widens character by character, which is right for ASCII alone.
    const std::wstring name(product::kName.begin(), product::kName.end());
    RegistryKey key;
    if (LSTATUS s = createKey(HKEY_CURRENT_USER, kUninstallKey, key)) return failure(s);
    // Windows doesn't list an entry without a DisplayName, so this failure is returned. The values
    // after it are extras whose failures are ignored.
    if (LSTATUS s = setText(key.get(), L"DisplayName", name)) return failure(s);
    setText(key.get(), L"DisplayIcon", path.native());
    setText(key.get(), L"DisplayVersion", version);
    setText(key.get(), L"Publisher", name);
    setText(key.get(), L"InstallLocation", path.parent_path().native());
    // removeUninstallEntry() recognises the entry by the program at the head of this value.
    setText(key.get(), L"UninstallString", L"\"" + path.native() + L"\" --uninstall");
    setNumber(key.get(), L"NoModify", 1);
    setNumber(key.get(), L"NoRepair", 1);
    // In kilobytes; the program is the whole installation.
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    // Rounds up: 1024 bytes give 1, 1025 give 2. When the file's size can't be read, the value is
    // left out.
    if (!error) setNumber(key.get(), L"EstimatedSize", static_cast<DWORD>((bytes + 1023) / 1024));
    return {};
}

Result<std::string> Win32ShellIntegration::executablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return systemError(GetLastError());
        // A path that doesn't fit fills the buffer and returns its full size, so only a smaller
        // result is complete.
        if (n < buffer.size()) return narrow(std::wstring_view(buffer.data(), n));
        // The buffer doubles from 260 units, and the last attempt is made with 33280, more than
        // the longest path Windows allows.
        if (buffer.size() >= 32768) return systemError(ERROR_INSUFFICIENT_BUFFER);
        buffer.resize(buffer.size() * 2);
    }
}

Outcome Win32ShellIntegration::registerFileVerb(const std::string& exe) { return writeVerb(kFileVerbKey, exe); }

Outcome Win32ShellIntegration::registerFolderVerb(const std::string& exe) { return writeVerb(kFolderVerbKey, exe); }

// Writes no value: success means that the key exists and grants the access writeLoginEntry() asks
// for.
Outcome Win32ShellIntegration::openLoginEntryLocation() {
    RegistryKey run;
    if (LSTATUS s = createKey(HKEY_CURRENT_USER, kRunKey, run)) return failure(s);
    return {};
}

Outcome Win32ShellIntegration::writeLoginEntry(const std::string& exe) {
    RegistryKey run;
    if (LSTATUS s = createKey(HKEY_CURRENT_USER, kRunKey, run)) return failure(s);
    if (LSTATUS s = setText(run.get(), kRunValue, L"\"" + wide(exe) + L"\" --background")) return failure(s);
    return {};
}

}  // namespace hoopsweep::win32
