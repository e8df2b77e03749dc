/*
 * Checks the Windows registration by driving a `Win32ShellIntegration` against the current user's
 * real registry hive and comparing what it stored, byte for byte, with text built independently
 * here. Two views are used side by side: `exportKey` has `reg export` dump a whole key tree, so an
 * unexpected extra value also shows, while `rawValue` reads one value with its type and
 * terminator. The `Registry` fixture clears the program's own entries before each test, so its
 * tests do not depend on order. The plain tests cover error wording, then a full installation done
 * by the built program in its own process. All of it shares `HKEY_CURRENT_USER`, so these tests
 * cannot run in parallel with each other.
 */
#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/win32/shell.h"
#include "platform/win32/text.h"

using namespace hoopsweep;
using namespace hoopsweep::win32;
using namespace hoopsweep::testing;

namespace {

// The space in the path is deliberate: a command line stored without quotes around the program
// would differ from the expected text.
const std::wstring kExe = L"C:\\Program Files\\Hoop sweep\\hoopsweep.exe";

// The .reg text the system's own `reg export` writes for a key, as UTF-16 with its BOM.
std::string exportKey(const std::wstring& key) {
    // The export goes to a scratch folder of its own, so two calls in a row, as in a before and
    // after comparison, never read each other's file.
    ScratchDir dir;
    const auto file = dir.path() / L"key.reg";
    HANDLE process = startProcess(L"C:\\windows\\system32\\reg.exe",
                                  {L"export", L"HKEY_CURRENT_USER\\" + key, file.native(), L"/y"});
    // The exit code is awaited before the file is read, or the bytes could be incomplete. `EXPECT`
    // is used because a fatal `ASSERT` cannot appear in a function that returns a value.
    EXPECT_EQ(finish(process), 0) << narrow(key);
    return readBytes(file);
}

std::string utf16Bytes(const std::wstring& text) {
    // The BOM FF FE marks little-endian UTF-16, which is how Windows lays out `wchar_t` in memory,
    // so the text's bytes can be copied as they are. Two bytes per unit: an emoji outside the
    // basic plane is already two units in `text` and gives four bytes.
    return std::string("\xFF\xFE", 2) + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

std::wstring regEscaped(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        // Only the backslash and the double quote get a backslash in front in .reg text. For
        // example `"C:\a.exe" "%1"` becomes `\"C:\\a.exe\" \"%1\"`.
        if (c == L'\\' || c == L'"') out.push_back(L'\\');
        out.push_back(c);
    }
    return out;
}

// Two sections are expected, the verb key and then its `command` subkey, each closed by an empty
// line. `@` stands for a key's default value. The command is quoted first and escaped as a whole
// afterwards, since its own quotes are part of the stored data.
std::wstring expectedVerbExport(const std::wstring& key, const std::wstring& exe = kExe) {
    const std::wstring head = L"Windows Registry Editor Version 5.00\r\n\r\n";
    return head + L"[HKEY_CURRENT_USER\\" + key + L"]\r\n" + L"@=\"Dunk it \U0001F3C0\"\r\n" + L"\"Icon\"=\"" +
           regEscaped(exe) + L"\"\r\n" + L"\"MultiSelectModel\"=\"Player\"\r\n\r\n" + L"[HKEY_CURRENT_USER\\" + key +
           L"\\command]\r\n" + L"@=\"" + regEscaped(L"\"" + exe + L"\" \"%1\"") + L"\"\r\n\r\n";
}

// The entry of Settings > Apps, its values in the order `reg export` lists them; the size only
// when the executable can be read.
std::wstring expectedUninstallExport(const std::wstring& exe, std::optional<DWORD> kilobytes) {
    // Cuts before the last backslash, so `C:\Program Files\Hoop sweep\hoopsweep.exe` gives
    // `C:\Program Files\Hoop sweep`, with no trailing separator.
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    std::wstring text = L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\" +
                        std::wstring(kUninstallKey) + L"]\r\n\"DisplayIcon\"=\"" + regEscaped(exe) +
                        L"\"\r\n\"DisplayName\"=\"Hoopsweep\"\r\n\"DisplayVersion\"=\"1.0.0\"\r\n";
    if (kilobytes) {
        wchar_t hex[16];
        // A dword is exported as eight lowercase hex digits with leading zeros: 300 kilobytes
        // reads `dword:0000012c`. Eight digits and the NUL fit the buffer of 16.
        swprintf(hex, 16, L"%08lx", static_cast<unsigned long>(*kilobytes));
        text += L"\"EstimatedSize\"=dword:" + std::wstring(hex) + L"\r\n";
    }
    return text + L"\"InstallLocation\"=\"" + regEscaped(folder) +
           L"\"\r\n\"NoModify\"=dword:00000001\r\n\"NoRepair\"=dword:00000001\r\n\"Publisher\"=\"Hoopsweep\"\r\n" +
           L"\"UninstallString\"=\"" + regEscaped(L"\"" + exe + L"\" --uninstall") + L"\"\r\n\r\n";
}

// The raw stored value: type and bytes, the terminating NUL included.
std::pair<DWORD, std::string> rawValue(const std::wstring& key, const wchar_t* name) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return {0, ""};
    DWORD type = 0, size = 0;
    // The first call passes no buffer and only learns the size; the second fills a string of
    // exactly that size. A null `name` reads the key's default value.
    RegQueryValueExW(h, name, nullptr, &type, nullptr, &size);
    std::string bytes(size, '\0');
    RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    RegCloseKey(h);
    return {type, bytes};
}

std::string withNul(const std::wstring& text) {
    // `c_str()` guarantees a NUL after the text, so reading one unit past `size()` is valid.
    // `Voisin` gives (6 + 1) * 2 = 14 bytes.
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
}

// Starts each test without the program's own entries. There is no matching teardown: what a test
// installs stays until the next `SetUp` or another test deletes it.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kFileVerbKey);
        RegDeleteTreeW(HKEY_CURRENT_USER, kFolderVerbKey);
        RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
        HKEY run = nullptr;
        // The Run key is shared with other programs, so only this program's value is deleted and
        // never the key. If the key cannot be opened, there is nothing to clear.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
            RegDeleteValueW(run, kRunValue);
            RegCloseKey(run);
        }
    }

    // What installation does with the registry, in its order.
    void install(const std::string& exe) {
        // A failing `ASSERT` here leaves `install` only; the calling test carries on with the
        // failure recorded.
        ASSERT_EQ(failureText(shell.registerFileVerb(exe)), std::nullopt);
        ASSERT_EQ(failureText(shell.registerFolderVerb(exe)), std::nullopt);
        ASSERT_EQ(failureText(shell.openLoginEntryLocation()), std::nullopt);
        ASSERT_EQ(failureText(shell.writeLoginEntry(exe)), std::nullopt);
        ASSERT_EQ(failureText(shell.writeUninstallEntry(exe)), std::nullopt);
    }

    Win32ShellIntegration shell;
};

}  // namespace

TEST_F(Registry, WritesTheVerbsAndLoginEntryExactlyAndRewritesThemTheSame) {
    // The second round installs over the entries of the first, so a value that was appended,
    // duplicated or left stale would change the export.
    for (int round = 0; round < 2; ++round) {
        install(narrow(kExe));
        for (const wchar_t* key : {kFileVerbKey, kFolderVerbKey})
            EXPECT_EQ(exportKey(key), utf16Bytes(expectedVerbExport(key))) << "round " << round;

        // The raw reads add what the export text does not show: the stored bytes, with exactly one
        // terminating NUL counted in the size.
        EXPECT_EQ(rawValue(kFileVerbKey, nullptr), std::make_pair(DWORD(REG_SZ), withNul(L"Dunk it \U0001F3C0")));
        EXPECT_EQ(rawValue(kFolderVerbKey, L"Icon"), std::make_pair(DWORD(REG_SZ), withNul(kExe)));
        EXPECT_EQ(rawValue(std::wstring(kFileVerbKey) + L"\\command", nullptr),
                  std::make_pair(DWORD(REG_SZ), withNul(L"\"" + kExe + L"\" \"%1\"")));
        EXPECT_EQ(rawValue(kRunKey, kRunValue),
                  std::make_pair(DWORD(REG_SZ), withNul(L"\"" + kExe + L"\" --background")));
        // No size is expected because `kExe` is just a path for this test, not a program put there
        // to be measured.
        EXPECT_EQ(exportKey(kUninstallKey), utf16Bytes(expectedUninstallExport(kExe, std::nullopt)))
            << "round " << round;
    }
}

namespace {

void setValue(const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    HKEY h = nullptr;
    // Creates the key along with any missing parents, or opens it if it exists, so the same helper
    // plants neighbours and overwrites installed values.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(h);
}

bool keyExists(const std::wstring& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

}  // namespace

// The registry exported before the installation and after the uninstallation is the same,
// neighbours included.
TEST_F(Registry, UninstallTakesBackExactlyWhatTheInstallationWrote) {
    // The neighbours must be written before the first export. They show that removal spares other
    // programs' entries, and they make sure each parent key exists to be exported.
    setValue(L"Software\\Classes\\*\\shell\\Voisin\\command", nullptr, L"\"C:\\Outils\\voisin.exe\" \"%1\"");
    setValue(L"Software\\Classes\\Directory\\shell\\Voisin", nullptr, L"Voisin");
    setValue(kRunKey, L"Voisin", L"\"C:\\Outils\\voisin.exe\" --tray");
    const std::wstring uninstallList = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    setValue(uninstallList + L"\\Voisin", L"UninstallString", L"\"C:\\Outils\\voisin.exe\" --remove");
    const std::vector<std::wstring> parents = {L"Software\\Classes\\*\\shell", L"Software\\Classes\\Directory\\shell",
                                               kRunKey, uninstallList};
    std::vector<std::string> before;
    before.reserve(parents.size());
    for (const auto& key : parents) before.push_back(exportKey(key));

    install(narrow(kExe));
    const RemovalReport report = shell.removeRegistration();
    EXPECT_EQ(report.removed,
              (std::vector<std::string>{
                  "HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\Hoopsweep",
                  "HKEY_CURRENT_USER\\Software\\Classes\\Directory\\shell\\Hoopsweep",
                  "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run (Hoopsweep)",
                  "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hoopsweep"}));
    EXPECT_TRUE(report.kept.empty());
    EXPECT_TRUE(report.failed.empty());
    for (std::size_t i = 0; i < parents.size(); ++i) EXPECT_EQ(exportKey(parents[i]), before[i]) << narrow(parents[i]);

    // Nothing left: nothing to do.
    const RemovalReport again = shell.removeRegistration();
    EXPECT_TRUE(again.removed.empty() && again.kept.empty() && again.failed.empty());
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\*\\shell\\Voisin");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\Directory\\shell\\Voisin");
    RegDeleteTreeW(HKEY_CURRENT_USER, (uninstallList + L"\\Voisin").c_str());
}

TEST_F(Registry, UninstallLeavesEntriesThatNoLongerStartHoopsweep) {
    // The upper-case name is on purpose: the file verb is still expected among the removed entries
    // below, so recognising the program must ignore case.
    install("C:\\Program Files\\Hoop sweep\\HOOPSWEEP.EXE");
    // Since taken over by another program.
    setValue(std::wstring(kFolderVerbKey) + L"\\command", nullptr, L"\"C:\\Outils\\autre.exe\" \"%1\"");
    setValue(kRunKey, kRunValue, L"C:\\Outils\\autre.exe --background");
    // Only the command changes; `DisplayIcon` and the other values still name Hoopsweep. The entry
    // must be kept all the same, so ownership is judged by what the entry would start.
    setValue(kUninstallKey, L"UninstallString", L"\"C:\\Outils\\autre.exe\" /uninstall");
    const RemovalReport report = shell.removeRegistration();
    EXPECT_EQ(report.removed, std::vector<std::string>{"HKEY_CURRENT_USER\\Software\\Classes\\*\\shell\\Hoopsweep"});
    EXPECT_EQ(report.kept,
              (std::vector<std::string>{
                  "HKEY_CURRENT_USER\\Software\\Classes\\Directory\\shell\\Hoopsweep",
                  "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run (Hoopsweep)",
                  "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hoopsweep"}));
    EXPECT_TRUE(keyExists(kUninstallKey));
    EXPECT_FALSE(keyExists(kFileVerbKey));
    EXPECT_TRUE(keyExists(std::wstring(kFolderVerbKey) + L"\\command"));
    // A kept entry must also be unaltered, not merely present.
    EXPECT_EQ(rawValue(kRunKey, kRunValue).second, withNul(L"C:\\Outils\\autre.exe --background"));
}

TEST_F(Registry, ExecutablePathIsTheRunningProgram) {
    const auto path = shell.executablePath();
    ASSERT_TRUE(path.ok()) << errorText(path.error());
    EXPECT_TRUE(path->ends_with("\\win32_tests.exe")) << *path;
    EXPECT_TRUE(std::filesystem::exists(wide(*path)));
}

TEST(SystemErrorText, IsTheSystemMessageWithoutLineBreak) {
    const std::string text = systemErrorText(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find("Erreur système"), std::string::npos) << text;
    // `HRESULT_FROM_WIN32` wraps the Win32 code 5 as 0x80070005; both forms must lead to the same
    // words.
    EXPECT_EQ(hresultText(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)), text);
}

// Windows 11 keeps the verb under "more options": the warm-up says so there, and keeps its
// words on Windows 10.
TEST_F(Registry, SaysWhereTheVerbIsOnThisWindows) {
    // The pairs sit on both sides of the limit: 21999 is still the old menu, 22000 the first build
    // with the new one.
    for (const auto [build, moreOptions] :
         {std::pair{19045UL, false}, std::pair{21999UL, false}, std::pair{22000UL, true}, std::pair{26100UL, true}})
        EXPECT_EQ(verbUnderMoreOptions(build), moreOptions) << build;
    const unsigned long build = windowsBuild();
    EXPECT_GT(build, 0u);
    EXPECT_EQ(shell.verbDirections(),
              build >= 22000 ? "Clic droit -> Afficher d'autres options -> 'Dunk it 🏀'" : "Clic Droit -> 'Dunk it 🏀'");
}

// The shell's file operations report these without a message of their own: the user reads them
// in French, not as "Erreur système 0x8027…".
TEST(SystemErrorText, FileOperationFailuresAreWorded) {
    const struct {
        HRESULT hr;
        const char* text;
    } cases[] = {
        {HRESULT(0x80270027), "L'élément est ouvert dans un autre programme"},  // sharing violation, source
        {HRESULT(0x80270028), "L'élément est ouvert dans un autre programme"},  // ... destination
        {HRESULT(0x80270021), "Accès refusé"},
        {HRESULT(0x80270002), "Accès refusé"},  // would need elevation
        {HRESULT(0x8027001D), "Chemin trop long"},
        {HRESULT(0x80270038), "Chemin trop long"},  // too long for the bin
        {HRESULT(0x80270037), "Pas assez de place dans la Corbeille pour cet élément"},
        {HRESULT(0x80270036), "Pas assez de place dans la Corbeille pour cet élément"},  // would be destroyed
        {HRESULT(0x8027003A), "Aucune corbeille utilisable sur ce volume"},
        {HRESULT(0x80270023), "Fichier introuvable"},
    };
    // `std::hex` makes a failure name the code as it is written in the table instead of as a
    // negative decimal.
    for (const auto& c : cases) EXPECT_EQ(errorText(hresultError(c.hr)), c.text) << std::hex << c.hr;
    // Others keep the system's own words.
    EXPECT_EQ(errorText(hresultError(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED))), systemErrorText(ERROR_ACCESS_DENIED));
}

// Installation as the page asks for it, twice, from a program whose path has spaces: the same
// registry entries each time, the settings record and the warm-up files.
TEST(Installation, ThroughThePageWritesTheRegistrySettingsAndWarmUp) {
    wchar_t display[256];
    if (runningUnderWine() && !GetEnvironmentVariableW(L"DISPLAY", display, 256)) GTEST_SKIP() << "needs a display";
    const auto built = ownDirectory().parent_path() / L"hoopsweep.exe";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "hoopsweep.exe is not built";

    RegDeleteTreeW(HKEY_CURRENT_USER, kFileVerbKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, kFolderVerbKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
    Win32Folders folders;
    const auto settings = *folders.roamingAppData() / L"Hoopsweep" / L"settings.json";
    const auto documents = *folders.documents();
    std::error_code ec;
    // Leftovers of an earlier run would satisfy the checks at the end, so they go first. The error
    // code overload keeps an undeletable file from throwing.
    for (const auto& file : {settings, documents / L"Dunk_Me_1.tmp", documents / L"Dunk_Me_2.tmp"})
        std::filesystem::remove(file, ec);

    ScratchDir dir;
    const auto program = copyProgram(dir.path(), true);
    const auto log = dir.path() / L"webview.jsonl";
    // Both variables must be set before the start, because a process receives its environment when
    // it is created.
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", log.c_str());
    SetEnvironmentVariableW(
        L"HOOPSWEEP_FAKE_PAGE_CALLS",
        LR"([{"id":10,"cmd":"install_service","args":{}},{"id":11,"cmd":"install_service","args":{}}])");

    HANDLE process = startProcess(program, {});
    ASSERT_NE(process, nullptr);
    // Call 11 is the second installation. This is an `EXPECT` so that, even when the reply never
    // comes, the process is still asked to quit and the variables are cleared.
    EXPECT_TRUE(waitFor(log, [](const auto& line) { return executed(line, "resolve(11,"); }));
    HWND tray = FindWindowW(L"com.hoopsweep.installer.tray", nullptr);
    if (tray) PostMessageW(tray, WM_COMMAND, 101, 0);
    EXPECT_EQ(finish(process, 30000), 0);
    // A null value deletes the variable, so programs started by later tests do not inherit it.
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_LOG", nullptr);
    SetEnvironmentVariableW(L"HOOPSWEEP_FAKE_PAGE_CALLS", nullptr);

    std::vector<std::string> replies;
    // The log is read once the process has ended, so no line is still being written.
    for (const auto& line : readLog(log))
        if (executed(line, "resolve(10,") || executed(line, "resolve(11,")) replies.push_back(line["execute"]);
    ASSERT_EQ(replies.size(), 2u);
    for (const auto& reply : replies) EXPECT_TRUE(reply.ends_with(",true,true);")) << reply;

    const std::wstring& exe = program.native();
    for (const wchar_t* key : {kFileVerbKey, kFolderVerbKey})
        EXPECT_EQ(exportKey(key), utf16Bytes(expectedVerbExport(key, exe)));
    EXPECT_EQ(rawValue(kRunKey, kRunValue), std::make_pair(DWORD(REG_SZ), withNul(L"\"" + exe + L"\" --background")));
    // Rounds up to whole kilobytes: 1024 bytes give 1, 1025 give 2. Here the program really
    // exists, so the entry must carry its size.
    const auto kilobytes = static_cast<DWORD>((std::filesystem::file_size(program) + 1023) / 1024);
    EXPECT_EQ(exportKey(kUninstallKey), utf16Bytes(expectedUninstallExport(exe, kilobytes)));
    EXPECT_EQ(readBytes(settings), R"({"is_installed":true,"is_onboarded":false})");
    EXPECT_EQ(readBytes(documents / L"Dunk_Me_1.tmp"), "Fichier 1 temporaire Hoopsweep");
    EXPECT_EQ(readBytes(documents / L"Dunk_Me_2.tmp"), "Fichier 2 temporaire Hoopsweep");
}
