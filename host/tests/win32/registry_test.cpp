#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/win32/shell.h"
#include "platform/win32/text.h"

using namespace hoopsweep;
using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

namespace {

const std::wstring kExe = L"C:\\Program Files\\Hoop sweep\\hoopsweep.exe";

// The .reg text the system's own `reg export` writes for a key, as UTF-16 with its BOM.
std::string exportKey(const std::wstring& key) {
    ScratchDir dir;
    const auto file = dir.path() / L"key.reg";
    HANDLE process = startProcess(L"C:\\windows\\system32\\reg.exe",
                                  {L"export", L"HKEY_CURRENT_USER\\" + key, file.native(), L"/y"});
    EXPECT_EQ(finish(process), 0) << narrow(key);
    return readBytes(file);
}

std::string utf16Bytes(const std::wstring& text) {
    return std::string("\xFF\xFE", 2) + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

std::wstring regEscaped(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'"') out.push_back(L'\\');
        out.push_back(c);
    }
    return out;
}

std::wstring expectedVerbExport(const std::wstring& key) {
    const std::wstring head = L"Windows Registry Editor Version 5.00\r\n\r\n";
    return head + L"[HKEY_CURRENT_USER\\" + key + L"]\r\n" + L"@=\"Dunk it \U0001F3C0\"\r\n" + L"\"Icon\"=\"" +
           regEscaped(kExe) + L"\"\r\n\r\n" + L"[HKEY_CURRENT_USER\\" + key + L"\\command]\r\n" + L"@=\"" +
           regEscaped(L"\"" + kExe + L"\" \"%1\"") + L"\"\r\n\r\n";
}

// The raw stored value: type and bytes, the terminating NUL included.
std::pair<DWORD, std::string> rawValue(const std::wstring& key, const wchar_t* name) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return {0, ""};
    DWORD type = 0, size = 0;
    RegQueryValueExW(h, name, nullptr, &type, nullptr, &size);
    std::string bytes(size, '\0');
    RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    RegCloseKey(h);
    return {type, bytes};
}

std::string withNul(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kFileVerbKey);
        RegDeleteTreeW(HKEY_CURRENT_USER, kFolderVerbKey);
        HKEY run = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
            RegDeleteValueW(run, kRunValue);
            RegCloseKey(run);
        }
    }

    // What installation does with the registry, in its order.
    void install(const std::string& exe) {
        ASSERT_EQ(shell.registerFileVerb(exe), std::nullopt);
        ASSERT_EQ(shell.registerFolderVerb(exe), std::nullopt);
        ASSERT_EQ(shell.openLoginEntryLocation(), std::nullopt);
        shell.writeLoginEntry(exe);
    }

    Win32ShellIntegration shell;
};

}  // namespace

TEST_F(Registry, WritesTheVerbsAndLoginEntryExactlyAndRewritesThemTheSame) {
    for (int round = 0; round < 2; ++round) {
        install(narrow(kExe));
        for (const wchar_t* key : {kFileVerbKey, kFolderVerbKey})
            EXPECT_EQ(exportKey(key), utf16Bytes(expectedVerbExport(key))) << "round " << round;

        EXPECT_EQ(rawValue(kFileVerbKey, nullptr), std::make_pair(DWORD(REG_SZ), withNul(L"Dunk it \U0001F3C0")));
        EXPECT_EQ(rawValue(kFolderVerbKey, L"Icon"), std::make_pair(DWORD(REG_SZ), withNul(kExe)));
        EXPECT_EQ(rawValue(std::wstring(kFileVerbKey) + L"\\command", nullptr),
                  std::make_pair(DWORD(REG_SZ), withNul(L"\"" + kExe + L"\" \"%1\"")));
        EXPECT_EQ(rawValue(kRunKey, kRunValue),
                  std::make_pair(DWORD(REG_SZ), withNul(L"\"" + kExe + L"\" --background")));
    }
}

TEST_F(Registry, ExecutablePathIsTheRunningProgram) {
    std::string error;
    const auto path = shell.executablePath(error);
    ASSERT_TRUE(path.has_value()) << error;
    EXPECT_TRUE(path->ends_with("\\win32_tests.exe")) << *path;
    EXPECT_TRUE(std::filesystem::exists(wide(*path)));
}

TEST(SystemErrorText, IsTheSystemMessageWithoutLineBreak) {
    const std::string text = systemErrorText(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find("Erreur système"), std::string::npos) << text;
    EXPECT_EQ(hresultText(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)), text);
}
