#include <vector>

#include "platform/win32/shell.h"
#include "platform/win32/text.h"

namespace hoopsweep::win32 {
namespace {

constexpr char kVerbText[] = "Dunk it \xF0\x9F\x8F\x80";  // U+1F3C0

class Key {
public:
    Key() = default;
    ~Key() {
        if (h_) RegCloseKey(h_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY* out() { return &h_; }
    HKEY get() const { return h_; }

private:
    HKEY h_ = nullptr;
};

LSTATUS createKey(HKEY parent, const wchar_t* path, Key& key) {
    return RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(),
                           nullptr);
}

// REG_SZ with its terminating NUL counted in the size.
LSTATUS setText(HKEY key, const wchar_t* name, const std::wstring& text) {
    // The size is in bytes: "ab" gives (2 + 1) * 2 = 6. A null name writes the key's default
    // value.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

MaybeError failure(LSTATUS status) { return systemErrorText(static_cast<DWORD>(status)); }

MaybeError writeVerb(const wchar_t* keyPath, const std::string& exe) {
    const std::wstring path = wide(exe);
    Key verb;
    if (LSTATUS s = createKey(HKEY_CURRENT_USER, keyPath, verb)) return failure(s);
    if (LSTATUS s = setText(verb.get(), nullptr, wide(kVerbText))) return failure(s);
    if (LSTATUS s = setText(verb.get(), L"Icon", path)) return failure(s);
    Key command;
    if (LSTATUS s = createKey(verb.get(), L"command", command)) return failure(s);
    if (LSTATUS s = setText(command.get(), nullptr, L"\"" + path + L"\" \"%1\"")) return failure(s);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Win32ShellIntegration::executablePath(std::string& error) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            error = systemErrorText(GetLastError());
            return std::nullopt;
        }
        if (n < buffer.size()) return narrow(std::wstring_view(buffer.data(), n));
        if (buffer.size() >= 32768) {
            error = systemErrorText(ERROR_INSUFFICIENT_BUFFER);
            return std::nullopt;
        }
        buffer.resize(buffer.size() * 2);
    }
}

MaybeError Win32ShellIntegration::registerFileVerb(const std::string& exe) { return writeVerb(kFileVerbKey, exe); }

MaybeError Win32ShellIntegration::registerFolderVerb(const std::string& exe) { return writeVerb(kFolderVerbKey, exe); }

MaybeError Win32ShellIntegration::openLoginEntryLocation() {
    Key run;
    if (LSTATUS s = createKey(HKEY_CURRENT_USER, kRunKey, run)) return failure(s);
    return std::nullopt;
}

void Win32ShellIntegration::writeLoginEntry(const std::string& exe) {
    Key run;
    if (createKey(HKEY_CURRENT_USER, kRunKey, run) != ERROR_SUCCESS) return;
    setText(run.get(), kRunValue, L"\"" + wide(exe) + L"\" --background");
}

}  // namespace hoopsweep::win32
